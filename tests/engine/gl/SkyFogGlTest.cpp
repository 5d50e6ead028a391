// The sky, the sun and its rays, the clouds, the global and local fog and volume drawing in whole renderer frames on llvmpipe at
// 128 x 128, seen by a camera looking level along +z with a field of view of 1 radian.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "geometry/Ball.h"
#include "geometry/Box.h"
#include "graphics/Camera.h"
#include "renderer/Clouds.h"
#include "graphics/Display.h"
#include "renderer/Fog.h"
#include "renderer/Light.h"
#include "graphics/Renderer.h"
#include "graphics/ScreenProjection.h"
#include "renderer/Sky.h"
#include "renderer/Sun.h"
#include "graphics/VtxInd.h"
#include "graphics/ShaderImage.h"
#include "graphics/ShaderParam.h"
#include "image/Image.h"
#include "image/ImageRT.h"
#include "shader/MainShader.h"
#include "support/RedSun.h"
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
// The left half of the view covered at distance 3, the lower right quarter at distance 12; the
// upper right quarter shows the sky. In the forward pipeline a light without id (no fade-in)
// makes the solid pass the light's pass.
void SfgNearFar() {
  if (Renderer.modeGet() == RM_PREPARE && Renderer.phase == RT_FORWARD) LightDir(Vec(0, -1, 0), Vec(1, 1, 1)).add(false);
  if (Renderer.modeGet() != RM_SOLID) return;
  VtxInd::shader(MainShader.draw3DCol);
  VtxInd::quad3DColor(SfgAlbedo, Vec(-4, 4, 3), Vec(0, 4, 3), Vec(0, -4, 3), Vec(-4, -4, 3));
  VtxInd::quad3DColor(SfgAlbedo, Vec(0, 0, 12), Vec(12, 0, 12), Vec(12, -12, 12), Vec(0, -12, 12));
  VtxInd::end();
}
// A ball of fog drawn by the blend-stage callback in front of a wall at distance 12.
Ball SfgFogBall;
void SfgWallWithBallFog() {
  if (Renderer.modeGet() == RM_SOLID) {
    VtxInd::shader(MainShader.draw3DCol);
    VtxInd::quad3DColor(SfgAlbedo, Vec(-8, 8, 12), Vec(8, 8, 12), Vec(8, -8, 12), Vec(-8, -8, 12));
    VtxInd::end();
  } else if (Renderer.modeGet() == RM_BLEND) {
    FogDraw(SfgFogBall, 0.3f, Vec(0.1f, 0.2f, 0.9f));
  }
}
// A volume image drawn in a box by the blend-stage callback in front of the same wall.
const Image *SfgVolume = nullptr;
OBox SfgVolumeBox;
void SfgWallWithVolume() {
  if (Renderer.modeGet() == RM_SOLID) {
    SfgWallWithBallFog();
  } else if (Renderer.modeGet() == RM_BLEND && SfgVolume) {
    SfgVolume->drawVolume(Color(0, 0, 0, 255), Color(20, 220, 40, 255), SfgVolumeBox, 0.3f, 1, 64, 64);
  }
}
// A wall of the albedo across the view at distance 3, drawn by the blend stage with its depth.
void SfgBlendedWall() {
  if (Renderer.modeGet() != RM_BLEND) return;
  Bool depth_write = D.depthWrite(true);
  VtxInd::shader(MainShader.draw3DCol);
  VtxInd::quad3DColor(SfgAlbedo, Vec(-4, 4, 3), Vec(4, 4, 3), Vec(4, -4, 3), Vec(-4, -4, 3));
  VtxInd::end();
  D.depthWrite(depth_write);
}
// The render modes of the frame's callback calls in RM_CLOUD, counted.
Int SfgCloudCalls = 0;
void SfgCountingClouds() {
  if (Renderer.modeGet() == RM_CLOUD) SfgCloudCalls++;
}
constexpr RENDER_PATH SfgTypes[] = {RT_SIMPLE, RT_FORWARD, RT_DEFERRED};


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
      Clouds.layered.layers(0, nullptr);
      Clouds.layered.mergeWithSky = false;
      for (CloudLayer &l : Clouds.layered.layer) l.image.clear();
      Clouds.volumetric = VolumetricClouds();
      sun_image_.del();
      // The sun's image, the masks and the layers drawn stay bound (as drawing leaves them): not
      // past the images' life.
      for (ShaderImage *image : {MainShader.col, MainShader.colMS, MainShader.col1, MainShader.col2, MainShader.col3})
        if (image) image->image = nullptr;
      Sky.clear();
      Sky.frac(SkyDefaults().frac);
      Renderer.type(RT_DEFERRED);
      Renderer.clearColor = Color(0, 0, 0, 0);
    }
    RendererGlDisplay::TearDown();
  }
  void level(Int fov_mode = FOV_Y, Flt from = 0.1f, Flt range = SfgRange) {
    const Vec2 fov(1.0f, 1.0f);
    D.setView(RectI({0, 0}, {S, S}), from, range, &fov, fov_mode);
    Camera cam;
    cam.setFromAt(Vec(0, 0, 0), Vec(0, 0, 1)).set();
  }
  Color at(const std::vector<Color> &pixels, Int x, Int y) const { return pixels[size_t(y) * S + x]; }
  static void expectRgb(const Color &c, const Vec4 &want, Flt tolerance, const char *where, Int i = 0) {
    EXPECT_NEAR(c.r, want.x * 255, tolerance) << where << " " << i;
    EXPECT_NEAR(c.g, want.y * 255, tolerance) << where << " " << i;
    EXPECT_NEAR(c.b, want.z * 255, tolerance) << where << " " << i;
  }
  // The length of the view ray through pixel (x, y) per unit of view depth.
  static Flt rayLength(Int x, Int y) {
    Flt t = std::tan(0.5f), nx = (x + 0.5f) / (S / 2) - 1, ny = 1 - (y + 0.5f) / (S / 2);
    return std::sqrt(1 + nx * nx * t * t + ny * ny * t * t);
  }
  static Vec4 rgb(const Color &c) { return Vec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1); }
  Int clearPixels(const std::vector<Color> &pixels) const {
    Int n = 0;
    for (const Color &c : pixels) n += c.r == 255 && c.g == 0 && c.b == 255;
    return n;
  }

  // The sun of the rays tests: a plain image towards (0.2, 0.25, 1), rays of 0.3 at full
  // resolution, no light; false when its image cannot be made.
  Bool raysSun() {
    if (!sun_image_.createTry(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1)) return false;
    Sun.image = &sun_image_;
    Sun.pos = Vec(0.2f, 0.25f, 1);
    Sun.pos.normalize();
    Sun.raysColor = Vec(0.3f, 0.3f, 0.3f);
    Sun.lightColor = Vec(0, 0, 0);  // the scene unlit (its light fades in from frame to frame)
    Sun.raysResolution = 0;
    return true;
  }
  // The sun of the image tests: a red image towards (0.2, 0.25, 1), without rays, highlight or
  // light; false when its image cannot be made. sunPixel gives the pixel at its centre.
  Bool redSun() { return XNTest::RedSunSet(sun_image_); }
  static Bool sunPixel(Int &x, Int &y) {
    Vec2 screen;
    if (!WorldToScreen(CameraMatrix.pos + Sun.pos * SfgRange, screen)) return false;
    x = Int((screen.x + 1) * S / 2), y = Int((1 - screen.y) * S / 2);
    return true;
  }
  // An opaque white cloud layer image.
  static Bool whiteLayer(Image &layer) {
    Image soft;
    if (!soft.createTry(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1)) return false;
    for (Int y = 0; y < 4; y++)
      for (Int x = 0; x < 4; x++) soft.setColor(x, y, Color(255, 255, 255, 255));
    return soft.copyTry(layer, -1, -1, -1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1);
  }

  std::unique_ptr<XNTest::SavedView> view_;
  Image sun_image_;
};

