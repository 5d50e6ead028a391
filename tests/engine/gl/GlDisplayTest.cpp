#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "gl/EglSurfacelessContext.h"
#include "gl/GlCalls.h"
#include "gl/GlDevice.h"
#include "gl/GlDisplay.h"
#include "gl/GlImageDevice.h"
#include "gl/GlStart.h"
#include "gl/GlUploads.h"
#include "graphics/Display.h"
#include "graphics/DisplayDeviceCalls.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderDevice.h"
#include "image/Image.h"
#include "image/ImageDevice.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "image/LockMode.h"
#include "math/Color.h"
#include "math/Vec4.h"
#include "shader/MainShader.h"
#include "support/AppWindow.h"
#include "support/BuiltData.h"
#include "support/ColorWord.h"
#include "support/KeepingGlDisplay.h"

using namespace XN;

namespace {
void DisplayGlErrorFails(CChar8 *message) { ADD_FAILURE() << "GL error: " << message; }

// w x h RGBA8 pixels of the bound read framebuffer, in GL's row order.
std::vector<Byte> DisplayPixels(Int w, Int h) {
  std::vector<Byte> pixels(size_t(w) * h * 4);
  Gl->ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

// A display object with the GL driver on the process's kept EGL surfaceless context, which shares
// the process's objects (support/KeepingGlDisplay.h: the main shader's programs are kept across
// tests).
class GlDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!driver_.contextTake()) GTEST_SKIP() << "no GL context can be created: " << XNTest::KeptGlContext().error();
    d_.use(&driver_);
    d_.resW = 8, d_.resH = 4;
    ASSERT_TRUE(d_.create());
    hook_ = GlErrorHookSet(DisplayGlErrorFails);
  }
  void TearDown() override {
    if (IsSkipped()) return;
    GlErrorHookSet(hook_);
    d_.del();
    driver_.contextRelease();
  }
  XNTest::BuiltData data_;  // the display loads the built main shader
  XNTest::KeepingGlDisplay driver_;
  Display d_;
  GlErrorHook hook_ = nullptr;
};
}  // namespace

TEST_F(GlDisplayTest, CreateClearAndFlipKeepTheBackBuffer) {
  EXPECT_STREQ(d_.apiName(), "OpenGL");
  EXPECT_EQ(d_.shaderModel, SM_GL);
  EXPECT_STREQ(static_cast<CChar8 *>(d_.deviceName), static_cast<CChar8 *>(GlDev.caps.renderer));
  EXPECT_EQ(d_.maxTexSize, GlDev.caps.maxTexSize);
  EXPECT_EQ(d_.maxSamples, GlDev.caps.maxSamples);
  EXPECT_TRUE(d_.mrtIndependentBitDepths && d_.mrtBlend && !d_.texPow2);
  EXPECT_TRUE(d_.ready && d_.inScene);
  EXPECT_EQ(std::vector<Int>({d_.windowW, d_.windowH, d_.renderRes.x, d_.renderRes.y}), std::vector<Int>({8, 4, 8, 4}));
  EXPECT_NE(driver_.backBuffer(), 0u);
  // The back buffer is the main colour target of the driver's image device, bound as target 0.
  ASSERT_NE(ImageDeviceUsed(), nullptr);
  ASSERT_TRUE(Renderer.mainColor.hasSurface());
  EXPECT_EQ(std::vector<Int>({Renderer.mainColor.size().x, Renderer.mainColor.size().y, Renderer.resolution.x, Renderer.resolution.y}),
            std::vector<Int>({8, 4, 8, 4}));
  EXPECT_EQ(Renderer.curColor[0], &Renderer.mainColor);
  GLint v[4] = {};
  Gl->GetIntegerv(GL_VIEWPORT, v);
  EXPECT_EQ(std::vector<GLint>(v, v + 4), std::vector<GLint>({0, 0, 8, 4}));
  Renderer.mainColor.clearHw(Vec4(10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1), false);
  EXPECT_TRUE(d_.flip());
  d_.finish();
  GlDev.framebuffers.bind(GL_READ_FRAMEBUFFER, driver_.backBuffer());
  std::vector<Byte> want;
  for (Int i = 0; i < 8 * 4; i++) want.insert(want.end(), {10, 20, 30, 255});
  EXPECT_EQ(DisplayPixels(8, 4), want);
  Image shot;  // the back buffer through the image device
  ASSERT_TRUE(shot.capture(Renderer.mainColor));
  ASSERT_TRUE(shot.lockRead());
  EXPECT_EQ(XNTest::Rgba(shot.color(7, 3)), XNTest::Rgba(Color(10, 20, 30, 255)));
  shot.unlockRead();
  shot.del();

  // The display loaded the main shader on the GL shader device; deleting it forgets both.
  ASSERT_NE(MainShader.shader, nullptr);
  EXPECT_TRUE(ShaderDeviceInstalled());
  d_.del();
  EXPECT_EQ(MainShader.shader, nullptr);
  EXPECT_FALSE(ShaderDeviceInstalled());
  // ... and the image device and the back buffer's wrapper, which nothing holds bound.
  EXPECT_EQ(ImageDeviceUsed(), nullptr);
  EXPECT_FALSE(Renderer.mainColor.hasSurface());
  EXPECT_EQ(Renderer.curColor[0], nullptr);
}

