// The global world drawn by the renderer's frame on llvmpipe at 320 x 240. A 5 x 5 world whose
// areas each hold a flat ground mesh over their cell: the cells of one colour of a checkerboard
// active and the others loaded but inactive; and the generated world folder of the world tests
// (its ground meshes in the area files) streamed in mode 0. Every pixel whose view ray meets the
// ground inside an active cell shows the ground; every other pixel keeps the clear colour
// (pixels whose corners fall in different cells are left out).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/file/FileTestSupport.h"
#include "file/ChunkWriter.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ScreenProjection.h"
#include "mesh/Material.h"
#include "mesh/Mesh.h"
#include "renderer/Sky.h"
#include "shader/ShaderSets.h"
#include "support/PhysicsWorld.h"
#include "support/RendererGlDisplay.h"
#include "support/SavedView.h"
#include "support/WorldFolder.h"
#include "world/World.h"

using namespace XN;

namespace {
constexpr Int WorldGlW = 320, WorldGlH = 240;

Bool WorldGlActive(Int x, Int y) { return ((x + y) & 1) == 0; }

void WorldGlNothing() {}

class WorldGl : public XNTest::RendererGlDisplay {
 protected:
  WorldGl() : RendererGlDisplay(WorldGlW, WorldGlH) {}
  void SetUp() override {
    RendererGlDisplay::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    view_ = XNTest::FrameView(WorldGlW, WorldGlH);
    const Vec2 fov(1.0f, 1.0f);
    D.setView(RectI({0, 0}, {WorldGlW, WorldGlH}), 0.5f, 400, &fov, FOV_Y);
    Camera cam;
    cam.setFromAt(Vec(80, 120, -40), Vec(80, 0, 70)).set();
    Sky.hide();  // the clear colour (black) where nothing is drawn
    clear_before_ = Renderer.clearColor;
    Renderer.clearColor = Color(0, 0, 0, 0);
    D.ambColor(Vec(0.5f, 0.5f, 0.5f));
    material_.color = Vec4(0.9f, 0.7f, 0.5f, 1);
    material_.validate();
  }

  // The checkerboard world: 25 areas of 32 units, each file a flat height image, each area given
  // its ground mesh once loaded; mode 2.
  void makeCheckerboard() {
    const Str name = XNTest::Name(folder_.path + "/World");
    ASSERT_TRUE(CreateWorld(name, WorldSettings()));
    Memc<AreaState> states;
    for (Int y = 0; y < 5; y++)
      for (Int x = 0; x < 5; x++) {
        File f;
        ASSERT_TRUE(f.write(name + "/Area/" + x + ", " + y));
        {
          ChunkWriter w(f);
          XNTest::WorldAreaHeightmap(w, 0);
          w.end();
        }
        ASSERT_TRUE(f.flushOK());
        states.add(AreaState{VecI2(x, y), WorldGlActive(x, y) ? 3 : 2});
      }
    World.mode(2);
    ASSERT_TRUE(World.loadTry(name));
    World.areaSetState(states, false);
    for (Int y = 0; y < 5; y++)
      for (Int x = 0; x < 5; x++) {
        Game::Area *a = World.area(VecI2(x, y));
        ASSERT_TRUE(a && a->data);
        XNTest::WorldGroundMesh(a->data->mesh, VecI2(x, y), 32, MaterialPtr(&material_));
      }
  }
  void TearDown() override {
    if (!IsSkipped()) {
      World.del(false);
      World.mode(0);
      material_.del();
      view_.reset();
      Sky.clear();
      Renderer.clearColor = clear_before_;
      D.ambColor(Vec(0.4f, 0.4f, 0.4f));
      Renderer.type(RT_DEFERRED);
      // The sets point into the shader files the display's end deletes: both go.
      ForwardShaders.del();
      BlendLightShaders.del();
    }
    RendererGlDisplay::TearDown();
  }

