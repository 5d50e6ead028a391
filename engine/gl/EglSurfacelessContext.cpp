#include "gl/EglSurfacelessContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace XN {
namespace {
void *EglProc(CChar8 *name) { return reinterpret_cast<void *>(eglGetProcAddress(name)); }
}  // namespace

Bool EglSurfacelessContext::fail(CChar8 *error) {
  del();
  error_ = error;
  return false;
}

Bool EglSurfacelessContext::create() {
  del();
  error_ = "";
  auto get_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!get_display) return fail("EGL has no eglGetPlatformDisplayEXT");
  EGLDisplay display = get_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) return fail("EGL has no surfaceless display");
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) return fail("eglInitialize failed");
  display_ = display;
  if (!eglBindAPI(EGL_OPENGL_API)) return fail("EGL cannot bind OpenGL");
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  if (context == EGL_NO_CONTEXT) return fail("EGL cannot create a core OpenGL 3.3 context");
  context_ = context;
  if (!makeCurrent()) return fail("EGL cannot make the context current");
  return true;
}

// The display stays initialised: EGL has one surfaceless display per process, shared by every
// context on it, and terminating it would end the other contexts' resources too.
void EglSurfacelessContext::del() {
  if (display_) {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
  }
  display_ = context_ = nullptr;
}

Bool EglSurfacelessContext::makeCurrent() {
  return context_ && eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
}

GlProcLoader EglSurfacelessContext::loader() const { return EglProc; }
}  // namespace XN
