// Particle systems drawn by whole frames on llvmpipe at 128 x 128 over a black background: a
// fire-like system in the blend stage lights pixels only around its emitter's projection, in
// every pipeline (the deferred one draws its soft variant against the scene's depth), and a
// palette system's intensities come out in the palette image's colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "animation/Particles.h"
#include "geometry/Ball.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ScreenProjection.h"
#include "image/Image.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "renderer/ParticleBuffer.h"
#include "renderer/Sky.h"
#include "support/RendererGlDisplay.h"
#include "support/SavedView.h"

using namespace XN;

namespace {
// The system and the buffer the frame's callback draws (each draws itself only in its own stage).
const Particles *ParticlesGlSystem = nullptr;
const ParticleBuffer *ParticlesGlBuffer = nullptr;
void ParticlesGlScene() {
  if (ParticlesGlSystem) ParticlesGlSystem->draw();
  if (ParticlesGlBuffer) ParticlesGlBuffer->draw();
}

class ParticlesGl : public XNTest::RendererGlDisplay {
 protected:
  static constexpr Int S = 128;
  ParticlesGl() : RendererGlDisplay(S, S) {}
  void SetUp() override {
    RendererGlDisplay::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    view_ = XNTest::FrameViewAt(S, S, Vec(0, 0, -4));
    Sky.hide();  // the clear colour (black) where nothing is drawn
    Renderer.clearColor = Color(0, 0, 0, 0);
    ASSERT_TRUE(dotImage(dot_));
    image_ = &dot_;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      ParticlesGlSystem = nullptr;
      ParticlesGlBuffer = nullptr;
      D.particlesSoft = D.particlesVariant = true;
      D.colorPalette(ImagePtr());
      D.colorPaletteAllow = true;
      image_.clear();
      // Deleted while the context is current: a texture deleted by the fixture's destructor, after
      // the display went, would leave its name queued for the tests after this one.
      dot_.del();
      Sky.clear();
      view_.reset();
    }
    RendererGlDisplay::TearDown();
  }
  // A round spot in a 16 x 16 cell: 255 at its centre fading to 0 at its edge.
  static Byte Spot(Int x, Int y) { return Byte(std::lround(std::clamp(1 - Dist(Vec2(x - 7.5f, y - 7.5f), Vec2(0, 0)) / 8, 0.0f, 1.0f) * 255)); }
  // A white spot, colour and alpha alike.
  static Bool dotImage(Image &dot) {
    Image soft;
    if (!soft.createTry(16, 16, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1)) return false;
    for (Int y = 0; y < 16; y++)
      for (Int x = 0; x < 16; x++) soft.setColor(x, y, Color(Spot(x, y), Spot(x, y), Spot(x, y), Spot(x, y)));
    return soft.copyTry(dot, -1, -1, -1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1);
  }
  std::vector<Color> frame(const Particles &system, RENDER_PATH path) {
    ParticlesGlSystem = &system;
    std::vector<Color> pixels = frame(path);
    ParticlesGlSystem = nullptr;
    return pixels;
  }
  std::vector<Color> frame(const ParticleBuffer &buffer, RENDER_PATH path) {
    ParticlesGlBuffer = &buffer;
    std::vector<Color> pixels = frame(path);
    ParticlesGlBuffer = nullptr;
    return pixels;
  }
  std::vector<Color> frame(RENDER_PATH path) {
    Renderer.type(path);
    Renderer(ParticlesGlScene);
    return mainPixels();
  }
  // The pixel of a world position.
  static Vec2 Pixel(const Vec &pos) {
    Vec2 screen;
    EXPECT_TRUE(WorldToScreen(pos, screen));
    return D.screenToPixel(screen);
  }
  static Int Sum(const Color &c) { return c.r + c.g + c.b; }

  std::unique_ptr<XNTest::SavedView> view_;
  Image dot_;
  ImagePtr image_;
};

