/*
 * Creates OpenGL contexts that need no window or surface, through EGL. The ways to get a context
 * meet in openOn, which creates it on a given display; create also makes it current, while the
 * shared ones are returned without being made current. A null context_ means nothing is open, and
 * fail returns the object to that state.
 */
#include "gl/EglSurfacelessContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace XN {
namespace {
void *EglProc(CChar8 *name) { return reinterpret_cast<void *>(eglGetProcAddress(name)); }

// list (words separated by spaces) holds word.
Bool HasWord(CChar8 *list, CChar8 *word) {
  if (!list) return false;
  const size_t length = std::strlen(word);
  // Only whole words count: in "AB_C AB" the first AB is followed by '_' and skipped, the second
  // matches.
  for (CChar8 *at = list; (at = std::strstr(at, word)); at += length)
    if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
  return false;
}
}  // namespace

Bool EglSurfacelessContext::fail(CChar8 *error) {
  // Drops whatever was set up so far, so a failed call leaves no half-open object.
  del();
  error_ = error;
  return false;
}

Bool EglSurfacelessContext::open(const EglSurfacelessContext *share) {
  del();
  error_ = "";
  if (share) {
    if (!share->context_) return fail("the context to share with was not created");
    // EGL shares objects only between contexts of the same display, so the display is taken over
    // as well.
    return openOn(share->display_, share->context_);
  }
  auto get_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!get_display) return fail("EGL has no eglGetPlatformDisplayEXT");
  EGLDisplay display = get_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) return fail("EGL has no surfaceless display");
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) return fail("eglInitialize failed");
  return openOn(display, nullptr);
}

Bool EglSurfacelessContext::openOn(void *display, void *share) {
  display_ = display;
  // eglCreateContext creates for the API bound on the calling thread, which is OpenGL ES by
  // default.
  if (!eglBindAPI(EGL_OPENGL_API)) return fail("EGL cannot bind OpenGL");
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, share ? share : EGL_NO_CONTEXT, attributes);
  if (context == EGL_NO_CONTEXT) return fail("EGL cannot create a core OpenGL 3.3 context");
  context_ = context;
  return true;
}

Bool EglSurfacelessContext::create(const EglSurfacelessContext *share) {
  if (!open(share)) return false;
  if (!makeCurrent()) return fail("EGL cannot make the context current");
  return true;
}

std::unique_ptr<GlContext> EglSurfacelessContext::createShared() {
  if (!context_) return nullptr;
  auto shared = std::make_unique<EglSurfacelessContext>();
  if (!shared->openOn(display_, context_)) return nullptr;
  return shared;
}

// The null check matters because a thread without a current context reports EGL_NO_CONTEXT, which
// would compare equal to null.
Bool EglSurfacelessContext::IsCurrent(void *context) { return context && eglGetCurrentContext() == context; }

std::unique_ptr<GlContext> EglSurfacelessContext::SharingCurrent() {
  EGLContext current = eglGetCurrentContext();
  EGLDisplay display = eglGetCurrentDisplay();
  if (current == EGL_NO_CONTEXT || display == EGL_NO_DISPLAY) return nullptr;
  CChar8 *extensions = eglQueryString(display, EGL_EXTENSIONS);
  // The first extension permits making a context current without surfaces, the second creating one
  // without a config, as openOn does.
  if (!HasWord(extensions, "EGL_KHR_surfaceless_context") || !HasWord(extensions, "EGL_KHR_no_config_context")) return nullptr;
  auto shared = std::make_unique<EglSurfacelessContext>();
  if (!shared->openOn(display, current)) return nullptr;
  return shared;
}

// The display stays initialised: EGL has one surfaceless display per process, shared by every
// context on it, and terminating it would end the other contexts' resources too.
void EglSurfacelessContext::del() {
  if (display_ && context_) {
    // EGL defers destroying a context while it is current, so it is released from this thread
    // first.
    if (eglGetCurrentContext() == context_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
  }
  display_ = context_ = nullptr;
}

Bool EglSurfacelessContext::makeCurrent() {
  // The bound API is per-thread state, so it is set again for a thread that did not open the
  // context.
  return context_ && eglBindAPI(EGL_OPENGL_API) && eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
}

void EglSurfacelessContext::release() {
  // The context itself survives, so another thread can make it current afterwards; it can be
  // current on only one thread at a time.
  if (display_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

GlProcLoader EglSurfacelessContext::loader() const { return EglProc; }
}  // namespace XN