// The display makes no worker contexts until a worker asks for one; the next present makes
// two, which it lends to worker threads for their spans, none to its own thread, and deletes
// with the device.
TEST_F(GlDisplayTest, WorkerContextsForSpans) {
  auto span_on_a_worker = [&](Int &free_meanwhile) {
    Bool held = false;
    std::thread([&] {
      held = driver_.threadBeginGpuUse();
      free_meanwhile = driver_.workerContextsFree();
      driver_.threadEndGpuUse();
    }).join();
    return held;
  };
  Int free_meanwhile = -1;
  EXPECT_EQ(driver_.workerContextsFree(), 0);
  EXPECT_FALSE(span_on_a_worker(free_meanwhile));
  EXPECT_EQ(driver_.workerContextsFree(), 0);
  EXPECT_TRUE(d_.flip());
  EXPECT_EQ(driver_.workerContextsFree(), 2);
  EXPECT_FALSE(driver_.threadBeginGpuUse());
  EXPECT_TRUE(span_on_a_worker(free_meanwhile));
  EXPECT_EQ(free_meanwhile, 1);
  EXPECT_EQ(driver_.workerContextsFree(), 2);
  d_.del();
  EXPECT_EQ(driver_.workerContextsFree(), 0);
}

TEST_F(GlDisplayTest, ResetAndModeChangesKeepEveryCachedState) {
  d_.alpha(ALPHA_ADD);
  d_.depth(true);
  d_.depthFunc(7);
  d_.stencil(5);
  d_.stencilRef(9);
  d_.wire(true);
  d_.colorWrite(0x3, 1);
  d_.viewportSet(RectI{{1, 1}, {5, 3}});
  RenderStates before = d_;
  auto same = [&before](const RenderStates &now) {
    return now.alphaMode == before.alphaMode && now.depthOn == before.depthOn && now.depthFuncValue == before.depthFuncValue &&
           now.stencilMode == before.stencilMode && now.stencilRefValue == before.stencilRefValue && now.wireOn == before.wireOn &&
           now.colorWriteMask[1] == before.colorWriteMask[1] && now.viewport.max.x == before.viewport.max.x;
  };
  EXPECT_EQ(d_.reset(), RESET_OK);
  EXPECT_TRUE(same(d_));
  GLint v[4] = {};
  Gl->GetIntegerv(GL_DEPTH_FUNC, v);
  EXPECT_EQ(v[0], GL_GEQUAL);
  Gl->GetIntegerv(GL_STENCIL_REF, v);
  EXPECT_TRUE(Gl->IsEnabled(GL_STENCIL_TEST) && Gl->IsEnabled(GL_BLEND));
  Gl->GetIntegerv(GL_VIEWPORT, v);
  EXPECT_EQ(std::vector<GLint>(v, v + 4), std::vector<GLint>({1, 1, 4, 2}));

  // A new size makes the back buffer again, bound as target 0; the states stay.
  EXPECT_EQ(d_.modeTry(16, 8, 0), RESET_OK);
  EXPECT_EQ(std::vector<Int>({d_.windowW, d_.windowH, d_.targetSize.x, d_.targetSize.y}), std::vector<Int>({16, 8, 16, 8}));
  EXPECT_EQ(std::vector<Int>({Renderer.mainColor.size().x, Renderer.mainColor.size().y}), std::vector<Int>({16, 8}));
  EXPECT_EQ(Renderer.curColor[0], &Renderer.mainColor);
  EXPECT_TRUE(same(d_));
  Gl->ClearColor(1, 0, 0, 1);
  Gl->Clear(GL_COLOR_BUFFER_BIT);
  GlDev.framebuffers.bind(GL_READ_FRAMEBUFFER, driver_.backBuffer());
  EXPECT_EQ(DisplayPixels(16, 8).size(), size_t(16 * 8 * 4));
  EXPECT_EQ(d_.modeTry(0, 0, -1), RESET_OK);

  // The callbacks around the reset.
  d_.lost = [] { return false; };
  EXPECT_EQ(d_.reset(), RESET_CUSTOM_LOST_FAILED);
  d_.lost = nullptr;
  d_.resetCallback = [] { return false; };
  EXPECT_EQ(d_.reset(), RESET_CUSTOM_RESET_FAILED);
  d_.resetCallback = nullptr;
  EXPECT_FALSE(d_.resetting);
}