// Flames: orange particles rising from a small ball right of and above the view's centre.
TEST_F(ParticlesGl, FireLightsPixelsOnlyAroundItsEmittersProjection) {
  const Vec emitter(1, 0.6f, 0);
  Particles fire;
  fire.create(image_, Color(255, 140, 40, 255), 60, 0.08f, 0.8f);
  fire.shape = Shape(Ball(0.1f, Vec(0, 0, 0)));
  fire.matrix.pos = emitter;
  fire.velocity = Vec(0, 0.5f, 0);
  fire.velocity_random = 0.1f;
  for (Int i = 0; i < 30; i++) fire.update(1.0f / 30);
  // How far the flames reach from the emitter, radius included.
  Flt reach = 0;
  Int alive = 0;
  for (const Particle &p : fire.particles)
    if (p.alive()) reach = std::max(reach, Dist(p.pos, emitter) + p.radius), alive++;
  ASSERT_GT(alive, 30);
  ASSERT_LT(reach, 0.8f);
  const Vec2 centre = Pixel(emitter);
  const Flt reach_pixels = Dist(Pixel(emitter + CameraMatrix.x * reach), centre) + 2;
  ASSERT_GT(reach_pixels, 4);

  // Every pipeline; the deferred one also without soft particles and with one frame per image.
  struct Case {
    RENDER_PATH path;
    Bool soft, blended_frames;
  };
  for (const Case &c : {Case{RT_SIMPLE, true, true}, Case{RT_FORWARD, true, true}, Case{RT_DEFERRED, true, true}, Case{RT_DEFERRED, false, false}}) {
    SCOPED_TRACE(testing::Message() << "path " << c.path << " soft " << c.soft);
    D.particlesSoft = c.soft;
    D.particlesVariant = c.blended_frames;
    const std::vector<Color> pixels = frame(fire, c.path);
    ASSERT_EQ(pixels.size(), size_t(S) * S);
    Int lit = 0, outside = 0;
    for (Int y = 0; y < S; y++)
      for (Int x = 0; x < S; x++) {
        const Color &c = pixels[size_t(y) * S + x];
        if (Sum(c) <= 6) continue;
        lit++;
        if (Dist(Vec2(x + 0.5f, y + 0.5f), centre) > reach_pixels) outside++;
      }
    EXPECT_GT(lit, 40) << "the flames are drawn";
    EXPECT_EQ(outside, 0) << "nothing lit away from the emitter (reach " << reach_pixels << " pixels)";
    // Around the emitter the flames' orange: red over green over blue.
    Color best;
    for (Int y = Int(centre.y) - 3; y <= Int(centre.y) + 3; y++)
      for (Int x = Int(centre.x) - 3; x <= Int(centre.x) + 3; x++)
        if (Sum(pixels[size_t(y) * S + x]) > Sum(best)) best = pixels[size_t(y) * S + x];
    EXPECT_GT(best.r, 60);
    EXPECT_GT(best.r, best.g);
    EXPECT_GT(best.g, best.b);
  }
  // The emitter's opacity scales the picture: a faded emitter draws nothing.
  fire.fade = 0;
  const std::vector<Color> faded = frame(fire, RT_DEFERRED);
  EXPECT_EQ(std::count_if(faded.begin(), faded.end(), [](const Color &c) { return Sum(c) > 6; }), 0);
}

// A red palette system in palette stage 0: the stage sums its intensities and the palette image
// (green, brighter to the right) colours them; the blend stage draws nothing of it.
TEST_F(ParticlesGl, APaletteSystemTakesThePaletteImagesColours) {
  Image soft, palette;
  ASSERT_TRUE(soft.createTry(64, 1, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1));
  for (Int x = 0; x < 64; x++) soft.setColor(x, 0, Color(0, Byte(x * 4), 30, 255));
  ASSERT_TRUE(soft.copyTry(palette, -1, -1, -1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1));
  D.colorPalette(ImagePtr(&palette));
  D.colorPaletteAllow = true;

  Particles flare;
  flare.create(image_, Color(255, 0, 0, 255), 1, 0.5f, 10);
  flare.smooth_fade = true;  // full opacity at mid-life
  flare.palette(true);
  ASSERT_EQ(flare.renderMode(), PARTICLE_STAGE_PALETTE);
  Particle &p = flare.particles[0];
  p.pos = Vec(-0.5f, 0, 0), p.time = 5, p.life = 10, p.radius = 0.5f;  // mid-life: full opacity
  const Vec2 centre = Pixel(p.pos);
  const Flt radius_pixels = Dist(Pixel(p.pos + CameraMatrix.x * p.radius), centre);

  for (RENDER_PATH path : {RT_FORWARD, RT_DEFERRED}) {
    SCOPED_TRACE(path);
    const std::vector<Color> pixels = frame(flare, path);
    ASSERT_EQ(pixels.size(), size_t(S) * S);
    // The centre, where the spot is brightest, is the palette's bright green; no red anywhere.
    const Color mid = pixels[size_t(centre.y) * S + Int(centre.x)];
    EXPECT_GT(mid.g, 150);
    EXPECT_LT(mid.r, 8);
    EXPECT_GT(mid.b, 5);
    Int green = 0, red = 0, outside = 0;
    for (Int y = 0; y < S; y++)
      for (Int x = 0; x < S; x++) {
        const Color &c = pixels[size_t(y) * S + x];
        red += c.r > 8;
        if (Sum(c) <= 6) continue;
        green += c.g > c.b;
        if (Dist(Vec2(x + 0.5f, y + 0.5f), centre) > radius_pixels + 2) outside++;
      }
    EXPECT_EQ(red, 0);
    EXPECT_GT(green, 50);
    EXPECT_EQ(outside, 0);
    // Dimmer towards the spot's edge: a darker palette column.
    const Color edge = pixels[size_t(centre.y) * S + Int(centre.x + radius_pixels * 0.6f)];
    EXPECT_LT(edge.g + 20, mid.g);
  }
}
// A framed image of two cells, a red spot left and a blue one right: a particle shows the cell of
// its frame, with one frame per image and with frames blended into the next (frame 1 + 0 blends
// nothing of the wrapped frame 0).
TEST_F(ParticlesGl, AFramedParticleShowsItsFramesCell) {
  Image soft, cells;
  ASSERT_TRUE(soft.createTry(32, 16, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1));
  for (Int y = 0; y < 16; y++)
    for (Int x = 0; x < 32; x++) {
      const Byte v = Spot(x % 16, y);
      soft.setColor(x, y, x < 16 ? Color(v, 0, 0, v) : Color(0, 0, v, v));
    }
  ASSERT_TRUE(soft.copyTry(cells, -1, -1, -1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1));
  Particles spot;
  spot.create(ImagePtr(&cells), Color(255, 255, 255, 255), 1, 0.5f, 10);
  spot.smooth_fade = true;
  spot.frames_x = 2, spot.frames_y = 1, spot.frame_speed = 0;
  Particle &p = spot.particles[0];
  p.pos = Vec(0, 0, 0), p.time = 5, p.life = 10, p.radius = 0.5f;
  const Vec2 centre = Pixel(p.pos);
  for (Bool blended : {false, true})
    for (Byte f : {Byte(0), Byte(1)}) {
      SCOPED_TRACE(testing::Message() << "blended " << blended << " frame " << Int(f));
      D.particlesVariant = blended;
      p.frame = f;
      const std::vector<Color> pixels = frame(spot, RT_DEFERRED);
      ASSERT_EQ(pixels.size(), size_t(S) * S);
      const Color mid = pixels[size_t(centre.y) * S + Int(centre.x)];
      EXPECT_GT(f ? mid.b : mid.r, 150);
      EXPECT_LT(f ? mid.r : mid.b, 8);
    }
}

