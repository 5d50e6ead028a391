/*
 * Manages the OpenGL context of an SDL window. The attributes are set before the window exists,
 * create then makes a context for it, and createShared derives a second one for a worker thread.
 * The window is borrowed: del destroys the context but merely forgets the window.
 */
#include "gl/SdlGlContext.h"

#include <SDL2/SDL.h>

#include "gl/EglSurfacelessContext.h"

namespace XN {
namespace {
void *SdlProc(CChar8 *name) { return SDL_GL_GetProcAddress(name); }
}  // namespace

void SdlGlContext::WindowAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

Bool SdlGlContext::create(SDL_Window *window) {
  // An earlier context goes first, so a failed create leaves the object empty instead of holding
  // the old one.
  del();
  error_ = "";
  if (!window) {
    error_ = "no window";
    return false;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    error_ = SDL_GetError();
    return false;
  }
  window_ = window;
  context_ = context;
  return true;
}

std::unique_ptr<GlContext> SdlGlContext::createShared() {
  if (!context_) return nullptr;
  if (EglSurfacelessContext::IsCurrent(context_)) return EglSurfacelessContext::SharingCurrent();
  // SDL's attributes are global and read at context creation, so sharing is on just for this call
  // and off before a later context is made.
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
  SDL_GLContext context = SDL_GL_CreateContext(window_);  // made current here
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
  // Taken back before the result is tested, so the caller keeps this context current even when
  // creation failed.
  makeCurrent();
  if (!context) return nullptr;
  auto shared = std::make_unique<SdlGlContext>();
  shared->window_ = window_;
  shared->context_ = context;
  shared->shared_ = true;
  return shared;
}

void SdlGlContext::release() {
  // Unbinding comes first because it touches SDL's data for this thread, which the cleanup then
  // frees.
  SDL_GL_MakeCurrent(window_, nullptr);
  SDL_TLSCleanup();
}

void SdlGlContext::del() {
  if (context_) {
    if (SDL_GL_GetCurrentContext() == context_) SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
  }
  context_ = nullptr;
  window_ = nullptr;
}

void SdlGlContext::drawableSize(Int &w, Int &h) const {
  w = h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
}

Bool SdlGlContext::makeCurrent() {
  if (context_ && SDL_GL_MakeCurrent(window_, context_) == 0) return true;
  if (shared_) SDL_TLSCleanup();
  return false;
}
void SdlGlContext::swap() {
  if (context_) SDL_GL_SwapWindow(window_);
}
Bool SdlGlContext::swapInterval(Int interval) { return context_ && SDL_GL_SetSwapInterval(interval) == 0; }
GlProcLoader SdlGlContext::loader() const { return SdlProc; }
}  // namespace XN
