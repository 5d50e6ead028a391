/*
 * Checks how lights added for a frame land in the shared Lights list, and how that list is then
 * limited, faded, reordered and cut to screen rectangles. The fixture brings the globals the
 * gathering reads (D, Renderer, the active camera) into a fixed state before a gathering test and
 * resets them after it. A light's add() appends a record, LightsLimit fades and trims the records,
 * LightsStrongestDirFirst brings one directional light to the front, and LightClipEye cuts a
 * record's rectangle to one eye. Records pile up until LightsClear, so tests that gather several
 * times clear in between.
 */
#include "renderer/Lights.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "services/Time.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/VR.h"

using namespace XN;

namespace {
// The light-gathering mode of a deferred frame, the camera at the origin looking along +z with
// a 90-degree square view (as the screen-rectangle tests set it), at the point (0, 0, 10).
class LightsGather : public testing::Test {
 protected:
  // The 90-degree square view makes positions easy to judge: at depth 10 it reaches from -10 to 10
  // in x and y. The camera's at point (0, 0, 10) matters apart from its position, as LightsLimit
  // ranks lights by their distance to it.
  void SetUp() override {
    D.view.from = 1;
    D.viewApplied.set(RectI({0, 0}, {100, 100}), VecI2(100, 100), 1, 100, Vec2(PI_2, PI_2), FOV_XY);
    Camera cam;
    cam.setPosDir(Vec(0, 0, 0), Vec(0, 0, 1));
    cam.at = Vec(0, 0, 10);
    cam.set();
    // Adds are taken only in this mode; with RM_SOLID the same calls leave the list as it is.
    Renderer.mode = RM_PREPARE;
    Renderer.phase = RT_DEFERRED;
    LightsClear();
  }
  // Everything changed here is global and would leak into later tests, including what single tests
  // set, such as maxLights, the shader model and Time.delta. D.view.from goes back before D.view
  // is copied to viewApplied, so that the copy gets the restored value; the copy also undoes a
  // changed fovMode.
  void TearDown() override {
    D.stereo(false);
    LightsClear();
    Renderer.mode = RM_NONE;
    Renderer.phase = RT_DEFERRED;
    Renderer.forwardSwitch = false;
    D.maxLights = 0;
    D.shadowMode(1);
    D.shaderModel = SM_UNKNOWN;
    D.view.from = 0.05f;
    D.viewApplied = D.view;
    Time.delta = 0;
    Camera().set();
    CameraMatrix.identity();
    ViewMatrix.identity();
  }
};

const Vec White(1, 1, 1), Black(0, 0, 0);
}  // namespace

TEST_F(LightsGather, LightsThatGiveNoLightOrLieOffScreenAreNotAdded) {
  LightDir(Vec(0, -1, 0), Black).add();
  LightDir(Vec(0, -1, 0), Vec(2e-4f, 1e-4f, 0)).add();  // not above 2e-4
  LightPoint(1, Vec(0, 0, 10), Black).add();
  LightPoint(0, Vec(0, 0, 10), White).add();
  LightSqr(5, Vec(0, 0, 10), Black).add();
  LightCone(5, Vec(0, 0, 10), Vec(0, 0, 1), Black).add();
  // By the reach checked in RecordsReachPositionAndVolume, power 1 gives sqrt(31.87), about 5.6
  // units, far short of the 50 to the camera.
  LightPoint(1, Vec(0, 0, -50), White).add();  // behind the camera, out of reach
  // At depth 10 the view ends at x = 10, while this light's volume starts at 40 - 2 = 38.
  LightSqr(2, Vec(40, 0, 10), White).add();    // beside the view
  EXPECT_EQ(Lights.elms(), 0);

  // The same point light with power and colour is taken, which shows that the empty list above
  // came from the lights and not from the set-up.
  LightPoint(1, Vec(0, 0, 10), White).add();
  ASSERT_EQ(Lights.elms(), 1);
  EXPECT_EQ(Lights[0].type, LIGHT_POINT);
  EXPECT_GT(Lights[0].rect.max.x, Lights[0].rect.min.x);

  // Outside the gathering mode, and during a forward re-run, adds do nothing.
  Renderer.mode = RM_SOLID;
  LightDir(Vec(0, -1, 0)).add();
  Renderer.mode = RM_PREPARE;
  Renderer.forwardSwitch = true;
  LightDir(Vec(0, -1, 0)).add();
  EXPECT_EQ(Lights.elms(), 1);
}