// A particle buffer in the blend stage: each particle where it projects in its colour, nothing
// elsewhere; 20,000 particles drawn through the buffer's own 32-bit indices reach the last one.
TEST_F(ParticlesGl, ABufferDrawsItsParticlesWhereTheyProject) {
  const ParticleInput few[3] = {
      {Vec(-1, 0.5f, 0), Vec(0, 0, 0), 0.2f, Color(255, 0, 0, 255), 0},
      {Vec(0, -0.5f, 0), Vec(0, 0, 0), 0.2f, Color(0, 255, 0, 255), 0},
      {Vec(1, 0.5f, 0), Vec(0, 0, 0), 0.2f, Color(0, 0, 255, 255), 1},
  };
  std::vector<ParticleInput> many(20000, ParticleInput{Vec(0, 0, 0), Vec(0, 0, 0), 0.2f, Color(255, 255, 255, 0), 0});
  many.back() = few[2];
  struct Case {
    const char *name;
    const ParticleInput *input;
    Int count;
    Bool own_indices;
  };
  for (const Case &c : {Case{"three", few, 3, false}, Case{"20,000", many.data(), Int(many.size()), true}}) {
    SCOPED_TRACE(c.name);
    ParticleBuffer buffer;
    buffer.create(image_);
    buffer.set(c.input, c.count);
    ASSERT_EQ(buffer.count(), c.count);
    EXPECT_EQ(buffer.ownIndices().indNum > 0, c.own_indices);
    const std::vector<Color> pixels = frame(buffer, RT_DEFERRED);
    ASSERT_EQ(pixels.size(), size_t(S) * S);
    Int outside = 0;
    for (Int y = 0; y < S; y++)
      for (Int x = 0; x < S; x++) {
        if (Sum(pixels[size_t(y) * S + x]) <= 6) continue;
        Bool near = false;
        for (const ParticleInput &p : few) near |= Dist(Vec2(x + 0.5f, y + 0.5f), Pixel(p.pos)) < Dist(Pixel(p.pos + CameraMatrix.x * p.radius), Pixel(p.pos)) + 2;
        outside += !near;
      }
    EXPECT_EQ(outside, 0);
    for (Int i = c.own_indices ? 2 : 0; i < 3; i++) {
      const Vec2 at = Pixel(few[i].pos);
      const Color got = pixels[size_t(at.y) * S + Int(at.x)], want = few[i].color;
      EXPECT_GT(Sum(got), 150) << i;
      EXPECT_EQ(got.r > 40, want.r > 0) << i;
      EXPECT_EQ(got.g > 40, want.g > 0) << i;
      EXPECT_EQ(got.b > 40, want.b > 0) << i;
    }
  }
}
}  // namespace
