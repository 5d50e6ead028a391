// The sky, the sun and its rays, the global and local fog and volume drawing in whole renderer frames on llvmpipe at
// 128 x 128, seen by a camera looking level along +z with a field of view of 1 radian.
#include <gtest/gtest.h>

#include <memory>

#include "geometry/Ball.h"
#include "geometry/Box.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Fog.h"
#include "graphics/Renderer.h"
#include "graphics/ScreenProjection.h"
#include "graphics/Sky.h"
#include "graphics/Sun.h"
#include "graphics/VtxInd.h"
#include "image/Image.h"
#include "shader/MainShader.h"
#include "support/RendererGlDisplay.h"
#include "support/SavedView.h"

using namespace XN;

namespace {
constexpr Flt SfgRange = 50;
const Color SfgAlbedo(200, 100, 60, 255);

// A quad of the albedo across the view at distance 3, unlit.
void SfgQuad() {
  if (Renderer.modeGet() != RM_SOLID) return;
  VtxInd::shader(MainShader.draw3DCol);
  VtxInd::quad3DColor(SfgAlbedo, Vec(-4, 4, 3), Vec(4, 4, 3), Vec(4, -4, 3), Vec(-4, -4, 3));
  VtxInd::end();
}
void SfgNothing() {}


class SkyFogGl : public XNTest::RendererGlDisplay {
 protected:
  static constexpr Int S = 128;
  SkyFogGl() : RendererGlDisplay(S, S) {}
  void SetUp() override {
    RendererGlDisplay::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    view_ = XNTest::FrameView(S, S);
    level();
    Renderer.clearColor = Color(255, 0, 255, 0);
    Renderer.type(RT_SIMPLE);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      view_.reset();
      Fog = FogClass();
      Sun = SunClass();
      sun_image_.del();
      Sky.clear();
      Renderer.type(RT_DEFERRED);
      Renderer.clearColor = Color(0, 0, 0, 0);
    }
    RendererGlDisplay::TearDown();
  }
  void level(Int fov_mode = FOV_Y) {
    const Vec2 fov(1.0f, 1.0f);
    D.setView(RectI({0, 0}, {S, S}), 0.1f, SfgRange, &fov, fov_mode);
    Camera cam;
    cam.setFromAt(Vec(0, 0, 0), Vec(0, 0, 1)).set();
  }
  Color at(const std::vector<Color> &pixels, Int x, Int y) const { return pixels[size_t(y) * S + x]; }
  static void expectRgb(const Color &c, const Vec4 &want, Flt tolerance, const char *where, Int i = 0) {
    EXPECT_NEAR(c.r, want.x * 255, tolerance) << where << " " << i;
    EXPECT_NEAR(c.g, want.y * 255, tolerance) << where << " " << i;
    EXPECT_NEAR(c.b, want.z * 255, tolerance) << where << " " << i;
  }
  Int clearPixels(const std::vector<Color> &pixels) const {
    Int n = 0;
    for (const Color &c : pixels) n += c.r == 255 && c.g == 0 && c.b == 255;
    return n;
  }

  std::unique_ptr<XNTest::SavedView> view_;
  Image sun_image_;
};

TEST_F(SkyFogGl, SkyCoversTheBackgroundFromZenithColourToHorizon) {
  const SkySettings d = SkyDefaults();
  // The deferred pipeline's sky is not right yet (see the notes).
  for (Int type : {RT_SIMPLE, RT_FORWARD}) {
    for (Flt frac : {0.8f, 1.0f}) {  // faded over the depth, and flat
      Renderer.type(type);
      Sky.frac(frac);
      Renderer(SfgNothing);
      std::vector<Color> pixels = mainPixels();
      ASSERT_EQ(pixels.size(), size_t(S) * S);
      EXPECT_EQ(clearPixels(pixels), 0) << type << " " << frac;
      // The top row looks about 0.43-0.48 up: within 1 - (1 - 0.43)^4 of the zenith colour.
      for (Int x : {0, S / 2, S - 1}) expectRgb(at(pixels, x, 0), d.skyColor, 6, "top", type);
      // From the horizon down: the horizon colour.
      for (Int y : {S / 2, S / 2 + 20, S - 1})
        for (Int x : {0, S / 2, S - 1}) expectRgb(at(pixels, x, y), d.horizonColor, 2, "horizon", type);
      expectRgb(at(pixels, S / 2, S / 2 - 1), d.horizonColor, 2, "just above the horizon", type);
    }
  }
  Sky.frac(d.frac);
}

TEST_F(SkyFogGl, NoSkyWhenHiddenOrOrthographic) {
  Sky.hide();
  Renderer(SfgNothing);
  EXPECT_EQ(clearPixels(mainPixels()), S * S);
  Sky.clear();
  level(FOV_ORTHO_Y);
  Renderer(SfgNothing);
  EXPECT_EQ(clearPixels(mainPixels()), S * S);
}

TEST_F(SkyFogGl, NothingWithoutTheSceneDepth) {
  Renderer(SfgQuad);
  std::vector<Color> before = mainPixels();
  // Outside a frame the renderer has no linear depth.
  Renderer.set(&Renderer.mainColor, nullptr, nullptr, nullptr, &Renderer.mainDepth, true);
  Fog.draw = true;
  Fog.density = 0.5f;
  FogDraw(false);
  FogDraw(Ball(100, Vec(0, 0, 0)), 0.5f, Vec(1, 1, 1));
  OBox box;
  box.box = Box(Vec(-50, -50, -50), Vec(50, 50, 50));
  box.matrix.identity();
  FogDraw(box, 0.5f, Vec(1, 1, 1));
  HeightFogDraw(box, 0.5f, Vec(1, 1, 1));
  Image volume;
  ASSERT_TRUE(volume.createTry(4, 4, 4, IMAGE_R8G8B8A8, IMAGE_MODE_VOLUME, 1));
  volume.drawVolume(Color(255, 255, 255, 255), Color(255, 255, 255, 255), box, 0.5f, 1, 8, 8);
  EXPECT_EQ(mainPixels(), before);
}
TEST_F(SkyFogGl, SunRaysStateOfTheFrame) {
  Renderer(SfgNothing);
  const std::vector<Color> sky = mainPixels();
  Sun.pos = Vec(0.2f, 0.25f, 1);
  Sun.pos.normalize();
  Sun.raysMode = 1;
  // Without an image: neither drawn nor rays.
  Renderer(SfgNothing);
  EXPECT_EQ(mainPixels(), sky);
  EXPECT_EQ(Sun.raysState, 0);
  Image &image = sun_image_;
  ASSERT_TRUE(image.createTry(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1));
  Sun.image = &image;
  Renderer(SfgNothing);
  EXPECT_EQ(Sun.raysState, 1);
  Vec2 screen;
  ASSERT_TRUE(WorldToScreen(CameraMatrix.pos + Sun.pos * SfgRange, screen));
  EXPECT_NEAR(Sun.screenPos.x, screen.x, 1e-5f);
  EXPECT_NEAR(Sun.screenPos.y, screen.y, 1e-5f);
  // Behind the camera: no rays.
  Sun.pos = -Sun.pos;
  Renderer(SfgNothing);
  EXPECT_EQ(Sun.raysState, 0);
}
}  // namespace
