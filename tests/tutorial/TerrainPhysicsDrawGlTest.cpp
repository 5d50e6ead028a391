// The tutorial's physics shapes on screen (its key 1) on llvmpipe: two finished areas, seen from
// above after a frame as the tutorial draws them (Physics.drawDebug after the renderer), show
// white lines over their own ground and none over the origin's cell, where their geometry lies
// before it is placed; a ray from above the far area lands on that area's terrain.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "TerrainArea.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ScreenProjection.h"
#include "renderer/Sky.h"
#include "math/Vec2.h"
#include "physics/Physics.h"
#include "support/Heightmaps.h"
#include "support/PhysicsWorld.h"
#include "support/RendererGlDisplay.h"
#include "support/SavedView.h"

using namespace XN;

namespace {
void TpdNothing() {}

class TerrainPhysicsDrawGl : public XNTest::RendererGlDisplay {
 protected:
  static constexpr Int S = 128;
  TerrainPhysicsDrawGl() : RendererGlDisplay(S, S) {}
  void SetUp() override {
    RendererGlDisplay::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    physics_ = std::make_unique<XNTest::PhysicsWorld>();
    materials_ = std::make_unique<XNTest::AnyMaterials>();
    TerrainAreas.grass = MaterialPtr(u"grass");
    // From 400 above (0, 0, 64) straight down, z up the screen: x -210 .. 210 in view.
    view_ = XNTest::FrameView(S, S);
    const Vec2 fov(1.0f, 1.0f);
    D.setView(RectI({0, 0}, {S, S}), 1, 1000, &fov, FOV_Y);
    Camera cam;
    cam.setPosDir(Vec(0, 400, 64), Vec(0, -1, 0), Vec(0, 0, 1)).set();
    Renderer.clearColor = Color(0, 0, 0, 0);
    Sky.hide();
  }
  void TearDown() override {
    if (!IsSkipped()) {
      view_.reset();
      Sky.clear();
      TerrainAreas.grass = nullptr;
      materials_.reset();
      physics_.reset();
    }
    RendererGlDisplay::TearDown();
  }

  // A finished area of flat ground at height (in heightmap units: the mesh scales it by 64).
  static void Finish(TerrainArea &area, Flt height) {
    area.height_image.create(65, 65, 1, IMAGE_F32, IMAGE_MODE_MEMORY, 1);
    for (Int y = 0; y < 65; y++)
      for (Int x = 0; x < 65; x++) area.height_image.setPixelF(x, y, height);
    area.build();
    area.stitch(Heightmap(), Heightmap());
    area.finish();
    ASSERT_EQ(area.state, 3);
  }
  // White pixels within the screen rectangle of a cell's ground (at height 0), grown by grow
  // pixels on every side (shrunk when negative).
  static Int WhiteOver(const std::vector<Color> &pixels, const VecI2 &cell, Int grow) {
    Flt lo_x = 1e9f, hi_x = -1e9f, lo_y = 1e9f, hi_y = -1e9f;
    for (Int corner = 0; corner < 4; corner++) {
      Vec2 s;
      WorldToScreen(Vec(Flt(64 * (cell.x + (corner & 1))), 0, Flt(64 * (cell.y + (corner >> 1)))), s);
      const Flt px = (s.x + 1) / 2 * S, py = (1 - s.y) / 2 * S;  // screen units are clip units here
      lo_x = std::min(lo_x, px), hi_x = std::max(hi_x, px), lo_y = std::min(lo_y, py), hi_y = std::max(hi_y, py);
    }
    Int white = 0;
    for (Int y = std::max(Int(lo_y) - grow, 0); y <= std::min(Int(hi_y) + grow, S - 1); y++)
      for (Int x = std::max(Int(lo_x) - grow, 0); x <= std::min(Int(hi_x) + grow, S - 1); x++) {
        const Color &c = pixels[size_t(y) * S + x];
        white += c.r > 200 && c.g > 200 && c.b > 200;
      }
    return white;
  }

  std::unique_ptr<XNTest::PhysicsWorld> physics_;
  std::unique_ptr<XNTest::AnyMaterials> materials_;
  std::unique_ptr<XNTest::SavedView> view_;
};
}  // namespace

TEST_F(TerrainPhysicsDrawGl, EachAreasShapesAtItsOwnPlaceAndARayHitsTheFarArea) {
  TerrainArea near_area(VecI2(2, 0)), far_area(VecI2(-3, 1));
  Finish(near_area, 0.05f);
  Finish(far_area, -0.1f);
  if (HasFatalFailure()) return;

  Renderer(TpdNothing);
  EXPECT_EQ(WhiteOver(mainPixels(), VecI2(0, 0), 1), 0);  // nothing drawn yet
  Physics.drawDebug();
  const std::vector<Color> pixels = mainPixels();
  ASSERT_EQ(pixels.size(), size_t(S) * S);
  // An area's outline and diagonal cross about 19 pixels each way.
  EXPECT_GT(WhiteOver(pixels, near_area.cell, 1), 40);
  EXPECT_GT(WhiteOver(pixels, far_area.cell, 1), 40);
  // The origin's cell and the cells between hold none (their borders with the areas' cells left out).
  EXPECT_EQ(WhiteOver(pixels, VecI2(0, 0), -2), 0);
  EXPECT_EQ(WhiteOver(pixels, VecI2(-1, 1), -2), 0);

  // Straight down onto the far area's middle: its actor, at its ground (-0.1 x 64).
  Backend::RayHit hit;
  ASSERT_TRUE(XNTest::PhysicsWorld::Scene().raycast(Vec(-160, 1000, 96), Vec(0, -1, 0), 2000, 1, hit));
  EXPECT_EQ(hit.actor, far_area.actor.actor);
  EXPECT_NEAR(hit.pos.y, -6.4f, 1e-3f);
  ASSERT_TRUE(XNTest::PhysicsWorld::Scene().raycast(Vec(150, 1000, 20), Vec(0, -1, 0), 2000, 1, hit));
  EXPECT_EQ(hit.actor, near_area.actor.actor);
  EXPECT_NEAR(hit.pos.y, 3.2f, 1e-3f);
  EXPECT_FALSE(XNTest::PhysicsWorld::Scene().raycast(Vec(32, 1000, 32), Vec(0, -1, 0), 2000, 1, hit));  // no area at the origin
}