// One light of each type, added without shadows, so that the common accessors pos(), range() and
// volume() can be compared across types. The records stay in the order of the adds, as nothing has
// sorted them yet.
TEST_F(LightsGather, RecordsReachPositionAndVolume) {
  LightDir(Vec(0, -1, 0), White, 0.25f).add(false);
  LightPoint(2, Vec(1, 2, 10), White, 0.5f).add(0);
  LightSqr(3, Vec(0, 1, 10), White, 0.75f).add(0);
  LightCone(4, Vec(0, 0, 8), Vec(0, 0, 1), White, 1).add(0);
  ASSERT_EQ(Lights.elms(), 4);
  // A directional light has neither place nor reach: both read as zero, and its rectangle starts
  // at the corner of the whole view.
  EXPECT_EQ(Lights[0].pos(), Vec(0, 0, 0));
  EXPECT_EQ(Lights[0].range(), 0);
  EXPECT_EQ(Lights[0].rect.min, D.viewRectScreen.min);
  EXPECT_EQ(Lights[1].pos(), Vec(1, 2, 10));
  // A point light stores power, not range; its reach grows with the root of the power. Power 2
  // gives sqrt(63.75), about 7.98, whereas square and cone lights return the range they were
  // given.
  EXPECT_FLOAT_EQ(Lights[1].range(), std::sqrt(2 * 31.874998f));
  EXPECT_EQ(Lights[2].range(), 3);
  EXPECT_EQ(Lights[3].pos(), Vec(0, 0, 8));
  EXPECT_EQ(Lights[3].range(), 4);
  const Flt volumes[] = {0.25f, 0.5f, 0.75f, 1};
  for (Int i = 0; i < 4; i++) EXPECT_EQ(Lights[i].volume(), volumes[i]);
  const LightCone &c = Lights[3].cone;
  EXPECT_EQ(c.falloff, 0.5f);
  EXPECT_EQ(c.pyramid.scale, 1);
  // The cone's pyramid needs a side axis at right angles to its direction, which add() was never
  // given and so has to be derived.
  EXPECT_NEAR(Dot(c.pyramid.perp, c.pyramid.dir), 0, 1e-6f);
}

TEST_F(LightsGather, ShadowDecision) {
  struct Case {
    Int shadow_mode;
    RENDER_PATH phase;
    Byte shader_model;
    Bool ortho;
    Flt opacity;
    Bool shadow;
    Flt stored;
  };
  // The first rows vary the opacity: 1.5 is stored as 1, and 0.01 is too little for a shadow. The
  // rest vary one condition at a time: shadow mode 0, the simple path and an orthographic view
  // each rule shadows out, and SM_2 in the forward path needs shadow mode 2 although mode 1 is
  // enough for it in the deferred path.
  const Case cases[] = {
      {1, RT_DEFERRED, SM_GL, false, 0.5f, true, 0.5f}, {1, RT_DEFERRED, SM_GL, false, 1.5f, true, 1},
      {1, RT_DEFERRED, SM_GL, false, 0.01f, false, 0},  {0, RT_DEFERRED, SM_GL, false, 1, false, 0},
      {1, RT_SIMPLE, SM_GL, false, 1, false, 0},        {1, RT_FORWARD, SM_GL, false, 1, true, 1},
      {1, RT_FORWARD, SM_2, false, 1, false, 0},        {2, RT_FORWARD, SM_2, false, 1, true, 1},
      {1, RT_DEFERRED, SM_2, false, 1, true, 1},        {1, RT_DEFERRED, SM_GL, true, 1, false, 0},
  };
  for (const Case &c : cases) {
    LightsClear();
    D.shadowMode(c.shadow_mode);
    Renderer.phase = c.phase;
    D.shaderModel = c.shader_model;
    D.viewApplied.fovMode = c.ortho ? FOV_ORTHO_Y : FOV_XY;
    LightCone(5, Vec(0, 0, 5), Vec(0, 0, 1)).add(c.opacity);
    // A directional light takes a yes or no instead of an opacity, so the table's value is turned
    // into one at the same 0.01 threshold; its stored opacity is therefore 1 or 0, never 0.5.
    LightDir(Vec(0, -1, 0)).add(c.opacity > 0.01f);
    ASSERT_EQ(Lights.elms(), 2);
    EXPECT_EQ(Lights[0].shadow, c.shadow) << c.shadow_mode << " " << c.phase << " " << c.ortho << " " << c.opacity;
    EXPECT_EQ(Lights[0].shadowOpacity, c.stored);
    EXPECT_EQ(Lights[1].shadow, c.shadow);
    EXPECT_EQ(Lights[1].shadowOpacity, c.shadow ? 1 : 0);
  }
}

