#pragma once
// The GL display driver of tests that draw on an EGL surfaceless context of their own: contextCreate
// makes that context sharing the objects of the process's shared context (support/SharedGlPrograms.h)
// and draws on it, and the shader device the driver then installs keeps the programs it links for
// the next tests (GlProgramKeeper), so the main shader's programs are linked once per test run
// instead of once per test. Without a shared context the context stands alone and the device is
// the driver's own. contextTake draws on the process's kept context instead
// (support/KeptGlContext.h): a new context on llvmpipe compiles the driver's code again.
#include <memory>

#include "gl/EglSurfacelessContext.h"
#include "gl/GlDisplay.h"
#include "gl/GlImageDevice.h"
#include "gl/GlShaderDevice.h"
#include "support/KeptGlContext.h"
#include "support/SharedGlPrograms.h"

namespace XNTest {
class KeepingGlDisplay : public XN::GlDisplay {
 public:
  // Creates context (made current) and draws on it; false when it cannot be created (the reason
  // in context.error()).
  XN::Bool contextCreate(XN::EglSurfacelessContext &context) {
    shares_ = SharedGlObjects() != nullptr;
    if (!context.create(SharedGlObjects())) return false;
    useContext(&context);
    return true;
  }
  // Draws on the kept context, made current with the state of a fresh context; false when it
  // cannot be created (the reason in KeptGlContext().error()). contextRelease gives it back once
  // the display is deleted.
  XN::Bool contextTake() {
    shares_ = SharedGlObjects() != nullptr;
    if (!KeptGlContextTake()) return false;
    useContext(&KeptGlContext());
    return true;
  }
  static void contextRelease() { KeptGlContext().release(); }

 protected:
  std::unique_ptr<XN::GlShaderDevice> shaderDeviceMake(XN::GlImageDevice &images) override {
    if (!shares_) return GlDisplay::shaderDeviceMake(images);
    return std::make_unique<GlProgramKeeper>(images);
  }

 private:
  XN::Bool shares_ = false;
};
}  // namespace XNTest