namespace {
// Notes each call the device makes into the engine, then gives the engine's answer.
struct NotedDeviceCalls final : DisplayDeviceCalls {
  DisplayDeviceCalls &engine = DeviceCalls.used();
  std::vector<std::string> noted;
  SDL_Window *window() override { return noted.push_back("window"), engine.window(); }
  Bool screenModeRestore(Display &d) override { return noted.push_back("screenModeRestore"), engine.screenModeRestore(d); }
  Bool targetsCreate() override { return noted.push_back("targetsCreate"), engine.targetsCreate(); }
  void targetsDelete() override { noted.push_back("targetsDelete"), engine.targetsDelete(); }
  void targetPoolClear(Flt grey) override { noted.push_back("targetPoolClear"), engine.targetPoolClear(grey); }
  void buffersLost() override { noted.push_back("buffersLost"), engine.buffersLost(); }
  void buffersRestore() override { noted.push_back("buffersRestore"), engine.buffersRestore(); }
  void resetDone() override { noted.push_back("resetDone"), engine.resetDone(); }
};
}  // namespace

// What the device needs of the engine it asks through the installed calls, in the order a reset
// and a deletion need it: the targets go before the back buffer is made again and come after,
// the immediate buffer around them, the clock told last.
TEST_F(GlDisplayTest, ResetAndDeletionAskTheEngineThroughTheInstalledCalls) {
  NotedDeviceCalls calls;
  DeviceCalls.use(&calls);
  EXPECT_EQ(d_.reset(), RESET_OK);
  EXPECT_EQ(calls.noted, std::vector<std::string>({"targetsDelete", "buffersLost", "screenModeRestore", "targetsCreate",
                                                  "buffersRestore", "targetPoolClear", "resetDone"}));
  EXPECT_EQ(Renderer.curColor[0], &Renderer.mainColor);  // the engine's answers made the targets again
  calls.noted.clear();
  d_.del();
  DeviceCalls.use(&calls.engine);
  EXPECT_EQ(calls.noted, std::vector<std::string>({"targetsDelete"}));
  EXPECT_FALSE(Renderer.mainColor.hasSurface());
  ASSERT_TRUE(d_.create());  // for the fixture's end
}