// Distances to the at point decide, not distances to the camera. In the first round they are 20, 2
// and 1, so with a limit of 2 the light at depth 30 goes and the other two come out nearest first,
// the reverse of how they were added.
TEST_F(LightsGather, LimitKeepsTheNearestAndFullDirectionalLights) {
  D.maxLights = 2;
  LightPoint(1, Vec(0, 0, 30), White).add();
  LightPoint(1, Vec(0, 0, 12), White).add();
  LightPoint(1, Vec(1, 0, 10), White).add();
  LightsLimit();
  ASSERT_EQ(Lights.elms(), 2);
  EXPECT_EQ(Lights[0].pos(), Vec(1, 0, 10));  // nearest to at first
  EXPECT_EQ(Lights[1].pos(), Vec(0, 0, 12));

  LightsClear();
  LightPoint(1, Vec(1, 0, 10), White).add();
  LightPoint(1, Vec(0, 0, 10), White).add();  // at the at point itself: key 1
  LightPoint(1, Vec(0, 0, 12), White).add();
  LightDir(Vec(0, -1, 0), White).add();       // key 0
  LightsLimit();
  ASSERT_EQ(Lights.elms(), 2);
  EXPECT_EQ(Lights[0].type, LIGHT_DIR);
  // The directional light was added last and still comes first, with its colour not dimmed by the
  // limit.
  EXPECT_EQ(Lights[0].dir.color, White);
  EXPECT_EQ(Lights[1].pos(), Vec(0, 0, 10));

  // Unlimited: the list stays as added.
  LightsClear();
  D.maxLights = 0;
  for (Int i = 0; i < 3; i++) LightPoint(1, Vec(Flt(i), 0, 10), White).add();
  LightsLimit();
  EXPECT_EQ(Lights.elms(), 3);
}

// A fade grows by 3 x Time.delta per frame, here 3 / 9, so a power of 2 shows as 0.67, 1.33, 2 and
// then stays at 2. The list is cleared for each frame, so the progress must be remembered outside
// it, under the light's id. A light with a null id starts at full strength.
TEST_F(LightsGather, LightsWithAnIdFadeInOverAThirdOfASecond) {
  // Far above the three lights of a frame, so that none is dropped and only the fade changes them.
  D.maxLights = 255;
  Time.delta = 1.0 / 9;
  Int lamp = 0;
  const Flt expected[] = {1.0f / 3, 2.0f / 3, 1, 1};
  for (Flt fade : expected) {
    LightsClear();
    LightPoint(2, Vec(0, 0, 10), White).add(1, &lamp);
    LightPoint(2, Vec(0, 0, 11), White).add(1, nullptr);
    LightDir(Vec(0, -1, 0), White).add(true, &expected);
    LightsLimit();
    ASSERT_EQ(Lights.elms(), 3);
    for (const LightRecord &l : Lights) {
      // LightsLimit may reorder the list, so records are told apart by type and id and not by
      // index.
      if (l.type == LIGHT_DIR) { EXPECT_NEAR(l.dir.color.x, fade, 1e-6f); }
      if (l.type == LIGHT_POINT) { EXPECT_NEAR(l.point.power, l.id ? 2 * fade : 2, 1e-6f); }
    }
  }
  // A frame without the light forgets it: it fades in again.
  LightsClear();
  // This frame runs through LightsLimit without the lamp's id, which is what ends its remembered
  // fade.
  LightSqr(1, Vec(0, 0, 10), White).add();
  LightsLimit();
  LightsClear();
  LightSqr(4, Vec(0, 0, 10), White).add(1, &lamp);
  LightsLimit();
  // Back at the first step: 4 x 1/3. For a square light the fade scales the range, for a point
  // light the power and for a directional one the colour.
  EXPECT_NEAR(Lights[0].sqr.range, 4.0f / 3, 1e-6f);
}

