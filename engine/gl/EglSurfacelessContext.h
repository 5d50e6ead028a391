#pragma once
// EglSurfacelessContext: a GL core context without any window or surface (EGL's surfaceless
// platform, Mesa's llvmpipe when LIBGL_ALWAYS_SOFTWARE is set), for tests and build-time
// tools, and the worker contexts sharing a window's EGL context (SharingCurrent). Everything it
// draws goes into framebuffer objects.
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

  // Creates the context and makes it current on the calling thread; with share (created), the
  // context shares share's objects (programs, textures, buffers).
  Bool create(const EglSurfacelessContext *share = nullptr);
  // Destroys the context (made no longer current first when it is current on the calling
  // thread).
  void del();
  Bool created() const { return context_ != nullptr; }
  // Why the last create failed (empty after a success).
  CChar8 *error() const { return error_; }

  // Binds EGL's OpenGL interface on the calling thread first (EGL keeps it per thread).
  Bool makeCurrent() override;
  void swap() override {}
  Bool swapInterval(Int interval) override { return interval == 0; }
  GlProcLoader loader() const override;
  std::unique_ptr<GlContext> createShared() override;
  void release() override;

  // context is the EGL context current on the calling thread (as SDL's window context is where
  // SDL draws through EGL).
  static Bool IsCurrent(void *context);
  // A context sharing the EGL context current on the calling thread, on the same display, which
  // any thread makes current without a surface; null when none is current or the display lacks
  // surfaceless or configless contexts.
  static std::unique_ptr<GlContext> SharingCurrent();

 private:
  Bool fail(CChar8 *error);
  // The surfaceless display and a context on it (sharing with share when given), not made
  // current.
  Bool open(const EglSurfacelessContext *share);
  // A context on display (initialised) sharing with share (null: none), not made current.
  Bool openOn(void *display, void *share);

  void *display_ = nullptr;
  void *context_ = nullptr;
  CChar8 *error_ = "";
};
}  // namespace XN
