#include <gtest/gtest.h>

#include <EGL/egl.h>
#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "application/SdlStart.h"
#include "gl/GlCalls.h"
#include "gl/GlDevice.h"
#include "gl/GlFramebufferCache.h"
#include "gl/GlContext.h"
#include "gl/GlStart.h"
#include "gl/SdlGlContext.h"

using namespace XN;

namespace {
void SdlGlErrorFails(CChar8 *message) { ADD_FAILURE() << "GL error: " << message; }
}  // namespace

// The window context under SDL's offscreen driver (EGL, no window system): GL starts on it
// and a clear of the window's framebuffer reads back and swaps.
TEST(SdlGlContext, WindowContextStartsAndPresents) {
  ASSERT_TRUE(SdlStart()) << SDL_GetError();
  SdlGlContext::WindowAttributes();
  SDL_Window *window = SDL_CreateWindow("Kelvor GL test", 0, 0, 16, 8, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SdlGlContext context;
  if (!window || !context.create(window)) {
    std::string reason = window ? static_cast<CChar8 *>(context.error()) : SDL_GetError();
    if (window) SDL_DestroyWindow(window);
    SdlStop();
    GTEST_SKIP() << "no GL context on an SDL window: " << reason;
  }
  GlStart(context);
  GlErrorHook previous = GlErrorHookSet(SdlGlErrorFails);
  EXPECT_TRUE(GlDev.caps.major > 3 || (GlDev.caps.major == 3 && GlDev.caps.minor >= 3));
  Int w = 0, h = 0;
  context.drawableSize(w, h);
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 8);
  GlDev.framebuffers.bind(GL_FRAMEBUFFER, 0);
  Gl->ClearColor(10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1);
  Gl->Clear(GL_COLOR_BUFFER_BIT);
  std::vector<Byte> pixel(4);
  Gl->ReadBuffer(GL_BACK);
  Gl->ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
  EXPECT_EQ(pixel, std::vector<Byte>({10, 20, 30, 255}));
  context.swapInterval(0);
  context.swap();
  GlErrorHookSet(previous);
  GlStop();
  context.del();
  SDL_DestroyWindow(window);
  SdlStop();
}

TEST(SdlGlContext, RefusesAMissingWindow) {
  SdlGlContext context;
  EXPECT_FALSE(context.create(nullptr));
  EXPECT_FALSE(context.created());
  EXPECT_FALSE(context.makeCurrent());
}

namespace {
// A context sharing the window context's objects, made while the window's is current, which
// stays current: a worker makes it current, makes a texture there and lets it go, and the
// window's context reads the texture.
void SharedContextOnAWorker() {
  SdlGlContext::WindowAttributes();
  SDL_Window *window = SDL_CreateWindow("Kelvor GL test", 0, 0, 16, 8, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SdlGlContext context;
  if (!window || !context.create(window)) {
    if (window) SDL_DestroyWindow(window);
    ADD_FAILURE() << "no GL context on an SDL window: " << SDL_GetError();
    return;
  }
  GlStart(context);
  std::unique_ptr<GlContext> shared = context.createShared();
  EXPECT_NE(shared, nullptr);
  bool current = false;
  UInt texture = 0;
  if (shared) {
    std::thread([&] {
      current = shared->makeCurrent();
      if (current) {
        const Byte texel[4] = {10, 20, 30, 40};
        Gl->GenTextures(1, &texture);
        Gl->BindTexture(GL_TEXTURE_2D, texture);
        Gl->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
        Gl->Finish();
        shared->release();
      }
      EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
      EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
    }).join();
  }
  EXPECT_TRUE(current);
  if (current) {  // read on the window's context, still current here
    UInt framebuffer = 0;
    Gl->GenFramebuffers(1, &framebuffer);
    GlDev.framebuffers.bind(GL_FRAMEBUFFER, framebuffer);
    Gl->FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    std::vector<Byte> pixel(4);
    Gl->ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    EXPECT_EQ(pixel, std::vector<Byte>({10, 20, 30, 40}));
    GlDev.framebuffers.bind(GL_FRAMEBUFFER, 0);
    Gl->DeleteFramebuffers(1, &framebuffer);
    Gl->DeleteTextures(1, &texture);
  }
  shared.reset();
  GlStop();
  context.del();
  SDL_DestroyWindow(window);
}
}  // namespace

// Under SDL's offscreen driver SDL draws through EGL: the worker's context has no surface.
TEST(SdlGlContext, SharedContextOnAWorker) {
  ASSERT_TRUE(SdlStart()) << SDL_GetError();
  SharedContextOnAWorker();
  SdlStop();
}

// On X11 (GLX) the worker makes its context current with the window, beside the main thread.
TEST(SdlGlContextX11, SharedContextOnAWorker) {
  ASSERT_TRUE(SdlStart()) << SDL_GetError();
  const char *driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::string(driver) != "x11") {
    SdlStop();
    GTEST_SKIP() << "runs under an X server (Xvfb)";
  }
  SharedContextOnAWorker();
  SdlStop();
}
