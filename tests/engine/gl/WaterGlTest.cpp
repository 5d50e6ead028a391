// The water plane in whole renderer frames on llvmpipe at 128 x 128: a camera 2 units above the
// plane looks level along +z (the horizon on the middle rows) at a white wall standing in the water.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "geometry/Rect.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/VtxInd.h"
#include "math/Color.h"
#include "renderer/Light.h"
#include "renderer/Water.h"
#include "shader/MainShader.h"
#include "support/SavedView.h"
#include "support/RendererGlDisplay.h"

using namespace XN;

namespace {
// A white wall 2 units wide from 1 to 3 units above the water, 10 units ahead.
void WgWall() {
  if (Renderer.modeGet() != RM_SOLID) return;
  VtxInd::shader(MainShader.draw3DCol);
  VtxInd::quad3DColor(Color(255, 255, 255, 255), Vec(-1, 3, 10), Vec(1, 3, 10), Vec(1, 1, 10), Vec(-1, 1, 10));
  VtxInd::end();
}

// The same wall with a red top half (2 to 3 above the water) and a green foot (1 to 2).
void WgTwoColourWall() {
  if (Renderer.modeGet() != RM_SOLID) return;
  VtxInd::shader(MainShader.draw3DCol);
  VtxInd::quad3DColor(Color(255, 0, 0, 255), Vec(-1, 3, 10), Vec(1, 3, 10), Vec(1, 2, 10), Vec(-1, 2, 10));
  VtxInd::quad3DColor(Color(0, 255, 0, 255), Vec(-1, 2, 10), Vec(1, 2, 10), Vec(1, 1, 10), Vec(-1, 1, 10));
  VtxInd::end();
}

// The wall lit from above by a directional light of colour WgLight.
Vec WgLight(0, 0, 0);
void WgLitWall() {
  if (Renderer.modeGet() == RM_PREPARE && WgLight.x > 0) LightDir(Vec(0, -1, 0), WgLight).add(false);
  WgWall();
}

class WaterGl : public XNTest::RendererGlDisplay {
 protected:
  static constexpr Int S = 128;
  WaterGl() : RendererGlDisplay(S, S) {}
  void SetUp() override {
    RendererGlDisplay::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    view_ = XNTest::FrameView(S, S);
    const Vec2 fov(1.0f, 1.0f);
    D.setView(RectI({0, 0}, {S, S}), 0.1f, 50, &fov, FOV_Y);
    Camera cam;
    cam.setFromAt(Vec(0, 2, 0), Vec(0, 2, 1)).set();
    Renderer.clearColor = Color(255, 0, 255, 0);
    Renderer.type(RT_DEFERRED);
    Water.draw = true;
    Water.reflect = 1;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      Water.draw = false;
      Water.reflection = true;
      Water.drawDirect = true;
      Renderer.showBuffer = SHOW_NONE;
      Water.plane = Plane{Vec(0, 0, 0), Vec(0, 1, 0)};
      Water.reset();
      view_.reset();
      Renderer.type(RT_DEFERRED);
      Renderer.clearColor = Color(0, 0, 0, 0);
    }
    RendererGlDisplay::TearDown();
  }
  static Color At(const std::vector<Color> &pixels, Int x, Int y) { return pixels[size_t(y) * S + x]; }
  static Int Sum(const Color &c) { return c.r + c.g + c.b; }
  std::unique_ptr<XNTest::SavedView> view_;
};

// The plane below the horizon: water everywhere there (nothing of the clear colour), bluish,
// brighter towards the horizon where it reflects more, and gone when the plane is not drawn; the
// wall's foot, nearer than the water behind it, stays the wall. In every pipeline: in deferred
// frames the sky fades over the scene by the linear depth, which must hold the water's depth.
TEST_F(WaterGl, PlaneShowsTheWaterBelowTheHorizon) {
  for (RENDER_PATH type : {RT_SIMPLE, RT_FORWARD, RT_DEFERRED}) {
    Renderer.type(type);
    Water.draw = true;
    Renderer(WgWall);
    std::vector<Color> pixels = mainPixels();
    ASSERT_EQ(pixels.size(), size_t(S) * S);
    Color wall = At(pixels, S / 2, S / 2 - 6);
    EXPECT_GT(Sum(wall), 3 * 90) << type;  // above the horizon
    EXPECT_EQ(Sum(At(pixels, S / 2, S / 2 + 9)), Sum(wall)) << type;  // below it, before the water
    for (Int y = S / 2 + 12; y < S; y += 8)
      for (Int x : {2, S / 4, S - 3}) {
        Color c = At(pixels, x, y);
        EXPECT_FALSE(c.r == 255 && c.g == 0 && c.b == 255) << type << " " << x << " " << y;
        EXPECT_GT(c.b, c.r) << type << " " << x << " " << y;
      }
    EXPECT_LT(Sum(At(pixels, 2, S - 3)) + 60, Sum(At(pixels, 2, S / 2 + 12))) << type;

    Water.draw = false;
    Renderer(WgWall);
    EXPECT_NE(Sum(At(mainPixels(), 2, S - 3)), Sum(At(pixels, 2, S - 3))) << type;
  }
}