TEST_F(LightsGather, StrongestDirectionalLightFirstTakesTheLastOfEquals) {
  struct Case {
    std::vector<Flt> dirs;  // < 0: a point light
    Int first;              // the index moved to 0
  };
  const Case cases[] = {
      {{-1, 0.5f, 0.8f, 0.8f}, 3}, {{0.8f, 0.5f, 0.8f}, 2}, {{0.9f, 0.5f, 0.8f}, 0},
      {{-1, -1}, 0},               {{-1, 0.3f}, 1},         {{0.3f}, 0},
  };
  for (const Case &c : cases) {
    LightsClear();
    // Each light carries its original index, since the records move: a point light in its x
    // position, a directional one in its id. The id holds i + 1, so that index 0 does not become a
    // null id.
    for (Int i = 0; i < Int(c.dirs.size()); i++) {
      Flt v = c.dirs[size_t(i)];
      if (v < 0)
        LightPoint(1, Vec(Flt(i), 0, 10), White).add(1, &c);
      else
        LightDir(Vec(0, -1, 0), Vec(v, 0, 0)).add(true, reinterpret_cast<CPtr>(intptr_t(i + 1)));
    }
    // Equal strengths go to the later light: in {-1, 0.5, 0.8, 0.8} index 3 wins over index 2.
    // Without a directional light the first record stays where it is.
    LightsStrongestDirFirst();
    const LightRecord &l = Lights[0];
    Int original = l.type == LIGHT_DIR ? Int(reinterpret_cast<intptr_t>(l.id)) - 1 : Int(l.pos().x);
    EXPECT_EQ(original, c.first) << c.dirs.size();
  }
}

TEST(Lights, ForwardIndexTable) {
  struct Case {
    Int type;
    Bool shadow;
    Int cascades;
    Int index;
  };
  // Indices go in steps of 4. A directional light has 8 without shadow and 8 + 4 x cascades with
  // one, so 6 cascades give 32, and 0 cascades count as 1. The other types have two entries each,
  // without and with shadow.
  const Case cases[] = {
      {LIGHT_DIR, false, 6, 8},   {LIGHT_DIR, true, 1, 12},   {LIGHT_DIR, true, 2, 16},  {LIGHT_DIR, true, 6, 32},
      {LIGHT_DIR, true, 0, 12},   {LIGHT_POINT, false, 6, 36}, {LIGHT_POINT, true, 6, 40}, {LIGHT_SQR, false, 6, 44},
      {LIGHT_SQR, true, 6, 48},   {LIGHT_CONE, false, 6, 52}, {LIGHT_CONE, true, 6, 56},  {LIGHT_NONE, true, 6, 0},
  };
  for (const Case &c : cases) EXPECT_EQ(LightForwardIndex(c.type, c.shadow, c.cascades), c.index) << c.type << " " << c.cascades;
  // Slot 1 of a forward set is the no-light one: the index over 4, less 1, is the technique.
  EXPECT_EQ(LightForwardIndex(LIGHT_DIR, false, 0) / 4 - 1, 1);
  // 56 / 4 - 1 = 13, the same cone index as in the table although the cascades differ, so they do
  // not matter for a cone.
  EXPECT_EQ(LightForwardIndex(LIGHT_CONE, true, 0) / 4 - 1, 13);
}

