// Textured terrain in whole frames on llvmpipe at 96 x 96: two flat neighbouring heightmap
// areas side by side, built as the tutorial builds its areas (unit square scaled to the area's
// side, texture coordinates from the ground position), with one material whose image is a red
// column beside a blue one, repeated four times across each area. Seen from above in each
// pipeline, every repeat shows red at a quarter of its width and blue at three quarters, right
// up to the border from both sides: the solid stage samples the images repeating, not clamped
// to their edge (which paints everything past an area's first repeat in the edge column).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/Heightmap.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ScreenProjection.h"
#include "renderer/Sky.h"
#include "image/Image.h"
#include "mesh/Material.h"
#include "mesh/Mesh.h"
#include "shader/ShaderSets.h"
#include "support/RendererGlDisplay.h"
#include "support/SavedView.h"

using namespace XN;

namespace {
constexpr Int TerrainTexArea = 16;     // side of an area in world units
constexpr Int TerrainTexRepeats = 4;   // repeats of the image across an area
constexpr Flt TerrainTexPeriod = Flt(TerrainTexArea) / TerrainTexRepeats;

struct TerrainTexScene {
  const Mesh *mesh = nullptr;
  Matrix left, right;  // the areas at x -16..0 and 0..16, z -8..8
};
TerrainTexScene TerrainTexNow;

void TerrainTexDraw() {
  if (Renderer.modeGet() != RM_PREPARE) return;
  TerrainTexNow.mesh->draw(TerrainTexNow.left);
  TerrainTexNow.mesh->draw(TerrainTexNow.right);
}

class TerrainTexturesGl : public XNTest::RendererGlDisplay {
 protected:
  static constexpr Int S = 96;
  TerrainTexturesGl() : RendererGlDisplay(S, S) {}
  void SetUp() override {
    RendererGlDisplay::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    view_ = XNTest::FrameView(S, S);
    const Vec2 fov(1.2f, 1.2f);
    D.setView(RectI({0, 0}, {S, S}), 0.1f, 100, &fov, FOV_Y);
    Camera cam;
    cam.setFromAt(Vec(0, 30, -0.01f), Vec(0, 0, 0)).set();
    D.ambColor(Vec(1, 1, 1));
    Sky.hide();
    // Column 0 red, column 1 blue; one mip level, so only the repeat decides what is seen.
    ASSERT_TRUE(image_.createTry(2, 2, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1));
    ASSERT_TRUE(image_.lock(LOCK_WRITE));
    for (Int y = 0; y < 2; y++) {
      image_.setColor(0, y, Color(255, 0, 0, 255));
      image_.setColor(1, y, Color(0, 0, 255, 255));
    }
    image_.unlock();
    material_.color_map = &image_;
    material_.cull = false;
    material_.validate();
    // A flat area: the heightmap's unit square, texture scale = repeats per area, scaled up.
    field_.create(17, 0, MaterialPtr(&material_), false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    field_.build(mesh_, 0, TerrainTexRepeats, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false, nullptr);
    ASSERT_GT(mesh_.partCount(), 0);
    mesh_.scaleMove(Vec(TerrainTexArea, TerrainTexArea, TerrainTexArea), Vec(0, 0, 0));
    mesh_.setBox();
    TerrainTexNow.mesh = &mesh_;
    TerrainTexNow.left = Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(-TerrainTexArea, 0, -TerrainTexArea / 2));
    TerrainTexNow.right = Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, -TerrainTexArea / 2));
  }
  void TearDown() override {
    if (!IsSkipped()) {
      TerrainTexNow = TerrainTexScene();
      mesh_.del();
      field_.del();
      material_.del();
      image_.del();
      ForwardShaders.del();
      view_.reset();
      Sky.clear();
      Renderer.type(RT_DEFERRED);
      D.ambColor(Vec(0.4f, 0.4f, 0.4f));
    }
    RendererGlDisplay::TearDown();
  }

  Image image_;
  Material material_;
  Heightmap field_;
  Mesh mesh_;
  std::unique_ptr<XNTest::SavedView> view_;
};

TEST_F(TerrainTexturesGl, ImagesRepeatAcrossBothAreasUpToTheirBorder) {
  for (RENDER_PATH type : {RT_DEFERRED, RT_FORWARD, RT_SIMPLE}) {
    Renderer.type(type);
    mesh_.setShader();  // the techniques of the pipeline
    Renderer(TerrainTexDraw);
    ASSERT_EQ(Renderer.typeUsed(), type);
    const std::vector<Color> pixels = mainPixels();
    ASSERT_EQ(pixels.size(), size_t(S) * S);
    // Along z = 0, at a quarter and three quarters of every repeat of both areas.
    Int checked = 0;
    for (Int k = 0; k < 2 * TerrainTexRepeats; k++)
      for (const Bool blue : {false, true}) {
        const Flt x = -TerrainTexArea + (k + (blue ? 0.75f : 0.25f)) * TerrainTexPeriod;
        Vec2 screen;
        ASSERT_TRUE(WorldToScreen(Vec(x, 0, 0), screen));
        const Vec2 pixel = D.screenToPixel(screen);
        const Color &c = pixels[size_t(Int(pixel.y)) * S + Int(pixel.x)];
        EXPECT_GT(blue ? c.b : c.r, 3 * (blue ? c.r : c.b) + 40)
            << "type " << type << ", world x " << x << ": (" << Int(c.r) << ", " << Int(c.g) << ", " << Int(c.b) << ")";
        checked++;
      }
    EXPECT_EQ(checked, 4 * TerrainTexRepeats);
  }
}
}  // namespace
