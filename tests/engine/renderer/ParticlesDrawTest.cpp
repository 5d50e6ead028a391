/*
 * Checks what particle systems send to the vertex and index layer, using a recorder in place of
 * the real drawing. Particles::draw() builds quads in the recorder, which keeps a text per batch,
 * the vertex colours and the attribute values of each draw for the tests to read. The fixture
 * swaps the main shader's technique table and the render mode for its own and restores both. Two
 * further parts are tested without draw(): ParticleBuffer, which holds its vertices between calls,
 * and the arithmetic that picks a technique by index and name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "animation/Particles.h"
#include "engine/graphics/RecordingVtxInd.h"
#include "renderer/ParticleBuffer.h"
#include "renderer/ParticleTechniques.h"
#include "renderer/ParticleVertex.h"
#include "graphics/Renderer.h"
#include "image/Image.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "math/Constants.h"
#include "math/HalfConvert.h"
#include "shader/MainShader.h"

using namespace XN;

namespace {
// Attribute locations of the particle vertices: motion (tangent), corner (texture 0), radius
// (point size), colour (colour 1), frame (texture 1).
constexpr Int ParticleMotionAt = 2, ParticleCornerAt = 5, ParticleRadiusAt = 10, ParticleColorAt = 12, ParticleFrameAt = 6;

// The recording display in a render stage, with a software image for the particles.
class ParticlesDrawFixture : public ::testing::Test {
 protected:
  XNTest::RecordingVtxInd rec;
  Image picture;
  ImagePtr image;
  // The saved values are taken when the fixture is constructed, so before SetUp changes the
  // globals.
  RENDER_MODE saved_mode = Renderer.mode;
  const Bool saved_allow = D.colorPaletteAllow;
  MainShaderClass saved_main = MainShader;

  // The particle table's techniques are the recorder's (the framed vertex type has no default).
  void SetUp() override {
    picture.create(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1);
    image = &picture;
    Renderer.mode = RM_BLEND;
    MainShader.shader = reinterpret_cast<Shader *>(&rec.tech());
    // The loops go by reference down to the single pointers, so whichever technique a draw picks
    // from the table, it gets the recorder's.
    for (auto &p : MainShader.particleTex)
      for (auto &s : p)
        for (auto &a : s)
          for (ShaderTech *&m : a) m = &rec.tech();
  }
  void TearDown() override {
    Renderer.mode = saved_mode;
    D.colorPaletteAllow = saved_allow;
    MainShader.shader = saved_main.shader;
    // The table is an array and cannot be assigned, so its pointers are copied back as bytes.
    std::memcpy(MainShader.particleTex, saved_main.particleTex, sizeof(MainShader.particleTex));
  }
  // A system of n living particles at (i, 0, 0), mid-life, of radius 1.
  Particles Living(Int n) {
    // create() sets the system up, then each particle is reset and filled by hand, so that
    // positions, times and radii are known exactly and the fields not named here hold their
    // defaults.
    Particles p;
    p.create(image, Color(255, 255, 255, 255), n, 1, 10);
    for (Int i = 0; i < n; i++) {
      Particle &q = p.particles[i];
      q = Particle{};
      q.pos = Vec(Flt(i), 0, 0), q.time = 1, q.life = 10, q.radius = 1;
    }
    return p;
  }
  // Needs at least one recorded draw. It returns a reference into the recorder's list, so a caller
  // that draws again has to copy the result first.
  const MemoryDraw &LastDraw() { return rec.gl().draws()[rec.gl().draws().elms() - 1]; }
};
}  // namespace

TEST_F(ParticlesDrawFixture, DeadParticlesAndNoFadeDrawNothing) {
  Particles p = Living(3);
  // A life of 0 marks a particle as dead. Two of three remain, with four vertices each, hence
  // "quads 8".
  p.particles[1].life = 0;
  p.draw();
  ASSERT_EQ(rec.batches.size(), 1u);
  EXPECT_EQ(rec.batches[0], "quads 8");  // the two living ones
  rec.batches.clear();
  p.fade = 0;
  p.draw();
  // Fade is back at 1 so that only the render mode can keep the next draw from happening.
  p.fade = 1;
  Renderer.mode = RM_PALETTE;
  p.draw();  // another stage
  Particles empty;
  Renderer.mode = RM_BLEND;
  empty.draw();
  EXPECT_TRUE(rec.batches.empty());
}

TEST_F(ParticlesDrawFixture, PlainAndFramedVerticesWithTheirFrames) {
  // A "ParticleFrames" of its own is removed again, so that the main shader's file defines it later.
  const Bool own_frames = !ShaderParams.find(Str8("ParticleFrames"));
  ShaderParam *frames = ShaderParams.get(Str8("ParticleFrames"));
  // Defined only if it has no storage yet, so a parameter that is already set up keeps its layout.
  if (!frames->cpuSize) frames->define(8, 16, 0);
  ShaderParam *saved = MainShader.particleFrames;
  MainShader.particleFrames = frames;
  Particles p = Living(1);
  // The rotation is spin x time = 7 radians, more than a full turn, so the vertex must hold the
  // wrapped angle 7 - 2 pi, about 0.717.
  p.particles[0].spin = 1, p.particles[0].time = 7, p.particles[0].vel = Vec(1, 2, 3);
  p.draw();
  // Copied by value, because the next draw adds to the list that LastDraw() points into.
  const MemoryDraw plain = LastDraw();
  EXPECT_EQ(plain.sizes[ParticleFrameAt], 0);
  EXPECT_EQ(plain.sizes[ParticleMotionAt], 4);
  // More than one frame in the grid switches to the framed vertex type. A frame speed of 0 holds
  // the particle at its own frame 1, so the expected value does not depend on time.
  p.frames_x = 2, p.frames_y = 1, p.frame_speed = 0, p.particles[0].frame = 1;
  p.draw();
  const MemoryDraw framed = LastDraw();
  // The pointer goes back before the checks, so that a failed ASSERT below cannot leave it
  // changed.
  MainShader.particleFrames = saved;
  EXPECT_EQ(framed.sizes[ParticleFrameAt], 1);
  const Flt *f = reinterpret_cast<const Flt *>(frames->data);
  EXPECT_EQ(f[0], 2);
  EXPECT_EQ(f[1], 1);
  if (own_frames) ShaderParams.removeKey(Str8("ParticleFrames"));
  const Vec4 corner_codes[4] = {Vec4(0, 1, 0, 0), Vec4(1, 1, 0, 0), Vec4(1, 0, 0, 0), Vec4(0, 0, 0, 0)};
  ASSERT_GE(framed.vertices, 4);
  // Quads through the shared indices: vertices 0, 1, 3, 3, 1, 2.
  const Int order[4] = {0, 1, 5, 2};
  for (Int c = 0; c < 4; c++) {
    SCOPED_TRACE(c);
    // The recorder lists vertices in index order, so place 2 holds vertex 3 and place 5 holds
    // vertex 2; the table finds the place of each corner 0 to 3.
    const Int k = order[c];
    EXPECT_EQ(framed.value(k, ParticleCornerAt), corner_codes[c]);
    EXPECT_NEAR(framed.value(k, ParticleMotionAt).w, 7 - PI2, 2e-3f);
    EXPECT_EQ(framed.value(k, ParticleMotionAt).y, 2);
    EXPECT_EQ(framed.value(k, ParticleFrameAt).x, 1);
    EXPECT_EQ(framed.value(k, ParticleRadiusAt).x, 1);
  }
  EXPECT_EQ(framed.value(0, 0), Vec4(0, 0, 0, 1));
}

TEST_F(ParticlesDrawFixture, PaletteFallBackMixesRowsOfTheRenderersPalette) {
  Image palette;
  palette.create(2, 4, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1);
  const Color rows[4] = {Color(255, 0, 0, 255), Color(0, 255, 0, 255), Color(0, 0, 255, 255), Color(10, 20, 30, 255)};
  // Each row has a single colour, so the result depends on the row alone and not on where along x
  // it is read.
  for (Int y = 0; y < 4; y++)
    for (Int x = 0; x < 2; x++) palette.setColor(x, y, rows[y]);
  ImagePtr palette_ptr;
  palette_ptr = &palette;
  D.colorPalette(palette_ptr);
  D.colorPaletteAllow = false;  // palette systems draw in the blend stage
  Particles p = Living(2);
  p.palette(true);
  p.particles[0].time = 1, p.particles[1].time = 1;
  // The channels of the particle colour are weights for the four rows. Alpha alone gives row 3 as
  // it is; all zero leaves nothing to draw; equal red and green average rows 0 and 1, where 255 /
  // 2 is rounded to 128.
  struct Case {
    Color color;
    Int drawn;
    Color mixed;
  } cases[] = {{Color(0, 0, 0, 255), 1, Color(10, 20, 30, 255)}, {Color(0, 0, 0, 0), 0, Color(0, 0, 0, 0)}, {Color(255, 255, 0, 0), 1, Color(128, 128, 0, 255)}};
  for (const Case &c : cases) {
    SCOPED_TRACE(XNTest::RecordingVtxInd::Text(c.color));
    p.color = c.color;
    // Cleared per case, so that colors[0] belongs to this draw.
    rec.colors.clear();
    rec.batches.clear();
    p.draw();
    EXPECT_EQ(Int(rec.batches.size()), c.drawn);
    if (!c.drawn) continue;
    ASSERT_FALSE(rec.colors.empty());
    EXPECT_EQ(rec.colors[0].r, c.mixed.r);
    EXPECT_EQ(rec.colors[0].g, c.mixed.g);
    EXPECT_EQ(rec.colors[0].b, c.mixed.b);
  }
  // The palette image is local to this test, so the display has to let go of it before it is
  // destroyed.
  D.colorPalette(ImagePtr());
}

TEST_F(ParticlesDrawFixture, BuffersShareQuadIndicesUpToTheirReach) {
  ParticleBuffer buffer;
  buffer.create(image);
  std::vector<ParticleInput> input(20000, ParticleInput{Vec(1, 2, 3), Vec(0, 0, 0), 0.5f, Color(1, 2, 3, 4), 7});
  // 1000 quads need 4000 vertices, which 16-bit indices can address, so the buffer uses the shared
  // indices and its own stay empty.
  buffer.set(input.data(), 1000);
  EXPECT_EQ(buffer.count(), 1000);
  EXPECT_EQ(buffer.ownIndices().indNum, 0);
  EXPECT_EQ(buffer.vertices().vtxNum, 4000);
  buffer.set(input.data(), 20000);
  EXPECT_EQ(buffer.count(), 20000);
  // 20000 quads have 80000 vertices, beyond the 65536 that 16 bits reach (16384 quads). The buffer
  // then makes its own 32-bit indices, six per quad: 120000.
  ASSERT_EQ(buffer.ownIndices().indNum, 120000);
  EXPECT_FALSE(buffer.ownIndices().bit16);
  EXPECT_EQ(buffer.vertices().vtxNum, 80000);
  // A negative count is taken as 0. The capacity stays at 20000, so emptying the buffer does not
  // shrink it.
  buffer.set(input.data(), -5);
  EXPECT_EQ(buffer.count(), 0);
  EXPECT_EQ(buffer.max(), 20000);
  buffer.paletteIndex(7);
  EXPECT_EQ(buffer.paletteIndex(), 7);
  buffer.palette(true);
  EXPECT_EQ(buffer.renderModeStored(), 15);
  buffer.del();
  // del() also undoes the palette setting, as the stored mode is no longer the 15 from above.
  EXPECT_EQ(buffer.renderModeStored(), 9);
  EXPECT_FALSE(buffer.image.get());
}

TEST(ParticleTechniques, IndexArithmeticNamesTheTable) {
  struct Case {
    Bool palette, soft;
    Int motion;
    Bool framed;
    Int frame_setting, index;
    const char *name;
  } cases[] = {
      {false, false, 0, false, 0, 0, "ParticleTex"},      {false, false, 1, false, 1, 1, "ParticleTexM"},
      {false, true, 1, false, 0, 7, "ParticleTexSM"},     {false, false, 0, true, 0, 2, "ParticleTexA"},
      {false, false, 1, true, 1, 5, "ParticleTexAAM"},    {true, false, 0, false, 0, 12, "ParticleTexP"},
      {true, true, 1, true, 1, 23, "ParticleTexPSAAM"},   {true, true, 0, true, 0, 20, "ParticleTexPSA"},
  };
  // The index is a sum: 12 for palette, 6 for soft, 2 for framed or 4 if the frame setting is also
  // on, and 1 for motion. All of them together give 12 + 6 + 4 + 1 = 23. The frame setting counts
  // only for framed particles, which is why the second row stays at 1.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Int index = ParticleTechIndex(c.palette, c.soft, c.motion, c.framed, c.frame_setting);
    EXPECT_EQ(index, c.index);
    EXPECT_EQ(std::string(static_cast<CChar8 *>(ParticleTechName(index))), c.name);
  }
  // 23 is the last index; the one after it gives an empty name instead of reading past the table.
  EXPECT_EQ(ParticleTechName(24).length(), 0);
  EXPECT_EQ(ParticleAngle(7), Flt(7 - PID2));
  // Negative angles wrap upwards by one turn: -1 becomes about 5.283.
  EXPECT_EQ(ParticleAngle(-1), Flt(PID2 - 1));
}