TEST_F(LightsGather, EyeRectanglesKeepToTheirHalf) {
  LightDir(Vec(0, -1, 0)).add();
  LightPoint(1, Vec(3, 0, 10), White).add();
  LightPoint(0.1f, Vec(-8, 0, 10), White).add();
  ASSERT_EQ(Lights.elms(), 3);
  Rect r, whole;
  // Without stereo: the light's own rectangle.
  ASSERT_TRUE(LightClipEye(Lights[1], 0, r));
  ASSERT_TRUE(LightScreenRect(Lights[1], whole));
  EXPECT_EQ(r.min, whole.min);
  EXPECT_EQ(r.max, whole.max);
  D.stereo(true);
  // Measured again now that stereo is on, because the edges below are compared with the rectangle
  // of this state.
  ASSERT_TRUE(LightScreenRect(Lights[1], whole));
  // The full view: its border edges stay, each eye keeps its half.
  ASSERT_TRUE(LightClipEye(Lights[0], 0, r));
  EXPECT_EQ(r.min, D.viewRectScreen.min);
  EXPECT_EQ(r.max, Vec2(0, D.viewRectScreen.max.y));
  ASSERT_TRUE(LightClipEye(Lights[0], 1, r));
  EXPECT_EQ(r.min, Vec2(0, D.viewRectScreen.min.y));
  EXPECT_EQ(r.max, D.viewRectScreen.max);
  // A light right of the centre moves half the half width towards each eye's side; the left
  // eye keeps what reaches its half, the right one all of it.
  Flt w = D.w;
  // Makes sure that the light, moved by w / 2 to the left, still passes the centre line, so that
  // the left eye really has something to cut at x = 0.
  ASSERT_GT(whole.max.x - w / 2, 0);
  ASSERT_TRUE(LightClipEye(Lights[1], 1, r));
  EXPECT_FLOAT_EQ(r.min.x, whole.min.x + w / 2);
  EXPECT_FLOAT_EQ(r.max.y, whole.max.y);
  Bool left = LightClipEye(Lights[1], 0, r);
  // The left eye sees the light only if its moved left edge is below 0; otherwise the call returns
  // false.
  EXPECT_EQ(left, whole.min.x - w / 2 < 0);
  if (left) { EXPECT_EQ(r.max.x, 0); }
  // A light on the far left stays out of the right eye.
  Rect far;
  ASSERT_TRUE(LightScreenRect(Lights[2], far));
  ASSERT_LT(far.max.x + w / 2, 0);
  EXPECT_FALSE(LightClipEye(Lights[2], 1, r));
  D.stereo(false);
}

// A headset's lens offsets move each eye's inner edges by offset x half the half width; the
// screen's border edges stay.
TEST_F(LightsGather, EyeRectanglesFollowTheLensOffsets) {
  LightDir(Vec(0, -1, 0)).add();
  LightPoint(1, Vec(3, 0, 10), White).add();
  D.stereo(true);
  Rect plain[2], whole;
  // Taken before the offsets are set, as the base the moved edges are compared with.
  for (Int eye : {0, 1}) LightClipEye(Lights[1], eye, plain[eye]);
  ASSERT_TRUE(LightScreenRect(Lights[1], whole));
  ProjMatrixEyeOffset[0] = 0.2f;
  ProjMatrixEyeOffset[1] = -0.2f;
  Flt w = D.w;
  Rect r;
  ASSERT_TRUE(LightClipEye(Lights[1], 1, r));
  // The offset of -0.2 pulls the right eye's rectangle towards the centre, but its left edge must
  // not cross into the other half, hence the bound at 0.
  EXPECT_FLOAT_EQ(r.min.x, std::max(plain[1].min.x - 0.2f * w / 2, 0.0f));
  EXPECT_FLOAT_EQ(r.max.x, plain[1].max.x - 0.2f * w / 2);
  EXPECT_FLOAT_EQ(r.max.y, plain[1].max.y);
  Bool left = LightClipEye(Lights[1], 0, r);
  EXPECT_EQ(left, whole.min.x - w / 2 + 0.2f * w / 2 < 0);
  if (left) { EXPECT_FLOAT_EQ(r.min.x, whole.min.x - w / 2 + 0.2f * w / 2); }
  ASSERT_TRUE(LightClipEye(Lights[0], 0, r));
  // The full-view light keeps its outer edge although the left eye's offset is 0.2.
  EXPECT_EQ(r.min, D.viewRectScreen.min);
  // TearDown does not touch the offsets, so they are zeroed here for the tests that follow.
  ProjMatrixEyeOffset[0] = ProjMatrixEyeOffset[1] = 0;
  D.stereo(false);
}
