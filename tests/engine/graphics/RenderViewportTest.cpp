/*
 * Drives RenderViewport objects with small targets and compares their fields, matrices and shader
 * floats with values worked out by hand. The rectangle has to be set before the angles are
 * updated, because its aspect turns the one given angle or size into the other. From that pair
 * follows tanHalf, which the projection matrix and the shader floats then depend on. Three of the
 * tests let set() run the whole chain, while the variant tests assign fov and fovMode themselves
 * and then ask for the update.
 */
#include "graphics/RenderViewport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "base/Variant.h"
#include "math/Matrix4.h"

using namespace XN;

// The min corner is held to 0..size-1 and the max corner to min..size. So min.x 800 becomes 799 on
// the 800-wide target, leaving one column, while max.x 5 to the left of min.x 10 is raised to 10,
// leaving a width of zero and not a negative one.
TEST(RenderViewport, SetRectClampsToTheTargetAndReportsFull) {
  struct Case {
    RectI in, out;
    Bool full;
  } cases[] = {
      {RectI(VecI2(-5, -5), VecI2(900, 700)), RectI(VecI2(0, 0), VecI2(800, 600)), true},
      {RectI(VecI2(800, 10), VecI2(900, 20)), RectI(VecI2(799, 10), VecI2(800, 20)), false},
      {RectI(VecI2(10, 20), VecI2(5, 600)), RectI(VecI2(10, 20), VecI2(10, 600)), false},
      {RectI(VecI2(0, 0), VecI2(800, 600)), RectI(VecI2(0, 0), VecI2(800, 600)), true},
  };
  for (const Case &c : cases) {
    RenderViewport v;
    v.setRect(c.in, VecI2(800, 600));
    EXPECT_EQ(v.rect.min.x, c.out.min.x);
    EXPECT_EQ(v.rect.min.y, c.out.min.y);
    EXPECT_EQ(v.rect.max.x, c.out.max.x);
    EXPECT_EQ(v.rect.max.y, c.out.max.y);
    EXPECT_EQ(v.full, c.full);
  }
}

TEST(RenderViewport, FovUpdateClampsAndFollowsTheAspect) {
  RenderViewport v;
  RectI rect(VecI2(0, 0), VecI2(200, 100));
  v.set(rect, VecI2(200, 100), 0.1f, 50, Vec2(0, 0), FOV_Y);
  // The lower bound keeps the tangent above zero, since the projection divides by it; the upper
  // bound stays just under pi, where the tangent of the half angle would run off to infinity.
  EXPECT_FLOAT_EQ(v.fov.y, 0.000035f);
  v.set(rect, VecI2(200, 100), 0.1f, 50, Vec2(0, 4), FOV_Y);
  EXPECT_FLOAT_EQ(v.fov.y, 3.1415577f);
  v.set(rect, VecI2(200, 100), 0.1f, 50, Vec2(0, 1), FOV_Y);
  // The aspect scales the tangent, not the angle: 200 / 100 = 2 multiplies tan(0.5).
  EXPECT_FLOAT_EQ(v.fov.x, 2 * std::atan(std::tan(0.5f) * 2));
  EXPECT_FLOAT_EQ(v.tanHalf.y, std::tan(0.5f));
  EXPECT_FLOAT_EQ(v.cosHalf.x, std::cos(v.fov.x / 2));
  v.set(rect, VecI2(200, 100), 0.1f, 50, Vec2(1, 0), FOV_X, 1, true);  // stereo halves the aspect: 1
  EXPECT_FLOAT_EQ(v.fov.y, 1);

  // Orthographic: the sizes go to tanHalf, sine and cosine stay.
  Vec2 sin_before = v.sinHalf;
  // In this mode fov holds sizes, so the aspect multiplies directly: 3 * 2 = 6. The sine is copied
  // before the call because the check below needs the value left by the perspective call.
  v.set(rect, VecI2(200, 100), 0.1f, 50, Vec2(0, 3), FOV_ORTHO_Y);
  EXPECT_EQ(v.fov.x, 6);
  EXPECT_EQ(v.tanHalf.x, 6);
  EXPECT_EQ(v.tanHalf.y, 3);
  EXPECT_EQ(v.sinHalf.x, sin_before.x);
  v.set(rect, VecI2(200, 100), 0.1f, 50, Vec2(8, 0), FOV_ORTHO_X);
  EXPECT_EQ(v.fov.y, 4);
}

