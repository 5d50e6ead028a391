#pragma once
// SdlGlContext: the GL context of an SDL window (the application's main window, or a test's
// window under SDL's offscreen driver, which renders through EGL without a window system).
// SDL reads the context attributes when the window is created: call WindowAttributes before
// creating a window with SDL_WINDOW_OPENGL (core profile 3.3, double-buffered, no depth or
// stencil in the window's own framebuffer: the device draws into framebuffer objects).
//
// create fails (false, the reason in error()) when the window is null, not made for GL, or
// SDL cannot give it such a context. The window must outlive the context.
// Threads: as GlContext.h.
#include "gl/GlContext.h"
#include "string/Str8.h"

struct SDL_Window;

namespace XN {
class SdlGlContext : public GlContext {
 public:
  SdlGlContext() = default;
  ~SdlGlContext() override { del(); }
  SdlGlContext(const SdlGlContext &) = delete;
  SdlGlContext &operator=(const SdlGlContext &) = delete;

  static void WindowAttributes();

  // Creates the context for window and makes it current on the calling thread.
  Bool create(SDL_Window *window);
  // Deletes the context (made no longer current first when it is current on the calling
  // thread).
  void del();
  Bool created() const { return context_ != nullptr; }
  const Str8 &error() const { return error_; }
  // The size in pixels of the window's framebuffer.
  void drawableSize(Int &w, Int &h) const;

  Bool makeCurrent() override;
  void swap() override;
  Bool swapInterval(Int interval) override;
  GlProcLoader loader() const override;
  // A context sharing this one's objects, made where this one is current. Where SDL draws
  // through EGL, which binds a window's surface on one thread at a time, it is an EGL context
  // without a surface (EglSurfacelessContext::SharingCurrent; none when the display cannot make
  // one). Elsewhere (GLX) it is a context of the same window, which a worker makes current with
  // the window beside the main thread; should the window system refuse, makeCurrent fails and
  // the worker goes without. SDL keeps data of its own for each thread that uses a context (the
  // current context, the last error) and frees it by itself only on threads it started: a
  // shared context frees it on a failed makeCurrent and on release.
  std::unique_ptr<GlContext> createShared() override;
  void release() override;

 private:
  SDL_Window *window_ = nullptr;
  void *context_ = nullptr;
  Bool shared_ = false;  // made by createShared, for workers
  Str8 error_;
};
}  // namespace XN
