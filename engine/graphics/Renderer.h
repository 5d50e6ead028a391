#pragma once
// The renderer as the application's frame reaches it: its per-frame state step before the
// state's update, the frame's output targets around the state's draw, its end-of-frame step,
// and the counters the frame keeps while time measurement is on. The renderer's pipeline is not
// built yet: until it installs its calls, the steps do nothing and the state draws into
// whatever the display has current.
//
// Render targets, so far in their least form: the main colour target (the display's back
// buffer, wrapped with Image::createFromBackBuffer by whoever makes the display's targets) and
// the main depth target, which the renderer owns; the targets bound now (colour 0-3 and depth,
// pointers to images their owners keep alive while bound), whether the viewport is the whole
// target, and the bound target's size in pixels. set binds through the image device
// (ImageDevice::setTargets); capture reads the main colour back with depth as alpha
// (RendererCapture.cpp).
//
// Main thread only.
#include "base/Installed.h"
#include "base/Types.h"
#include "geometry/Rect.h"
#include "image/ImageRT.h"

namespace XN {
struct RendererCalls {
  virtual ~RendererCalls() = default;
  // The per-frame state step, before the state's update.
  virtual void update() {}
  // Makes the display's main colour and depth targets the current output for the state's draw.
  virtual void setTargets() {}
  // The end-of-frame step after the GUI overlay and the cursor.
  virtual void endFrame() {}
  // Lets go of the frame's targets.
  virtual void releaseTargets() {}
  // Makes the renderer's render targets after the device is created or reset (false: they
  // cannot be made), and releases them before a reset or the device's deletion.
  virtual Bool rtCreate() { return true; }
  virtual void rtDel() {}
};

class RendererClass : public Installed<RendererCalls> {
 public:
  // Time measurement: the frame waits for the device before and after drawing, and counts.
  Bool measure = false;
  Int measuredFrames = 0;  // frames drawn while measuring
  Dbl gpuWait = 0;         // seconds spent presenting and waiting for the device while measuring
  // Pass state in least form until the pipeline comes: the render mode being drawn (2 the solid
  // stage, 9 the blend stage; 0 until the pipeline draws by modes), which the material set
  // operations also read, and the frame's glow flag (set when a glowing material is set,
  // cleared by the renderer).
  Byte mode = 0;
  Bool glow = false;

  void update() { used().update(); }
  void setTargets() { used().setTargets(); }
  void endFrame() { used().endFrame(); }
  void releaseTargets() { used().releaseTargets(); }
  Bool rtCreate() { return used().rtCreate(); }
  void rtDel() { used().rtDel(); }

  ImageRT mainColor, mainDepth;
  Image *curColor[4] = {};
  ImageRT *curDepth = nullptr;
  Bool viewportFull = true;  // the viewport covers the whole bound target (else the 3-D view's rectangle)
  VecI2 resolution{0, 0};    // pixel size of the bound target

  // Binds colour targets c0-c3 and depth target ds (any may be null) where they differ from
  // the bound ones. When something changed: resolution becomes the size of c0 (or of ds when c0
  // is null) and the viewport the whole target or, with view, the 3-D view's rectangle in its
  // pixels (the whole target when the view covers it, D.view.full); when nothing changed, view
  // applies the view's rectangle again. Nothing changes when the device cannot bind the set or
  // no device is installed.
  void set(Image *c0, Image *c1, Image *c2, Image *c3, ImageRT *ds, Bool view);
  // A rectangle of screen units (D.w, D.h) as pixels of the bound target: each edge scaled to
  // resolution, biased by -0.0001 and rounded half away from zero; y turns downward.
  RectI screenToPixel(const Rect &screen) const;
  // Reads the main colour target back into image (Image::capture), converts it to w x h (below
  // 1: the captured size), type (0 or less: the captured one), mode and mip_maps. Without alpha,
  // a type with alpha is made opaque first; with alpha, the alpha becomes 255 where the bound
  // depth target (an F32 render target of linear depth) is nearer than 0.999 of the view range
  // and 0 beyond, scaled to the image's size. False when the capture or the conversion fails
  // (the image is then deleted).
  Bool capture(Image &image, Int w, Int h, Int type, Int mode, Int mip_maps, Bool alpha);
};
extern RendererClass Renderer;
}  // namespace XN