  // Draws a frame in the deferred and the forward pipeline and checks every pixel: ground where
  // shown(cell) holds for the cell its view ray meets (brighter than 60 in sum, and red above
  // blue when red_ground), the clear colour elsewhere; both in more than 5,000 pixels.
  template <typename Shown> void expectGround(Shown shown_at, Bool red_ground) {
    for (RENDER_PATH type : {RT_DEFERRED, RT_FORWARD}) {
      SCOPED_TRACE(type == RT_DEFERRED ? "deferred" : "forward");
      Renderer.type(type);
      Renderer(WorldGlNothing);
      const std::vector<Color> pixels = mainPixels();
      ASSERT_EQ(pixels.size(), size_t(WorldGlW) * WorldGlH);
      Int ground = 0, clear = 0, wrong = 0;
      for (Int y = 0; y < WorldGlH; y++)
        for (Int x = 0; x < WorldGlW; x++) {
          // The cell under all four corners of the pixel, or none.
          VecI2 cell, other;
          Bool hits = GroundCell(Vec2(Flt(x), Flt(y)), cell), mixed = false;
          for (const Vec2 &c : {Vec2(x + 1.f, Flt(y)), Vec2(Flt(x), y + 1.f), Vec2(x + 1.f, y + 1.f)}) {
            const Bool h = GroundCell(c, other);
            mixed |= h != hits || (h && (other.x != cell.x || other.y != cell.y));
          }
          if (mixed) continue;
          const Bool shown = hits && shown_at(cell);
          const Color &p = pixels[size_t(y) * WorldGlW + x];
          const Int sum = p.r + p.g + p.b;
          const Bool is_ground = sum > 60 && (!red_ground || p.r > p.b), is_clear = sum <= 3;
          if (shown ? is_ground : is_clear) {
            (shown ? ground : clear)++;
          } else if (wrong++ < 5) {
            ADD_FAILURE() << "pixel " << x << "," << y << " (" << Int(p.r) << "," << Int(p.g) << "," << Int(p.b) << ") cell " << cell.x << ","
                          << cell.y << (shown ? " should show ground" : " should be clear");
          }
        }
      EXPECT_EQ(wrong, 0);
      EXPECT_GT(ground, 5000);
      EXPECT_GT(clear, 5000);
    }
  }

  // The cell where the view ray through pixel point p meets the ground; false when it does not.
  static Bool GroundCell(const Vec2 &p, VecI2 &cell) {
    Vec pos, dir;
    ScreenToPosDir(D.pixelToScreen(p), pos, dir);
    if (dir.y > -1e-3f) return false;
    const Vec hit = pos + dir * (-pos.y / dir.y);
    cell = VecI2(Int(std::floor(hit.x / 32)), Int(std::floor(hit.z / 32)));
    return true;
  }

  XNTest::TempFolder folder_;
  XNTest::PhysicsWorld physics_;
  Material material_;
  Color clear_before_;
  std::unique_ptr<XNTest::SavedView> view_;
};
}  // namespace

TEST_F(WorldGl, ActiveAreasShowTheirGroundWhereTheyProject) {
  makeCheckerboard();
  if (HasFatalFailure()) return;
  expectGround([](const VecI2 &c) { return c.x >= 0 && c.x < 5 && c.y >= 0 && c.y < 5 && WorldGlActive(c.x, c.y); }, true);
}

// The generated folder read from disk in mode 0 with the viewer in cell (0, 0): its 25 areas
// (cells -2 to 2) active and drawn with their files' meshes.
TEST_F(WorldGl, TheGeneratedWorldShowsItsGroundWhereItsAreasProject) {
  ASSERT_TRUE(XNTest::WriteWorldFolder(folder_.path + "/World", 2, nullptr, true));
  Camera cam;
  cam.setFromAt(Vec(16, 200, -150), Vec(16, 0, 40)).set();
  ASSERT_TRUE(World.loadTry(XNTest::Name(folder_.path + "/World")));
  World.update(Vec2(16, 16));
  Int with_data = 0;
  for (Int i = 0; i < World.activeAreas(); i++) with_data += World.activeArea(i)->data != nullptr;
  ASSERT_EQ(with_data, 25);  // the cells around them are active too, without data
  expectGround([](const VecI2 &c) { return c.x >= -2 && c.x <= 2 && c.y >= -2 && c.y <= 2; }, false);
}