TEST(RenderViewport, ProjectionAndStencilShadowFarPlane) {
  RenderViewport v;
  v.set(RectI(VecI2(0, 0), VecI2(100, 100)), VecI2(100, 100), 1, 10, Vec2(0, 1), FOV_Y);
  Matrix4 p = v.projection();
  EXPECT_FLOAT_EQ(p.x.x, 1 / v.tanHalf.x);
  EXPECT_FLOAT_EQ(p.y.y, 1 / v.tanHalf.y);
  EXPECT_EQ(p.z.w, 1);
  EXPECT_EQ(p.pos.w, 0);
  // With near 1 and far 10, depth is (z * 10/9 - 10/9) / z, which gives 0 at z 1 and 1 at z 10.
  EXPECT_FLOAT_EQ(p.z.z, 10.0f / 9);
  EXPECT_FLOAT_EQ(p.pos.z, -10.0f / 9);
  Matrix4 s = v.projection(2);
  // 160/159 is the same far / (far - near) ratio for a far plane at 160, so the argument stretches
  // the range 16 times for this one matrix and leaves the stored range at 10.
  EXPECT_FLOAT_EQ(s.z.z, 160.0f / 159);
  EXPECT_EQ(v.range, 10);

  v.set(v.rect, VecI2(100, 100), 1, 10, Vec2(4, 4), FOV_ORTHO);
  Matrix4 o = v.projection();
  EXPECT_FLOAT_EQ(o.x.x, 0.25f);
  EXPECT_EQ(o.z.w, 0);
  EXPECT_EQ(o.pos.w, 1);
  // Depth is z / 10 with no offset, so it is 0 at the camera itself and the near distance of 1
  // plays no part.
  EXPECT_FLOAT_EQ(o.z.z, 0.1f);
  EXPECT_EQ(o.pos.z, 0);
}

TEST(RenderViewport, ShaderFloatsOfARectangle) {
  RenderViewport v;
  // The right half of a 200 x 100 target, with tan(fov / 2) = 1 both ways.
  v.set(RectI(VecI2(100, 0), VecI2(200, 100)), VecI2(200, 100), 0.5f, 40, Vec2(0, 0), FOV_XY);
  // Assigned after set(), which would overwrite it: the zero angles passed there are clamped to
  // tiny ones with tangents near zero.
  v.tanHalf = Vec2(1, 1);
  Flt f[24];
  v.shaderFloats(f, VecI2(200, 100));
  // Entries 2 to 5 are the rectangle's edges pulled in by half a pixel, as in (100 + 0.5) / 200.
  // Entries 16 to 19 map target coordinates to -1..1: 4 * 0.5 - 3 = -1 on the left and 4 * 1 - 3 =
  // 1 on the right, before the half-pixel shift. Entries 20 to 23 go the other way: -1 * 0.25 +
  // 0.75 = 0.5.
  const Flt expected[24] = {0.5f,   40,  100.5f / 200, 0.5f / 100, 199.5f / 200, 99.5f / 100,
                            0.75f,  0.5f, 0.5f,        1,          0.5f,         1,
                            2,      -2,   -1,          1,          4,            -2,
                            2 * -(0.5f / 0.5f + 0.5f) - (0.005f / 2) * 4,
                            -2 * -(0.0f + 0.5f) - (0.01f / 2) * -2,
                            0.25f,  -0.5f, 0.5f + 0.25f + 0.0025f, 0.5f + 0.005f};
  for (Int i = 0; i < 24; i++) EXPECT_FLOAT_EQ(f[i], expected[i]) << i;
  v.shaderFloats(f, VecI2(200, 100), 0.5f);  // the eye term (4 * 0.5 * 0.25) on 14 and 18
  EXPECT_FLOAT_EQ(f[14], -1.5f);
  EXPECT_FLOAT_EQ(f[18], expected[18] - 0.5f);
}