// The renderer's reflection in the water: the wall mirrored in the plane appears below the
// horizon, upside down (its green foot on rows 99 to 111, nearer the horizon, its red top on rows
// 111 to 123), where the plane's view of the sky is otherwise; none without reflections. The
// water mirrors at every angle here (Fresnel exponent 0).
TEST_F(WaterGl, ReflectionMirrorsTheWallBelowTheHorizon) {
  Water.fresnelPow = 0;
  for (RENDER_PATH type : {RT_SIMPLE, RT_DEFERRED}) {
    Renderer.type(type);
    Water.reflection = true;
    Renderer(WgTwoColourWall);
    std::vector<Color> pixels = mainPixels();
    Color foot = At(pixels, S / 2, 104), top = At(pixels, S / 2, 117);
    EXPECT_GT(foot.g, foot.r + 60) << type;
    EXPECT_GT(foot.g, foot.b + 60) << type;
    EXPECT_GT(top.r, top.g + 60) << type;
    EXPECT_GT(top.r, top.b + 60) << type;
    for (Color sky : {At(pixels, S / 2, 90), At(pixels, 20, 104), At(pixels, 20, 117)}) {
      EXPECT_GT(sky.b, sky.r + 30) << type;
      EXPECT_GT(sky.b, sky.g + 30) << type;
    }

    Water.reflection = false;
    Renderer(WgTwoColourWall);
    pixels = mainPixels();
    EXPECT_LT(At(pixels, S / 2, 104).g, At(pixels, S / 2, 104).b) << type;
    EXPECT_LT(At(pixels, S / 2, 117).r, At(pixels, S / 2, 117).b) << type;
  }
}

// Without waves the plane is drawn as two triangles instead of the grid, in the direct and the
// separate-targets drawing, with the camera level and tilted down: every pixel the grid's water
// covers the flat plane covers too, with the same colour within rounding (but for the row at the
// horizon, where the grid's last cells end); the flat plane also fills the water's top row and
// the screen's side columns, where the grid's outermost cells collapse and the sky showed.
TEST_F(WaterGl, FlatPlaneDrawsTheSamePictureAsTheGrid) {
  EXPECT_EQ(Water.flat.triCount, 2);
  ASSERT_GT(Water.grid.triCount, 2);
  ASSERT_FALSE(Water.waves());
  auto differ = [](const Color &a, const Color &b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); };
  for (Bool direct : {true, false})
    for (Flt look_down : {0.0f, 0.4f}) {
      Water.drawDirect = direct;
      Camera cam;
      cam.setFromAt(Vec(0, 2, 0), Vec(0.3f, 2 - look_down, 1)).set();
      Water.draw = false;
      Renderer(WgTwoColourWall);
      std::vector<Color> none = mainPixels();
      Water.draw = true;
      Renderer(WgTwoColourWall);
      std::vector<Color> flat = mainPixels();
      Water.flat.create(Water.grid);
      Renderer(WgTwoColourWall);
      std::vector<Color> grid = mainPixels();
      Water.create();
      Int flat_water = 0, grid_only = 0, both_differ = 0, largest = 0;
      for (size_t i = 0; i < flat.size(); i++) {
        Bool in_flat = differ(flat[i], none[i]) > 2, in_grid = differ(grid[i], none[i]) > 2;
        flat_water += in_flat;
        grid_only += in_grid && !in_flat;
        if (in_flat && in_grid && differ(flat[i], grid[i]) > 2) both_differ++, largest = std::max(largest, differ(flat[i], grid[i]));
      }
      EXPECT_GT(flat_water, S * S / 4) << direct << " " << look_down;
      EXPECT_EQ(grid_only, 0) << direct << " " << look_down;
      EXPECT_LE(both_differ, S) << direct << " " << look_down;
      EXPECT_LE(largest, 8) << direct << " " << look_down;
    }
}

