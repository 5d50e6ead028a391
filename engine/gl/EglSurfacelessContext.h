#pragma once
// EglSurfacelessContext: a GL core context without any window or surface (EGL's surfaceless
// platform, Mesa's llvmpipe when LIBGL_ALWAYS_SOFTWARE is set), for tests and build-time
// tools. Everything it draws goes into framebuffer objects.
//
// create fails (false, with the reason in error()) when EGL has no surfaceless display or no
// core context of version 3.3 or later; the object is then empty and can be created again.
// Threads: as GlContext.h.
#include "gl/GlContext.h"

namespace XN {
class EglSurfacelessContext : public GlContext {
 public:
  EglSurfacelessContext() = default;
  ~EglSurfacelessContext() override { del(); }
  EglSurfacelessContext(const EglSurfacelessContext &) = delete;
  EglSurfacelessContext &operator=(const EglSurfacelessContext &) = delete;

  // Creates the context and makes it current on the calling thread.
  Bool create();
  void del();
  Bool created() const { return context_ != nullptr; }
  // Why the last create failed (empty after a success).
  CChar8 *error() const { return error_; }

  Bool makeCurrent() override;
  void swap() override {}
  Bool swapInterval(Int interval) override { return interval == 0; }
  GlProcLoader loader() const override;

 private:
  Bool fail(CChar8 *error);

  void *display_ = nullptr;
  void *context_ = nullptr;
  CChar8 *error_ = "";
};
}  // namespace XN
