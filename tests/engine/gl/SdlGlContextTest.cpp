#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <vector>

#include "application/SdlStart.h"
#include "gl/GlCalls.h"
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
  EXPECT_TRUE(GlCap.major > 3 || (GlCap.major == 3 && GlCap.minor >= 3));
  Int w = 0, h = 0;
  context.drawableSize(w, h);
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 8);
  Gl->BindFramebuffer(GL_FRAMEBUFFER, 0);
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