// updateFov over a 16:9 rectangle: the given angle clamped to 0.000035..3.1415577 and the other
// derived from the aspect (modes 0 and 1), both kept (2), the orthographic sizes (3, 4), and the
// tangents (the sizes themselves when orthographic).
TEST(RenderViewportVariants, UpdateFovFollowsTheModeAtSixteenToNine) {
  const Flt a = 16.0f / 9;
  struct Case {
    Int mode;
    Vec2 in, out;
  } cases[] = {
      {FOV_Y, {0, 1.0f}, {2 * std::atan(std::tan(0.5f) * a), 1.0f}},
      {FOV_Y, {0, 4.0f}, {2 * std::atan(std::tan(3.1415577f / 2) * a), 3.1415577f}},
      {FOV_Y, {0, 0.0f}, {2 * std::atan(std::tan(0.000035f / 2) * a), 0.000035f}},
      {FOV_X, {1.5f, 0}, {1.5f, 2 * std::atan(std::tan(0.75f) / a)}},
      {FOV_X, {-1.0f, 0}, {0.000035f, 2 * std::atan(std::tan(0.000035f / 2) / a)}},
      {FOV_XY, {5.0f, 0.5f}, {3.1415577f, 0.5f}},
      {FOV_ORTHO_Y, {0, 9.0f}, {16.0f, 9.0f}},
      {FOV_ORTHO_X, {32.0f, 0}, {32.0f, 18.0f}},
  };
  for (const Case &c : cases) {
    RenderViewport v;
    // The aspect is read from this rectangle, so it must be in place before updateFov().
    v.setRect(RectI(VecI2(0, 0), VecI2(1600, 900)), VecI2(1600, 900));
    v.fov = c.in;
    v.fovMode = c.mode;
    v.updateFov();
    EXPECT_NEAR(v.fov.x, c.out.x, 1e-5f) << c.mode << " " << c.in.x << " " << c.in.y;
    EXPECT_NEAR(v.fov.y, c.out.y, 1e-5f) << c.mode << " " << c.in.x << " " << c.in.y;
    const Vec2 t = v.orthographic() ? c.out : Vec2(std::tan(c.out.x / 2), std::tan(c.out.y / 2));
    // The tolerance grows with the value because the tangent of an angle clamped just under pi
    // runs to tens of thousands, where a Flt cannot meet a fixed 1e-3.
    EXPECT_NEAR(v.tanHalf.x, t.x, 1e-3f * std::max(1.0f, t.x)) << c.mode;
    EXPECT_NEAR(v.tanHalf.y, t.y, 1e-3f * std::max(1.0f, t.y)) << c.mode;
  }
}

// What the display runs for a full stereo view: the tutorial gives each eye half the width, the
// editor's view follows no stereo setting.
TEST(RenderViewportVariants, StereoHalvesTheAspectOnlyInTheTutorial) {
  RenderViewport v;
  v.setRect(RectI(VecI2(0, 0), VecI2(1600, 900)), VecI2(1600, 900));
  v.fov = Vec2(0, 1.0f);
  v.fovMode = FOV_Y;
  v.fovFollow(1, true);
  // Half of 1600 over 900 is 8/9.
  const Flt aspect = EditorBuild() ? 16.0f / 9 : 8.0f / 9;
  EXPECT_NEAR(v.fov.x, 2 * std::atan(std::tan(0.5f) * aspect), 1e-5f);
}
