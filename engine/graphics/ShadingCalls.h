#pragma once
// What the display and immediate drawing ask of the shaders and materials, which stand above
// them: the main shader made once a device that runs shaders exists (before immediate drawing
// looks up its default techniques) and deleted before the device ends; a technique made current
// with every binding uploaded before a draw; the current material forgotten when immediate
// drawing ends a batch, since the batch changed the state a material set applies (the next set
// then applies again). The renderer installs the engine's answers in a static initialiser
// beside its creation, which the display calls, so every program with a display has them; the
// base does nothing (without them no technique exists and no material is set). Main thread.
#include "base/Installed.h"

namespace XN {
class ShaderTech;

// No virtual destructor, as the process calls (services/ProcessCalls.h): the calls are never
// deleted through this type, and a trivial destructor keeps the installed object alive through
// the exit handlers, where the display may still be deleted.
struct ShadingCalls {
  virtual void mainShaderCreate() {}
  virtual void mainShaderDelete() {}
  virtual void begin(ShaderTech &tech) { (void)tech; }
  virtual void materialForget() {}
};
inline constinit Installed<ShadingCalls> Shading;
}  // namespace XN