// A camera deep under the plane: the scene takes the water's underwater colour, from colorUnder0
// (red here) near towards colorUnder1 (blue) with the depth: the background far away is blue, the
// wall 10 units ahead keeps some of itself and is redder. Alike drawn refracting into a new buffer
// (refractUnder 0.01) or blended over the scene (0); none with the camera above the water.
TEST_F(WaterGl, CameraUnderThePlaneSeesTheUnderwaterColour) {
  Water.colorUnder0 = Vec(1, 0, 0);
  Water.colorUnder1 = Vec(0, 0, 1);
  Water.densityUnder = 0.1f;
  Water.densityUnderAdd = 0;
  for (RENDER_PATH type : {RT_FORWARD, RT_DEFERRED}) {
    Renderer.type(type);
    Water.plane = Plane{Vec(0, 100, 0), Vec(0, 1, 0)};
    std::vector<Color> drawn[2];
    for (Flt refract : {0.01f, 0.0f}) {
      Water.refractUnder = refract;
      Renderer(WgWall);
      drawn[refract > 0] = mainPixels();
    }
    for (const std::vector<Color> &pixels : drawn) {
      Color far = At(pixels, 2, 10), wall = At(pixels, S / 2, S / 2 - 6);
      EXPECT_GT(far.b, 240) << type;
      EXPECT_LT(far.r + far.g, 12) << type;
      EXPECT_GT(wall.r, far.r + 60) << type;
      EXPECT_LT(wall.b + 30, far.b) << type;
    }
    for (Int y = 4; y < S; y += 20)
      for (Int x : {4, S / 2 - 2, S - 5})
        EXPECT_NEAR(Sum(At(drawn[0], x, y)), Sum(At(drawn[1], x, y)), 12) << type << " " << x << " " << y;

    Water.plane = Plane{Vec(0, 0, 0), Vec(0, 1, 0)};
    Renderer(WgWall);
    Color sky = At(mainPixels(), 2, 10);
    EXPECT_GT(sky.r + sky.g, 120) << type;
  }
}

// drawDirect off in deferred frames: the water goes into its own targets before the lights, the
// lights add into its light buffer where the stencil marks water, and the apply after the lights
// puts it onto the scene: water below the horizon (not the sky's colour, brighter towards the
// horizon), lit by the light (brighter with it), and the water's colour and light buffers shown
// by showBuffer. The frame's linear depth holds the water afterwards (the sky does not cover it).
TEST_F(WaterGl, SeparateTargetsApplyTheWaterAfterTheLights) {
  Water.drawDirect = false;
  std::vector<Color> lit[2];
  for (Flt light : {0.0f, 0.6f}) {
    WgLight = Vec(light, light, light);
    Renderer(WgLitWall);
    lit[light > 0] = mainPixels();
  }
  WgLight = Vec(0, 0, 0);
  for (Int y = S / 2 + 12; y < S; y += 8)
    for (Int x : {2, S / 4, S - 3}) {
      Color dark = At(lit[0], x, y), bright = At(lit[1], x, y);
      EXPECT_GT(dark.b, dark.r) << x << " " << y;
      EXPECT_GT(Sum(bright), Sum(dark) + 30) << x << " " << y;
    }
  EXPECT_LT(Sum(At(lit[0], 2, S - 3)) + 60, Sum(At(lit[0], 2, S / 2 + 12)));
  Water.draw = false;
  Renderer(WgLitWall);
  EXPECT_GT(std::abs(Sum(At(mainPixels(), 2, S - 3)) - Sum(At(lit[0], 2, S - 3))), 30);
  Water.draw = true;

  // The buffers: the water's unlit colour where it is, nothing above the horizon; its light the
  // ambient colour plus the light.
  Renderer.showBuffer = SHOW_WATER_COLOR;
  Renderer(WgLitWall);
  std::vector<Color> colour = mainPixels();
  Renderer.showBuffer = SHOW_WATER_LIGHT;
  WgLight = Vec(0.3f, 0.3f, 0.3f);
  Renderer(WgLitWall);
  std::vector<Color> light = mainPixels();
  Renderer.showBuffer = SHOW_NONE;
  WgLight = Vec(0, 0, 0);
  EXPECT_EQ(Sum(At(colour, 2, 10)), 0);
  Color water = At(colour, 2, S - 10);
  EXPECT_NEAR(water.r, 0.42f * 255, 3);
  EXPECT_NEAR(water.b, 0.58f * 255, 3);
  Vec amb = D.ambColor();
  EXPECT_NEAR(At(light, 2, S - 10).g, (amb.y + 0.3f) * 255, 4);
  EXPECT_NEAR(At(light, 2, 10).g, amb.y * 255, 2);  // only water pixels get the light
  Water.drawDirect = true;
}
}  // namespace
