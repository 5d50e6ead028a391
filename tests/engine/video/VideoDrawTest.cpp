// Video pictures drawn on llvmpipe through the GL display: the colour bars of both codecs through
// the "YUV" technique with draw, drawFit and drawFs (letterboxed) and into the video texture,
// and the video texture kept through the display's reset and through its hooks called directly.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/file/FileTestSupport.h"
#include "geometry/Rect.h"
#include "gl/EglSurfacelessContext.h"
#include "gl/GlStart.h"
#include "graphics/Display.h"
#include "graphics/DisplayDriver.h"
#include "graphics/DisplayTextureCalls.h"
#include "graphics/Renderer.h"
#include "image/Image.h"
#include "math/Vec4.h"
#include "support/BuiltData.h"
#include "support/ColorWord.h"
#include "support/KeepingGlDisplay.h"
#include "support/VideoFixtures.h"
#include "video/Video.h"
#include "video/VideoTextures.h"

namespace {
using XN::Color;
using XN::Image;
using XN::Int;
using XN::Rect;
using XN::Vec2;
using XN::Video;
using XNTest::Bytes;

void VideoDrawGlErrorFails(XN::CChar8 *message) { ADD_FAILURE() << "GL error: " << message; }

// The pixels of a texture, or of a target read back, row by row from the top; empty when they
// cannot be read.
struct VideoDrawPixels {
  Int w = 0, h = 0;
  std::vector<Color> pixels;
  explicit VideoDrawPixels(const Image &image) {
    Image copy;
    const Image &read = image.mode() == XN::IMAGE_MODE_TEXTURE ? image : copy;
    if ((&read == &copy && !copy.capture(image)) || !read.lockRead()) return;
    w = read.size().x, h = read.size().y;
    for (Int y = 0; y < h; y++)
      for (Int x = 0; x < w; x++) pixels.push_back(read.color(x, y));
    read.unlockRead();
  }
  Color at(Int x, Int y) const { return pixels[size_t(y) * size_t(w) + size_t(x)]; }
};

// Each bar's centre, three quarters down the picture (below the moving square), in a picture
// shown over the pixels x0..x0 + pw (whole pixels of a target h high), within 10 of its colour.
void VideoDrawExpectBars(const VideoDrawPixels &shot, Int w, Int h, double x0, double pw) {
  ASSERT_FALSE(shot.pixels.empty());
  for (int bar = 0; bar < XNTest::VideoBarCount; bar++) {
    const XNTest::VideoRgb want = XNTest::VideoBarColor(bar);
    const Int x = Int(x0 + (XNTest::VideoBarCentre(bar, w) + 0.5) * pw / w), y = Int((h * 3 / 4 + 0.5) * shot.h / h);
    const Color got = shot.at(x, y);
    SCOPED_TRACE("bar " + std::to_string(bar) + " at " + std::to_string(x) + ", " + std::to_string(y));
    EXPECT_NEAR(got.r, want.r, 10);
    EXPECT_NEAR(got.g, want.g, 10);
    EXPECT_NEAR(got.b, want.b, 10);
    EXPECT_EQ(got.a, 255);
  }
}

// The GL display (llvmpipe through the process's kept EGL surfaceless context) created as D with
// a client of W x H (wider than the pictures), the built main shader loaded (its programs kept
// across tests: support/KeepingGlDisplay.h) and GL errors failing the test.
class VideoDrawGl : public ::testing::Test {
 protected:
  static constexpr Int W = 160, H = 64;
  void SetUp() override {
    if (!driver_.contextTake()) GTEST_SKIP() << "no GL context can be created: " << XNTest::KeptGlContext().error();
    XN::D.use(&driver_);
    XN::D.resW = W, XN::D.resH = H;
    ASSERT_TRUE(XN::D.create());
    XN::D.setView(XN::RectI({0, 0}, {W, H}), 0.1f, 100);  // "Coords" for drawing in screen units
    hook_ = XN::GlErrorHookSet(VideoDrawGlErrorFails);
  }
  void TearDown() override {
    if (IsSkipped()) return;
    XN::GlErrorHookSet(hook_);
    XN::D.del();
    XN::D.use(nullptr);
    XN::D.resW = XN::D.resH = 0;
    driver_.contextRelease();
  }
  XN::Str write(const std::string &name, const Bytes &bytes) { return folder_.file(name, bytes); }
  static Rect screen() { return Rect(Vec2(-XN::D.w, -XN::D.h), Vec2(XN::D.w, XN::D.h)); }
  // The main colour cleared to the backdrop, draw run, and the main colour read back.
  static VideoDrawPixels drawn(const std::function<void()> &draw) {
    XN::Renderer.mainColor.clearHw(XN::Vec4(10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1), false);
    draw();
    return VideoDrawPixels(XN::Renderer.mainColor);
  }
  static constexpr XN::UInt Backdrop = 0x0A141EFF;