TEST_F(SkyFogGl, SkyCoversTheBackgroundFromZenithColourToHorizon) {
  const SkySettings d = SkyDefaults();
  for (RENDER_PATH type : SfgTypes) {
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

TEST_F(SkyFogGl, NoSkyWhenHiddenOrOrthographicAndShownAgainAfterHiding) {
  for (RENDER_PATH type : SfgTypes) {
    Renderer.type(type);
    Sky.hide();
    Renderer(SfgNothing);
    EXPECT_EQ(clearPixels(mainPixels()), S * S) << type;
    Sky.clear();
    Renderer(SfgNothing);
    EXPECT_EQ(clearPixels(mainPixels()), 0) << type;
  }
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

// A global fog of density 0.2 mixes each pixel towards its colour by 1 - 0.8^l over the ray
// length l to the scene's depth; the sky only when the fog affects it (drawn after the sky).
TEST_F(SkyFogGl, GlobalFogMixesTowardsItsColourByDistance) {
  const Vec fog_color(0.2f, 0.9f, 0.3f);
  // Pixels of the near left half, the far lower right quarter and the sky.
  const struct {
    Int x, y;
  } probes[] = {{10, 40}, {40, 100}, {100, 100}, {70, 120}, {100, 20}};
  for (RENDER_PATH type : SfgTypes)
    for (Bool affect_sky : {false, true}) {
      Renderer.type(type);
      Fog.draw = false;
      Renderer(SfgNearFar);
      const std::vector<Color> clear = mainPixels();
      Renderer(SfgQuad);  // other depths in between: each frame builds its own linear depth
      Fog.draw = true;
      Fog.affectSky = affect_sky;
      Fog.density = 0.2f;
      Fog.color = fog_color;
      Renderer(SfgNearFar);
      const std::vector<Color> fogged = mainPixels();
      ASSERT_EQ(fogged.size(), size_t(S) * S);
      for (const auto &p : probes) {
        Flt depth = p.x < S / 2 ? 3 : p.y >= S / 2 ? 12 : 0;  // 0: the sky
        Flt cover = depth ? 1 - std::pow(0.8f, depth * rayLength(p.x, p.y)) : affect_sky ? 1 : 0;
        Vec4 base = rgb(at(clear, p.x, p.y));
        Vec4 want(base.x + (fog_color.x - base.x) * cover, base.y + (fog_color.y - base.y) * cover,
                  base.z + (fog_color.z - base.z) * cover, 1);
        expectRgb(at(fogged, p.x, p.y), want, 3, affect_sky ? "fog over the sky" : "fog", type * 100 + p.x);
      }
    }
}

// The sun's image drawn at its screen position over the sky, hidden by nearer geometry.
TEST_F(SkyFogGl, SunImageShowsAtItsScreenPosition) {
  Image &image = sun_image_;
  ASSERT_TRUE(redSun());
  for (RENDER_PATH type : SfgTypes) {
    Renderer.type(type);
    Sun.image = nullptr;
    Renderer(SfgNothing);
    const std::vector<Color> sky = mainPixels();
    Sun.image = &image;
    Renderer(SfgNothing);
    const std::vector<Color> with_sun = mainPixels();
    Int sx, sy;
    ASSERT_TRUE(sunPixel(sx, sy));
    expectRgb(at(with_sun, sx, sy), Vec4(1, 0, 0, 1), 3, "sun", type);
    // Away from it the sky stays.
    for (Int x : {0, S - 1}) EXPECT_EQ(at(with_sun, x, S - 1), at(sky, x, S - 1)) << type;
    // Behind geometry it does not show: the quad's colour there as everywhere.
    Renderer(SfgQuad);
    const std::vector<Color> covered = mainPixels();
    EXPECT_EQ(at(covered, sx, sy), at(covered, 0, S - 1)) << type;
  }
}

// The rays brighten the sky around the sun at every mask resolution, and add nothing where
// geometry hides the sky.
TEST_F(SkyFogGl, SunRaysBrightenTheSkyAroundTheSun) {
  ASSERT_TRUE(raysSun());
  for (RENDER_PATH type : SfgTypes) {
    Renderer.type(type);
    for (Int resolution : {0, 1, 2}) {
      Sun.raysResolution = Byte(resolution);
      Sun.raysMode = 0;
      Renderer(SfgNothing);
      const std::vector<Color> plain = mainPixels();
      Renderer(SfgQuad);
      const std::vector<Color> covered = mainPixels();
      Sun.raysMode = 1;
      Renderer(SfgNothing);
      const std::vector<Color> rays = mainPixels();
      ASSERT_EQ(Sun.raysState, 1);
      Int darker = 0;
      for (size_t i = 0; i < rays.size(); i++) darker += rays[i].r + 1 < plain[i].r || rays[i].g + 1 < plain[i].g || rays[i].b + 1 < plain[i].b;
      EXPECT_EQ(darker, 0) << type << " " << resolution;
      // Half way from the view's centre to the sun the sky is seen all along: about 0.3 x 0.8 more.
      for (Int c = 0; c < 3; c++) {
        Byte Color::*ch = c == 0 ? &Color::r : c == 1 ? &Color::g : &Color::b;
        EXPECT_GT(Int(at(rays, S / 2, S / 2).*ch) - Int(at(plain, S / 2, S / 2).*ch), 30) << type << " " << resolution;
      }
      Renderer(SfgQuad);
      EXPECT_EQ(mainPixels(), covered) << type << " " << resolution;
    }
  }
}

// A ball of fog seen from outside (its mesh), from its surface and from deep inside (full-target
// passes) mixes each pixel by 1 - 0.7^l over the ray's length l inside the ball before the wall.
TEST_F(SkyFogGl, BallFogMixesByTheRayLengthInsideIt) {
  const Vec fog_color(0.1f, 0.2f, 0.9f);
  const Ball balls[] = {Ball(2, Vec(0, 0, 6)), Ball(5, Vec(0, 0, 5)), Ball(5, Vec(0, 0, 1))};
  const Int probes[][2] = {{64, 64}, {50, 74}, {10, 10}, {120, 64}};
  for (RENDER_PATH type : SfgTypes)
    for (const Ball &ball : balls) {
      Renderer.type(type);
      SfgFogBall = Ball(0.001f, Vec(0, 0, -100));  // behind the camera: not drawn
      Renderer(SfgWallWithBallFog);
      const std::vector<Color> clear = mainPixels();
      SfgFogBall = ball;
      Renderer(SfgWallWithBallFog);
      const std::vector<Color> fogged = mainPixels();
      ASSERT_EQ(fogged.size(), size_t(S) * S);
      for (const auto &p : probes) {
        // The ray t (nx tan, ny tan, 1) against the ball, cut to [0, 12].
        Flt t = std::tan(0.5f), nx = (p[0] + 0.5f) / (S / 2) - 1, ny = 1 - (p[1] + 0.5f) / (S / 2);
        Vec dir(nx * t, ny * t, 1);
        Flt a = Dot(dir, dir), b = Dot(dir, ball.pos), c = Dot(ball.pos, ball.pos) - ball.r * ball.r, disc = b * b - a * c;
        Flt l = 0;
        if (disc > 0) {
          Flt t0 = std::max((b - std::sqrt(disc)) / a, 0.0f), t1 = std::min((b + std::sqrt(disc)) / a, 12.0f);
          l = std::max(t1 - t0, 0.0f) * std::sqrt(a);
        }
        Flt cover = 1 - std::pow(0.7f, l);
        Vec4 base = rgb(at(clear, p[0], p[1]));
        Vec4 want(base.x + (fog_color.x - base.x) * cover, base.y + (fog_color.y - base.y) * cover,
                  base.z + (fog_color.z - base.z) * cover, 1);
        expectRgb(at(fogged, p[0], p[1]), want, 3, "ball fog", type * 1000 + Int(ball.r) * 100 + p[0]);
      }
    }
}

// A full volume image (every value 255) seen from outside its box and from inside it absorbs like
// a fog of its density over the ray's length in the box before the wall, towards "Color[1]".
TEST_F(SkyFogGl, VolumeMixesByTheRayLengthInsideItsBox) {
  Image soft, volume;
  ASSERT_TRUE(soft.createTry(4, 4, 4, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1));
  for (Int z = 0; z < 4; z++)
    for (Int y = 0; y < 4; y++)
      for (Int x = 0; x < 4; x++) soft.setColor3D(x, y, z, Color(255, 255, 255, 255));
  ASSERT_TRUE(soft.copyTry(volume, -1, -1, -1, IMAGE_R8G8B8A8, IMAGE_MODE_VOLUME, 1));
  const Box boxes[] = {Box(Vec(-2, -2, 4), Vec(2, 2, 8)), Box(Vec(-5, -5, -5), Vec(5, 5, 15))};
  const Int probes[][2] = {{64, 64}, {40, 80}, {30, 64}, {10, 10}};
  const Vec4 color1(20 / 255.0f, 220 / 255.0f, 40 / 255.0f, 1);
  for (RENDER_PATH type : SfgTypes)
    for (const Box &box : boxes) {
      Renderer.type(type);
      SfgVolume = nullptr;
      Renderer(SfgWallWithVolume);
      const std::vector<Color> clear = mainPixels();
      SfgVolume = &volume;
      SfgVolumeBox.box = box;
      SfgVolumeBox.matrix.identity();
      Renderer(SfgWallWithVolume);
      SfgVolume = nullptr;
      const std::vector<Color> drawn = mainPixels();
      ASSERT_EQ(drawn.size(), size_t(S) * S);
      for (const auto &p : probes) {
        // The ray t (nx tan, ny tan, 1) through the box's slabs, cut to [0, 12].
        Flt t = std::tan(0.5f), nx = (p[0] + 0.5f) / (S / 2) - 1, ny = 1 - (p[1] + 0.5f) / (S / 2);
        const Flt dir[3] = {nx * t, ny * t, 1}, lo[3] = {box.min.x, box.min.y, box.min.z}, hi[3] = {box.max.x, box.max.y, box.max.z};
        Flt t0 = 0, t1 = 12;
        for (Int i = 0; i < 3; i++) {
          Flt a = lo[i] / dir[i], b = hi[i] / dir[i];
          t0 = std::max(t0, std::min(a, b));
          t1 = std::min(t1, std::max(a, b));
        }
        Flt l = std::max(t1 - t0, 0.0f) * std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + 1);
        Flt cover = 1 - std::pow(0.7f, l);
        Vec4 base = rgb(at(clear, p[0], p[1]));
        Vec4 want(base.x + (color1.x - base.x) * cover, base.y + (color1.y - base.y) * cover, base.z + (color1.z - base.z) * cover, 1);
        expectRgb(at(drawn, p[0], p[1]), want, 4, "volume", type * 1000 + Int(box.max.x) * 100 + p[0]);
      }
    }
}

// One opaque layer tinted (255, 200, 100) covers the sky above the horizon in its tint; the view
// below the horizon and geometry in front keep their colours; the callback runs once in RM_CLOUD.
TEST_F(SkyFogGl, LayeredCloudsCoverTheSkyAbove) {
  Image image;
  ASSERT_TRUE(whiteLayer(image));
  Clouds.layered.layer[0].color = Color(255, 200, 100, 255);
  for (RENDER_PATH type : SfgTypes) {
    Renderer.type(type);
    Clouds.layered.layers(0, nullptr);
    Renderer(SfgNothing);
    const std::vector<Color> sky = mainPixels();
    Renderer(SfgQuad);
    const std::vector<Color> quad = mainPixels();
    Clouds.layered.layers(1, &image);
    SfgCloudCalls = 0;
    Renderer(SfgCountingClouds);
    EXPECT_EQ(SfgCloudCalls, 1) << type;
    const std::vector<Color> clouds = mainPixels();
    for (Int x : {0, S / 2, S - 1}) {
      expectRgb(at(clouds, x, 0), Vec4(1, 200 / 255.0f, 100 / 255.0f, 1), 3, "clouds", type);
      for (Int y : {S / 2, S - 1}) EXPECT_EQ(at(clouds, x, y), at(sky, x, y)) << type << " " << x << " " << y;
    }
    Renderer(SfgQuad);
    EXPECT_EQ(mainPixels(), quad) << type;
  }
}

// Layers merged into a flat sky are drawn by the sky's pass: their tint covers the top rows as
// when drawn by themselves, but the sun's image, drawn after the sky, now shows over them. Merged
// into a sky fading over the scene they are drawn by themselves.
TEST_F(SkyFogGl, LayeredCloudsMergedIntoAFlatSkyAreDrawnWithIt) {
  Image layer;
  ASSERT_TRUE(whiteLayer(layer));
  ASSERT_TRUE(redSun());
  Clouds.layered.layer[0].color = Color(255, 200, 100, 255);
  Clouds.layered.layers(1, &layer);
  const Vec4 tint(1, 200 / 255.0f, 100 / 255.0f, 1);
  Int sx, sy;
  ASSERT_TRUE(sunPixel(sx, sy));
  for (RENDER_PATH type : SfgTypes)
    for (Bool merged : {false, true})
      for (Flt frac : {1.0f, 0.8f}) {
        Renderer.type(type);
        Sky.frac(frac);
        Clouds.layered.mergeWithSky = merged;
        Renderer(SfgNothing);
        const std::vector<Color> pixels = mainPixels();
        const Int i = type * 100 + merged * 10 + (frac < 1);
        for (Int x : {0, S / 2, S - 1}) expectRgb(at(pixels, x, 0), tint, 3, "clouds", i);
        Bool in_sky = merged && frac == 1;
        const Color sun = at(pixels, sx, sy);
        EXPECT_EQ(sun.r == 255 && sun.g < 40 && sun.b < 40, in_sky) << i << " " << Int(sun.r) << "," << Int(sun.g) << "," << Int(sun.b);
      }
}

// Drawn by themselves over a flat sky, layers cover it whole at any near-to-far ratio: their fade
// behind the scene ends where the linear depth has the background, which the projection's
// rounding puts off the view range by more than the flat sky's band (at 1:500 the top rows
// showed 5% of the sky, at 1:200000 no cloud at all).
TEST_F(SkyFogGl, LayeredCloudsCoverAFlatSkyAtAnyNearToFarRatio) {
  Image layer;
  ASSERT_TRUE(whiteLayer(layer));
  Clouds.layered.layer[0].color = Color(255, 200, 100, 255);
  Clouds.layered.layers(1, &layer);
  Sky.frac(1);
  struct SfgView {
    Flt from, range;
  };
  for (const SfgView &v : {SfgView{0.1f, 50}, SfgView{0.01f, 2000}, SfgView{1, 1000}})
    for (RENDER_PATH type : SfgTypes) {
      Renderer.type(type);
      level(FOV_Y, v.from, v.range);
      Renderer(SfgNothing);
      const std::vector<Color> pixels = mainPixels();
      for (Int x : {0, S / 2, S - 1}) expectRgb(at(pixels, x, 0), Vec4(1, 200 / 255.0f, 100 / 255.0f, 1), 3, "clouds", type * 10000 + Int(v.range));
    }
}

// A uniform cloud volume in the layer 0.2 to 0.45 view ranges above the camera darkens the sky
// above the horizon towards its colour at every march resolution; the view below the horizon
// and geometry in front keep their colours.
TEST_F(SkyFogGl, VolumetricCloudsShowAboveTheCamera) {
  Image soft, volume;
  ASSERT_TRUE(soft.createTry(4, 4, 4, IMAGE_L8, IMAGE_MODE_MEMORY, 1));
  for (Int z = 0; z < 4; z++)
    for (Int y = 0; y < 4; y++)
      for (Int x = 0; x < 4; x++) soft.setPixel3D(x, y, z, 255);
  ASSERT_TRUE(soft.copyTry(volume, -1, -1, -1, IMAGE_L8, IMAGE_MODE_VOLUME, 1));
  VolumetricClouds &v = Clouds.volumetric;
  v.height = 0.2f;
  v.shape2 = 0.25f;
  v.density = 0.3f;
  v.colorA = v.colorB = Vec(0.1f, 0.1f, 0.1f);
  for (RENDER_PATH type : SfgTypes)
    for (Byte resolution : {0, 1, 2}) {
      Renderer.type(type);
      v.resolution = resolution;
      v.volume = nullptr;
      Renderer(SfgNothing);
      const std::vector<Color> sky = mainPixels();
      Renderer(SfgQuad);
      const std::vector<Color> quad = mainPixels();
      v.volume = &volume;
      Renderer(SfgNothing);
      const std::vector<Color> clouds = mainPixels();
      for (Int x : {2, S / 2, S - 3}) {
        // The top row's ray crosses about (1 - 0.2 / 0.45) x 50 units of it: all but 0.7^28 cloud.
        expectRgb(at(clouds, x, 1), Vec4(0.1f, 0.1f, 0.1f, 1), 6, "volumetric clouds", type * 10 + resolution);
        EXPECT_EQ(at(clouds, x, S - 1), at(sky, x, S - 1)) << type << " " << Int(resolution);
      }
      Renderer(SfgQuad);
      EXPECT_EQ(mainPixels(), quad) << type << " " << Int(resolution);
    }
}

// High-quality rays read the sky mask that the clouds lower: under an opaque cloud layer over the
// sky they add next to nothing; without it they brighten the sky as the normal ones do.
TEST_F(SkyFogGl, HighQualitySunRaysAreBlockedByClouds) {
  const Byte targets = D.maxRenderTargets;
  D.maxRenderTargets = 4;  // as the GL display reports llvmpipe's draw buffers
  Image layer;
  ASSERT_TRUE(whiteLayer(layer));
  ASSERT_TRUE(raysSun());
  Int clear_added = 0;  // the rays without clouds
  for (RENDER_PATH type : SfgTypes)
    for (Int layers : {0, 1}) {
      Renderer.type(type);
      Clouds.layered.layers(layers, &layer);
      Sun.raysMode = 0;
      Renderer(SfgNothing);
      const std::vector<Color> plain = mainPixels();
      Sun.raysMode = 2;
      Renderer(SfgNothing);
      ASSERT_EQ(Sun.raysState, 2);
      const std::vector<Color> rays = mainPixels();
      // A pixel of the sky below the clouds' horizon fade, looking towards the sun above.
      const Int x = S / 2, y = S / 2;
      Int added = Int(at(rays, x, y).r) - Int(at(plain, x, y).r);
      if (layers)
        EXPECT_LE(added * 10, clear_added) << type;  // only the first steps, at the clouds' horizon fade
      else
        EXPECT_GT(added, 30) << type;
      clear_added = added;
    }
  D.maxRenderTargets = targets;
}

// The sun-ray mask is made again after the blended objects: a wall that the blend stage draws
// over the whole sky leaves high-quality rays nothing to add, as normal rays.
TEST_F(SkyFogGl, SunRaysAddNothingOverBlendedObjects) {
  const Byte targets = D.maxRenderTargets;
  D.maxRenderTargets = 4;  // as the GL display reports llvmpipe's draw buffers
  ASSERT_TRUE(raysSun());
  for (RENDER_PATH type : SfgTypes)
    for (Int mode : {1, 2}) {
      Renderer.type(type);
      Sun.raysMode = 0;
      Renderer(SfgBlendedWall);
      const std::vector<Color> plain = mainPixels();
      Sun.raysMode = mode;
      Renderer(SfgBlendedWall);
      ASSERT_EQ(Sun.raysState, mode);
      EXPECT_EQ(mainPixels(), plain) << type << " " << mode;
      expectRgb(at(plain, S / 2, S / 2), rgb(SfgAlbedo), 0, "wall", type);
    }
  D.maxRenderTargets = targets;
}

// Soft rays at half resolution (the mask softened while it is added) and at quarter resolution
// (the mask blurred along x, then y): they brighten the sky about as much in all as the hard
// ones, with smaller steps from pixel to pixel (their squares summed).
TEST_F(SkyFogGl, SoftRaysAreSmootherAtHalfAndQuarterResolution) {
  ASSERT_TRUE(raysSun());
  for (Byte resolution : {1, 2})
    for (RENDER_PATH type : SfgTypes) {
      const Int i = resolution * 10 + type;
      Sun.raysResolution = resolution;
      Renderer.type(type);
      Sun.raysMode = 0;
      Renderer(SfgNearFar);
      const std::vector<Color> plain = mainPixels();
      Long total[2] = {}, steps[2] = {};
      for (Bool soft : {false, true}) {
        Sun.raysMode = 1;
        Sun.raysSoft = soft;
        Renderer(SfgNearFar);
        const std::vector<Color> rays = mainPixels();
        for (Int y = 0; y < S; y++)
          for (Int x = 0; x < S; x++) {
            Int added = Int(at(rays, x, y).g) - Int(at(plain, x, y).g);
            EXPECT_GE(added, 0) << i << " " << soft;
            total[soft] += added;
            Int step = x ? added - (Int(at(rays, x - 1, y).g) - Int(at(plain, x - 1, y).g)) : 0;
            steps[soft] += step * step;
          }
      }
      EXPECT_GT(total[0], 30 * S * S / 8) << i;
      EXPECT_NEAR(Flt(total[1]) / total[0], 1, 0.1f) << i;
      EXPECT_LT(steps[1], steps[0]) << i;
    }
}

// SunRaysSoft spreads a lone texel of an 8 x 8 mask over more pixels of a 16 x 16 target than the
// plain drawing does, with a lower peak and about the same light in all, tinted by "Color[0]".
TEST_F(SkyFogGl, SunRaysSoftSpreadsAMaskTexelOverItsNeighbours) {
  ASSERT_NE(MainShader.sunRaysSoft, nullptr);
  Image soft, mask;
  ASSERT_TRUE(soft.createTry(8, 8, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1));
  for (Int y = 0; y < 8; y++)
    for (Int x = 0; x < 8; x++) soft.setColor(x, y, x == 3 && y == 4 ? Color(255, 255, 255, 255) : Color(0, 0, 0, 0));
  ASSERT_TRUE(soft.copyTry(mask, -1, -1, -1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1));
  ImageRT target;
  ASSERT_TRUE(target.createEx(16, 16, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1, 1, 0));
  Int peak[2] = {}, lit[2] = {}, total[2] = {};
  for (Int s : {0, 1}) {
    Renderer.set(&target, nullptr, nullptr, nullptr, nullptr, false);
    target.clearHw(Vec4(0, 0, 0, 0), true);
    D.alpha(ALPHA_NONE);
    MainShader.color[0]->set(Vec4(1, 0.5f, 1, 0));
    MainShader.color[1]->set(Vec4(0, 0, 0, 0));
    (s ? MainShader.sunRaysSoft : MainShader.drawC)->draw(&mask);
    Image read;
    ASSERT_TRUE(read.capture(target));
    ASSERT_TRUE(read.lockRead());
    for (Int y = 0; y < 16; y++)
      for (Int x = 0; x < 16; x++) {
        const Color c = read.color(x, y);
        EXPECT_NEAR(c.g * 2, c.r, 2) << s;
        peak[s] = std::max<Int>(peak[s], c.r), lit[s] += c.r > 0, total[s] += c.r;
      }
    read.unlockRead();
  }
  Renderer.set(&Renderer.mainColor, nullptr, nullptr, nullptr, &Renderer.mainDepth, true);
  EXPECT_GT(lit[1], lit[0] * 2);
  EXPECT_LT(peak[1] * 2, peak[0]);
  EXPECT_NEAR(Flt(total[1]) / total[0], 1, 0.1f);
}
}  // namespace
