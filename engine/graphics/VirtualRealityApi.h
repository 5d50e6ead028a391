#pragma once
// The interface through which the editor's engine reaches a head-mounted display. The engine
// carries no device code: an application installs its own interface in VR (graphics/VR.h), tests
// install fakes, and the built-in default (DefaultVirtualRealityApi) reports no device and does
// nothing, so the display and the renderer behave as without VR.
//
// Only the operations the engine calls are declared, in the order it knows them. Main thread.
#include "base/Types.h"
#include "math/Matrix.h"

namespace XN {
class Image;
struct ImageRT;

class VirtualRealityApi {
 public:
  virtual ~VirtualRealityApi() = default;
  virtual void shut() {}                     // shut the device down (before the interface is dropped)
  virtual Bool active() { return false; }    // a device is present and in use
  virtual Matrix headMatrix();               // default: VR's first stored matrix
  virtual void frame() {}                    // per frame, before the frame asks active
  virtual void release() {}                  // release the device resources (the display's delete)
  virtual Bool createResources() { return false; }
  virtual Bool init() { return false; }      // the display device has been created
  virtual ImageRT *image() { return nullptr; }      // the render target of the view
  virtual Image *guiImage() { return nullptr; }     // the image the GUI was drawn into
  virtual Image *mirrorImage() { return nullptr; }  // the image to mirror on the window
};

// The built-in interface: no device.
VirtualRealityApi &DefaultVirtualRealityApi();

// Fits a GUI image size into the display's largest texture (D.maxTexSize; 0: not known yet,
// nothing changes): a side above it is set to it and the other scaled in proportion (rounded);
// both at least 1.
void FitGuiSize(Int &w, Int &h);
}  // namespace XN
