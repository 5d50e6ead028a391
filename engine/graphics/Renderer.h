#pragma once
// The renderer as the application's frame reaches it: its per-frame state step before the
// state's update, the frame's output targets around the state's draw, its end-of-frame step,
// and the counters the frame keeps while time measurement is on. The renderer's pipeline is not
// built yet: until it installs its calls, the steps do nothing and the state draws into
// whatever the display has current. Main thread only.
#include "base/Installed.h"
#include "base/Types.h"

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
};
extern RendererClass Renderer;
}  // namespace XN