// A texture still alive when the display goes (as the program's global images are at its end):
// its GL objects go with the context, so nothing is queued later for a context that no longer
// exists (at the program's end that queue itself would be gone); on the next display the
// texture is made again from its pixels.
TEST_F(GlDisplayTest, ATextureAliveAtTheDisplaysEndLeavesNothingQueued) {
  Image texture;
  ASSERT_TRUE(texture.createTry(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1));
  ASSERT_TRUE(texture.lock(LOCK_WRITE));
  for (Int y = 0; y < 4; y++)
    for (Int x = 0; x < 4; x++) texture.setColor(x, y, Color(10, 20, 30, 255));
  texture.unlock();
  GlImageDevice &images = static_cast<GlImageDevice &>(*ImageDeviceUsed());
  const UInt first = images.texture(*texture.hw());
  ASSERT_NE(first, 0u);
  d_.del();
  EXPECT_EQ(GlDev.uploads.dead.elms(), 0);
  EXPECT_EQ(GlUploadsQueued(), 0);
  ASSERT_TRUE(d_.create());
  const UInt again = images.texture(*texture.hw());
  ASSERT_NE(again, 0u);
  std::vector<Byte> pixels(4 * 4 * 4);
  Gl->GetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  EXPECT_EQ(std::vector<Byte>(pixels.begin(), pixels.begin() + 4), std::vector<Byte>({10, 20, 30, 255}));
  d_.del();
  texture.del();
  EXPECT_EQ(GlDev.uploads.dead.elms(), 0) << "the deleted texture's name of an ended context was queued";
  ASSERT_TRUE(d_.create());  // for the fixture's end
}

// On an SDL window under an X server (Xvfb): a marker at the top of the back buffer is at the
// top of the window after flip (GL reads the window's rows from the bottom). It runs with the
// other X11 suites: a window context next to the surfaceless contexts of the GL tests in one
// process leaves two blocks of Mesa's behind at exit.
using GlDisplayWindowX11 = XNTest::AppWindowX11;
TEST_F(GlDisplayWindowX11, FlipKeepsTheTopAtTheTop) {
  XNTest::BuiltData data;
  GlDisplay driver;
  struct Installed {
    explicit Installed(DisplayDriver &driver) { D.use(&driver); }
    ~Installed() {
      D.del();
      D.use(nullptr);
    }
  } installed(driver);
  create(APP_HIDDEN);
  SdlGlContext probe;
  if (!probe.create(App.window)) GTEST_SKIP() << "no GL context on an SDL window: " << static_cast<CChar8 *>(probe.error());
  probe.del();
  ASSERT_TRUE(D.create());
  Int w = D.windowW, h = D.windowH;
  ASSERT_GT(h, 2);
  Gl->ClearColor(0, 0, 0, 1);
  Gl->Clear(GL_COLOR_BUFFER_BIT);
  Gl->Enable(GL_SCISSOR_TEST);
  Gl->Scissor(0, 0, w, 2);  // rows 0-1 of the back buffer: its top
  Gl->ClearColor(1, 1, 1, 1);
  Gl->Clear(GL_COLOR_BUFFER_BIT);
  Gl->Disable(GL_SCISSOR_TEST);
  EXPECT_TRUE(D.flip());
  GlDev.framebuffers.bind(GL_READ_FRAMEBUFFER, 0);
  Gl->ReadBuffer(GL_BACK);
  Byte top[4] = {}, bottom[4] = {};
  Gl->ReadPixels(0, h - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, top);
  Gl->ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bottom);
  EXPECT_EQ(std::vector<Int>({top[0], bottom[0]}), std::vector<Int>({255, 0}));
}