  XNTest::BuiltData data_;
  XNTest::KeepingGlDisplay driver_;
  XN::GlErrorHook hook_ = nullptr;
  XNTest::TempFolder folder_;
};

TEST_F(VideoDrawGl, BarsKeepTheirColoursDrawnFittedAndInTheTexture) {
  for (const XNTest::VideoFixtureCase &c : XNTest::VideoFixtureCases) {
    SCOPED_TRACE(c.name());
    Video video;
    ASSERT_TRUE(video.create(write("bars", c.file(25)), false, true));
    EXPECT_EQ(video.getTexture().size().x, 0);  // nothing shown yet
    ASSERT_TRUE(video.update(0));
    EXPECT_EQ(video.imageU().size().x, (c.w + 1) / 2);
    EXPECT_EQ(video.imageU().size().y, (c.h + 1) / 2);

    // draw stretches the picture over the rectangle: the whole screen here.
    {
      SCOPED_TRACE("draw");
      VideoDrawExpectBars(drawn([&] { video.draw(screen()); }), c.w, c.h, 0, W);
    }
    // drawFit and drawFs (FitRect mode 0) letterbox it at its own aspect, centred, leaving the
    // sides as they were.
    const double pw = double(H) * c.w / c.h, x0 = (W - pw) / 2;
    for (const bool fs : {false, true}) {
      SCOPED_TRACE(fs ? "drawFs" : "drawFit");
      const VideoDrawPixels shot = drawn([&] { fs ? video.drawFs(0) : video.drawFit(screen()); });
      VideoDrawExpectBars(shot, c.w, c.h, x0, pw);
      for (Int y = 0; y < H; y++)
        for (Int x : {Int(0), Int(std::floor(x0)) - 2, Int(std::ceil(x0 + pw)) + 1, W - 1}) {
          ASSERT_EQ(XNTest::Rgba(shot.at(x, y)), Backdrop) << x << ", " << y;
        }
    }
    // The texture holds the picture at its size; drawing into it left the main colour bound.
    Image &texture = video.getTexture();
    EXPECT_EQ(texture.mode(), XN::IMAGE_RT);
    EXPECT_EQ(texture.type(), XN::IMAGE_B8G8R8A8);
    EXPECT_EQ(texture.size().x, c.w);
    EXPECT_EQ(texture.size().y, c.h);
    EXPECT_EQ(XN::Renderer.curColor[0], &XN::Renderer.mainColor);
    {
      SCOPED_TRACE("texture");
      const VideoDrawPixels shot(texture);
      VideoDrawExpectBars(shot, c.w, c.h, 0, c.w);
    }
  }
}

// The moving square's left column in the texture's top row (dark where the bars are not), -1
// without one.
Int VideoDrawSquareX(const VideoDrawPixels &shot) {
  for (Int x = 0; x + 1 < shot.w; x++)
    if (shot.at(x, 0).g < 40 && shot.at(x + 1, 0).g < 40 && shot.at(x + 1, shot.h * 3 / 4).g > 40) return x;
  return -1;
}

TEST_F(VideoDrawGl, TheTextureSurvivesResets) {
  const Int before = XN::VideoTexturesCount();
  Video plain, video;
  ASSERT_TRUE(plain.create(write("plain", XNTest::VideoWebm(true, 64, 48, 25))));
  EXPECT_FALSE(video.create(write("refused", XNTest::VideoWebm(false, 64, 48, 5)), false, true));
  EXPECT_EQ(XN::VideoTexturesCount(), before);  // neither a plain nor a refused video has one
  ASSERT_TRUE(video.create(write("moving", XNTest::VideoOgg(64, 48, 25)), false, true));
  EXPECT_EQ(XN::VideoTexturesCount(), before + 1);
  EXPECT_EQ(plain.getTexture().size().x, 0);
  ASSERT_TRUE(video.update(0.22f));  // frame 5, ending at 0.24 s
  const VideoDrawPixels shown(video.getTexture());
  ASSERT_EQ(shown.w, 64);
  EXPECT_EQ(VideoDrawSquareX(shown), XNTest::VideoSquareX(5, 64, 48));

  // The hooks alone: an ordinary texture in between, the same pixels throughout.
  Image &texture = video.getTexture();
  XN::VideoTexturesLost();
  EXPECT_EQ(texture.mode(), XN::IMAGE_MODE_TEXTURE);
  EXPECT_EQ(texture.type(), XN::IMAGE_B8G8R8A8);
  EXPECT_EQ(VideoDrawPixels(texture).pixels, shown.pixels);
  XN::VideoTexturesReset();
  EXPECT_EQ(texture.mode(), XN::IMAGE_RT);
  EXPECT_EQ(&video.getTexture(), &texture);
  EXPECT_EQ(VideoDrawPixels(texture).pixels, shown.pixels);

  // The display's reset calls them, lost before reset: the last frame is still there, and the
  // next one reaches the target again.
  struct Recorder final : XN::DisplayTextureCalls {
    XN::DisplayTextureCalls *installed = &XN::DisplayTextures.used();
    std::string calls;
    void lost() override { calls += "lost ", installed->lost(); }
    void reset() override { calls += "reset", installed->reset(); }
  } recorder;
  XN::DisplayTextures.use(&recorder);
  const XN::Int result = XN::D.reset();
  XN::DisplayTextures.use(recorder.installed);
  ASSERT_EQ(result, XN::RESET_OK);
  EXPECT_EQ(recorder.calls, "lost reset");
  EXPECT_EQ(texture.mode(), XN::IMAGE_RT);
  EXPECT_EQ(VideoDrawPixels(texture).pixels, shown.pixels);
  ASSERT_TRUE(video.update(0.42f));  // frame 10
  EXPECT_EQ(VideoDrawSquareX(VideoDrawPixels(texture)), XNTest::VideoSquareX(10, 64, 48));

  video.del();
  EXPECT_EQ(XN::VideoTexturesCount(), before);
  EXPECT_EQ(video.getTexture().size().x, 0);
}
}  // namespace
