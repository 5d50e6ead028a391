#pragma once
// The GL benchmarks' context: an EGL surfaceless context on Mesa's llvmpipe (the environment asks
// for the software rasterizer unless the caller's environment already says otherwise), current
// and started with GlStart. False when no context can be made.
#include <cstdlib>

#include "gl/EglSurfacelessContext.h"
#include "gl/GlStart.h"

namespace XNBench {
inline bool StartLlvmpipeContext(XN::EglSurfacelessContext &context) {
  setenv("EGL_PLATFORM", "surfaceless", 0);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  setenv("GALLIUM_DRIVER", "llvmpipe", 0);
  if (!context.create()) return false;
  XN::GlStart(context);
  return true;
}
}  // namespace XNBench
