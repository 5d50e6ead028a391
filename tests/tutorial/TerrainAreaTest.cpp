// Terrain areas: heights from the height image (pre-filled images used as they are, clamped to
// +-40; a missing "Test1" gives flat 0, never stale memory), the state rules of every
// operation, exact border copies by stitch, when the border copies alone leave the mesh stale
// and finish builds it, the physics part and static Bullet actor of a finished area (a ball
// comes to rest on it), drawing at the area's corner in the prepare pass only, and finish in the
// halves the world's workers and main thread run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <thread>
#include <vector>

#include "NoiseConstant.h"
#include "TerrainArea.h"
#include "engine/file/FileTestSupport.h"
#include "geometry/Ball.h"
#include "geometry/Box.h"
#include "graphics/Renderer.h"
#include "mesh/DrawLists.h"
#include "mesh/MeshBase.h"
#include "support/BitChecksum.h"
#include "support/HeightmapMeshes.h"
#include "support/Heightmaps.h"
#include "support/MemoryDisplay.h"
#include "support/PhysicsWorld.h"
#include "support/TestPaths.h"
#include "support/TutorialNoiseScope.h"

using namespace XN;

namespace {
class TerrainAreaTest : public XNTest::MemoryDisplay {
 protected:
  void SetUp() override {
    XNTest::MemoryDisplay::SetUp();
    TerrainAreas.grass = MaterialPtr(u"grass");
  }
  void TearDown() override {
    TerrainAreas.grass = nullptr;
    DrawListsClear();
    static_cast<RendererDraw &>(Renderer) = RendererDraw();
    Renderer.mode = RM_NONE;
    XNTest::MemoryDisplay::TearDown();
  }
  // The area's height image made 65 x 65 and filled with value.
  static void Prefill(TerrainArea &area, Flt value) {
    area.height_image.create(65, 65, 1, IMAGE_F32, IMAGE_MODE_MEMORY, 1);
    for (Int y = 0; y < 65; y++)
      for (Int x = 0; x < 65; x++) area.height_image.setPixelF(x, y, value);
  }
  static void ExpectHeights(const TerrainArea &area, Flt value) {
    ASSERT_EQ(area.heightmap.resolution(), 65);
    for (Int y = 0; y < 65; y++)
      for (Int x = 0; x < 65; x++) ASSERT_NEAR(area.heightmap.height(x, y), value, 1e-5f) << x << ", " << y;
  }

  XNTest::AnyMaterials materials;
  XNTest::TutorialNoiseScope noise;
  XNTest::PhysicsWorld physics;
};
}  // namespace

TEST_F(TerrainAreaTest, BuildTakesThePrefilledImageClampedAndFlatZeroWithoutTest1) {
  struct Case {
    Flt noise, height;
  } cases[] = {{57.3f, 40}, {-41, -40}, {12.5f, 12.5f}};
  for (const Case &c : cases) {
    TerrainArea area(VecI2(3, -1));
    Prefill(area, c.noise);
    area.build();
    EXPECT_EQ(area.state, 1);
    ExpectHeights(area, c.height);
    EXPECT_EQ(area.mesh.partCount(), 0);  // stitch builds the mesh
    EXPECT_EQ(area.height_image.pixelF(10, 10), c.noise);  // kept as it was
  }

  // No "Test1": the new image starts zeroed, so the terrain is flat at 0.
  TerrainArea flat(VecI2(0, 0));
  flat.build();
  ASSERT_EQ(flat.height_image.size().x, 65);
  ASSERT_EQ(flat.height_image.size().y, 65);
  EXPECT_EQ(flat.height_image.type(), IMAGE_F32);
  ExpectHeights(flat, 0);
}

TEST_F(TerrainAreaTest, BuildGeneratesFromTest1) {
  XNTest::PutModule(NoiseModuleMap, "Test1", new noise::ConstantModule);
  NoiseHeightGradient = XNTest::GradientOf({{-1, Color(255, 0, 0, 255)}, {1, Color(255, 0, 0, 255)}});
  TerrainArea area(VecI2(-1, 2));
  area.build();
  EXPECT_FLOAT_EQ(area.height_image.pixelF(0, 0), 0.295f);
  for (Int y = 0; y < 65; y += 8)
    for (Int x = 0; x < 65; x += 8) EXPECT_NEAR(area.heightmap.height(x, y), 0.295f, 1e-5f);
}

TEST_F(TerrainAreaTest, StateRules) {
  TerrainArea area(VecI2(0, 0));
  Prefill(area, 5);
  area.unload();  // state 0: nothing, the image stays
  EXPECT_EQ(area.height_image.pixelF(0, 0), 5.0f);
  area.finish();  // state 0: nothing
  EXPECT_EQ(area.state, 0);
  EXPECT_EQ(area.phys.type, PHYS_NONE);

  area.build();
  area.heightmap.height(7, 7, -3);
  area.build();  // state 1: nothing
  EXPECT_EQ(area.heightmap.height(7, 7), -3.0f);

  area.stitch(Heightmap(), Heightmap());
  ASSERT_GT(area.mesh.partCount(), 0);
  EXPECT_EQ(area.mesh.parts[0].base.vertexCount, 0);  // CPU geometry dropped
  EXPECT_GT(area.mesh.parts[0].render.vtxs(), 0);
  EXPECT_GT(area.mesh.box.max.x, 60.0f);  // scaled to the area

  // An area that is not finished drops its physics.
  area.phys.create(Shape(Box(Vec(-1, -1, -1), Vec(1, 1, 1))));
  area.actor.create(Box(Vec(-1, -1, -1), Vec(1, 1, 1)), 0);
  area.releasePhysics();
  EXPECT_EQ(area.phys.type, PHYS_NONE);
  EXPECT_EQ(area.actor.actor, nullptr);
  EXPECT_EQ(Physics.actors(), 0);

  area.finish();
  EXPECT_EQ(area.state, 3);
  ASSERT_EQ(area.phys.type, PHYS_MESH);
  Box box;
  ASSERT_TRUE(area.phys.getBox(box));  // the mesh relative to the area's corner
  EXPECT_LE(box.max.x, 64.0f);
  EXPECT_GT(box.max.z, 60.0f);
  ASSERT_NE(area.actor.actor, nullptr);
  EXPECT_EQ(area.actor.dynamic, nullptr);  // static
  EXPECT_EQ(area.actor.meshes.elms(), 1);
  EXPECT_EQ(Physics.actors(), 1);
  const Backend::RigidActor *made = area.actor.actor;
  area.finish();  // state 3: nothing
  area.build();
  area.releasePhysics();  // a finished area keeps its physics
  EXPECT_EQ(area.actor.actor, made);
  EXPECT_EQ(area.phys.type, PHYS_MESH);
  EXPECT_EQ(area.heightmap.height(7, 7), -3.0f);

  area.buildMesh();  // drops the actor first
  EXPECT_EQ(area.actor.actor, nullptr);
  EXPECT_EQ(Physics.actors(), 0);

  area.unload();
  EXPECT_EQ(area.state, 0);
  EXPECT_FALSE(area.heightmap.is());
  EXPECT_EQ(area.mesh.partCount(), 0);
  EXPECT_EQ(area.phys.type, PHYS_NONE);
  EXPECT_EQ(area.height_image.type(), IMAGE_NONE);

  // Built again from scratch: a new image, flat without "Test1".
  area.build();
  EXPECT_EQ(area.state, 1);
  ExpectHeights(area, 0);
}

TEST_F(TerrainAreaTest, StitchCopiesTheNeighboursBordersExactly) {
  TerrainArea area(VecI2(0, 0)), right(VecI2(1, 0)), below(VecI2(0, -1));
  Prefill(area, 1);
  area.build();
  for (TerrainArea *a : {&right, &below}) {
    Prefill(*a, 0);
    a->build();
    for (Int y = 0; y < 65; y++)
      for (Int x = 0; x < 65; x++) a->heightmap.height(x, y, Flt(x) * 0.37f - Flt(y) * 0.11f + (a == &right ? 3 : 7));
  }
  area.stitch(right.heightmap, below.heightmap);
  // The corner (64, 0) is both: the lower neighbour's row is copied last.
  for (Int n = 0; n < 65; n++) {
    if (n > 0) {
      EXPECT_EQ(area.heightmap.height(64, n), right.heightmap.height(0, n)) << n;
    }
    EXPECT_EQ(area.heightmap.height(n, 0), below.heightmap.height(n, 64)) << n;
  }
  EXPECT_EQ(area.heightmap.height(32, 32), 1.0f);
  EXPECT_GT(area.mesh.partCount(), 0);

  // Neighbours without heights leave the borders; an area that is not built is not stitched.
  TerrainArea lone(VecI2(5, 5));
  Prefill(lone, 2);
  lone.build();
  lone.stitch(Heightmap(), Heightmap());
  EXPECT_EQ(lone.heightmap.height(64, 10), 2.0f);
  TerrainArea empty(VecI2(6, 5));
  empty.stitch(right.heightmap, below.heightmap);
  EXPECT_FALSE(empty.heightmap.is());
  EXPECT_EQ(empty.mesh.partCount(), 0);
}

TEST_F(TerrainAreaTest, CopyBordersLeaveTheMeshStaleOnlyWhenAHeightChanges) {
  TerrainArea area(VecI2(0, 0)), right(VecI2(1, 0)), below(VecI2(0, -1));
  Prefill(right, 1);
  right.build();
  area.copyBorders(right.heightmap, below.heightmap);  // not built: nothing
  EXPECT_FALSE(area.heightmap.is());
  Prefill(area, 1);
  area.build();
  Prefill(below, 1);
  below.build();
  // Each step: a change to a neighbour's heights, then whether the copies left the mesh stale;
  // the mesh is built after each step that did.
  struct Step {
    const char *what;
    TerrainArea *changed;
    Int x, y;
    Flt height;
    Bool stale;
  } steps[] = {
      {"built, no mesh yet", nullptr, 0, 0, 0, true},
      {"same borders", nullptr, 0, 0, 0, false},
      {"right's first column", &right, 0, 30, 2, true},
      {"right's inside", &right, 1, 30, 5, false},
      {"below's last row", &below, 12, 64, -3, true},
      {"below's inside", &below, 12, 63, 6, false},
      {"below's last row to 0", &below, 20, 64, 0, true},
      {"that 0 to -0 (other bits)", &below, 20, 64, -0.0f, true},
      {"nothing", nullptr, 0, 0, 0, false},
  };
  for (const Step &s : steps) {
    if (s.changed) s.changed->heightmap.height(s.x, s.y, s.height);
    area.copyBorders(right.heightmap, below.heightmap);
    EXPECT_EQ(area.meshed, !s.stale) << s.what;
    if (s.stale) area.buildMesh();
  }
  EXPECT_EQ(area.heightmap.height(64, 30), 2.0f);
  EXPECT_EQ(area.heightmap.height(12, 0), -3.0f);
  EXPECT_GT(area.mesh.partCount(), 0);

  // A stale mesh is rebuilt by finish, from the heights as they are then: the same mesh as
  // stitching those heights.
  below.heightmap.height(40, 64, 0.5f);
  area.copyBorders(right.heightmap, below.heightmap);
  ASSERT_FALSE(area.meshed);
  area.finish();
  EXPECT_EQ(area.state, 3);
  EXPECT_TRUE(area.meshed);
  ASSERT_GT(area.mesh.partCount(), 0);
  TerrainArea twin(VecI2(0, 0));
  Prefill(twin, 1);
  twin.build();
  twin.stitch(right.heightmap, below.heightmap);
  EXPECT_TRUE(XNTest::TerrainMeshBytes(area.mesh) == XNTest::TerrainMeshBytes(twin.mesh));

  // Unloaded and built again: no mesh matches the new heights, also with unchanged borders.
  area.unload();
  area.build();
  area.copyBorders(Heightmap(), Heightmap());
  EXPECT_FALSE(area.meshed);
}

TEST_F(TerrainAreaTest, FinishedAreaDrawsAtItsCornerInThePreparePassOnly) {
  TerrainArea area(VecI2(-2, 3));
  EXPECT_EQ(area.matrix.pos, Vec(-128, 0, 192));
  Prefill(area, 0);
  area.build();
  area.stitch(Heightmap(), Heightmap());
  ASSERT_GT(area.mesh.partCount(), 0);
  for (Int i = 0; i < area.mesh.lodCount(); i++)
    for (MeshPart &p : area.mesh.lod(i).parts) p.defaultVariation.technique[0] = reinterpret_cast<ShaderTech *>(uintptr_t(0x100));
  Renderer.phase = RT_SIMPLE;
  Renderer.mode = RM_PREPARE;
  area.draw();  // built, not finished
  EXPECT_EQ(DrawInstances.elms(), 0);
  area.finish();
  EXPECT_EQ(area.actor.pos(), Vec(-128, 0, 192));
  Renderer.mode = RM_SOLID;
  area.draw();
  EXPECT_EQ(DrawInstances.elms(), 0);
  Renderer.mode = RM_PREPARE;
  area.draw();
  ASSERT_GT(DrawInstances.elms(), 0);
  EXPECT_EQ(DrawInstances[0].matrix.pos, Vec(-128, 0, 192));
  EXPECT_EQ(DrawInstances[0].matrix.x, Vec(1, 0, 0));
  EXPECT_EQ(DrawInstances[0].vel, Vec(0, 0, 0));
}

TEST_F(TerrainAreaTest, FinishedAreaHoldsABallOnItsGround) {
  TerrainArea area(VecI2(-2, 3));
  Prefill(area, 0);
  area.build();
  area.stitch(Heightmap(), Heightmap());
  area.finish();
  Actor ball;
  ball.create(Ball(0.5f, Vec(-100, 3, 220)), 1);
  XNTest::PhysicsWorld::Run(120);
  EXPECT_NEAR(ball.pos().y, 0.5f, 0.05f);
  EXPECT_NEAR(ball.pos().x, -100, 0.05f);

  area.unload();  // the ground goes: the ball falls
  XNTest::PhysicsWorld::Run(60);  // a second: about 4.9 down
  EXPECT_LT(ball.pos().y, -3.0f);
}

// The tutorial's whole road from heights to collision on smooth hills: the heightmap of the
// height image, its terrain mesh scaled to the area and simplified, the parts merged into
// positions and triangles, simplified again, cooked and made a static actor at the area's
// corner. Rays from above land on the scaled heightmap surface within the simplification's bound
// and name a triangle of the cooked mesh; unit boxes dropped on it come to rest on it.
TEST_F(TerrainAreaTest, SmoothHillsTakeRaysAndHoldBoxes) {
  TerrainArea area(VecI2(1, -2));
  area.height_image.create(65, 65, 1, IMAGE_F32, IMAGE_MODE_MEMORY, 1);
  for (Int y = 0; y < 65; y++)
    for (Int x = 0; x < 65; x++) area.height_image.setPixelF(x, y, 0.08f * std::sin(Flt(x) * 0.09f) * std::cos(Flt(y) * 0.07f) + 0.02f);
  area.build();
  area.stitch(Heightmap(), Heightmap());
  area.finish();
  ASSERT_EQ(area.phys.type, PHYS_MESH);
  ASSERT_NE(area.actor.actor, nullptr);
  EXPECT_EQ(area.actor.dynamic, nullptr);
  const Int triangles = MeshBase(area.phys).triCount;
  EXPECT_GT(triangles, 0);
  const Vec corner = area.matrix.pos;
  // The level-0 surface: the heightmap's heights between its vertices, scaled by the area size.
  auto surface = [&](Flt wx, Flt wz) {
    Flt gx = wx - corner.x, gz = wz - corner.z;
    Int x = std::min(Int(gx), 63), z = std::min(Int(gz), 63);
    Flt fx = gx - Flt(x), fz = gz - Flt(z);
    const Heightmap &h = area.heightmap;
    Flt top = h.height(x, z) * (1 - fx) + h.height(x + 1, z) * fx, bottom = h.height(x, z + 1) * (1 - fx) + h.height(x + 1, z + 1) * fx;
    return 64 * (top * (1 - fz) + bottom * fz);
  };
  for (Flt x : {0.3f, 7.5f, 20.25f, 33.7f, 50.1f, 63.6f})
    for (Flt z : {0.6f, 12.2f, 31.9f, 45.5f, 63.1f}) {
      Backend::RayHit hit;
      const Vec from = corner + Vec(x, 1000, z);
      ASSERT_TRUE(XNTest::PhysicsWorld::Scene().raycast(from, Vec(0, -1, 0), 2000, 1, hit)) << x << ", " << z;
      EXPECT_EQ(hit.actor, area.actor.actor);
      EXPECT_NEAR(hit.pos.y, surface(from.x, from.z), 0.05f) << x << ", " << z;
      EXPECT_GE(hit.face, 0);
      EXPECT_LT(hit.face, triangles);
    }
  // Unit boxes (in group 1, which the rays below skip) dropped at several points rest on the
  // cooked surface after 3 s.
  const Vec drops[] = {Vec(10, 0, 12), Vec(32, 0, 30), Vec(50, 0, 44), Vec(20, 0, 55)};
  Actor boxes[4];
  for (Int i = 0; i < 4; i++) {
    Vec p = corner + drops[i];
    p.y = surface(p.x, p.z) + 2;
    boxes[i].create(Box(p - Vec(0.5f, 0.5f, 0.5f), p + Vec(0.5f, 0.5f, 0.5f)), 1).group(1);
  }
  XNTest::PhysicsWorld::Run(180);
  auto ground = [](const Vec &p) {
    Backend::RayHit hit;
    EXPECT_TRUE(XNTest::PhysicsWorld::Scene().raycast(Vec(p.x, 1000, p.z), Vec(0, -1, 0), 2000, 1, hit));
    return hit.pos.y;
  };
  for (Actor &box : boxes) {
    OBox placed{Box(Vec(-0.5f, -0.5f, -0.5f), Vec(0.5f, 0.5f, 0.5f)), box.matrix()};
    Vec c[8];
    placed.toCorners(c);
    Flt lowest = 1e9f;
    for (const Vec &p : c) lowest = std::min(lowest, p.y - ground(p));
    EXPECT_NEAR(lowest, 0, 0.02f) << box.pos().x << ", " << box.pos().z;
  }
}

// The mesh of an area made from the tutorial's own module file with both neighbours' borders
// copied, frozen bit for bit: the simplified geometry (counts, every vertex array, the
// triangles), the buffers made of it, those of the further levels, and the physics geometry
// that finishing the area cooks (positions and triangles read back from its part). A change
// that should only make the mesh or the physics faster keeps them.
TEST_F(TerrainAreaTest, StitchedMeshGivesItsFrozenResult) {
  NoiseLoadModules(XNTest::Name(std::string(XNTest::TestSources) + "/tutorial/Test.modules"));
  struct Case {
    VecI2 cell;
    Int vtxs, tris;
    std::uint64_t geometry, buffers, levels, physics;
  } cases[] = {
      {VecI2(0, 0), 3195, 6132, 1575363188687473421ull, 11009291975132416234ull, 16790793692284909485ull, 15782590597236590518ull},
      {VecI2(-3, 2), 3221, 6184, 15699299824440744295ull, 9535008731797057349ull, 9955582679573425738ull, 1786584779541495702ull},
  };
  for (const Case &c : cases) {
    TerrainArea area(c.cell), right(c.cell + VecI2(1, 0)), below(c.cell + VecI2(0, -1));
    for (TerrainArea *a : {&area, &right, &below}) a->build();
    area.copyBorders(right.heightmap, below.heightmap);
    area.buildGeometry();
    XNTest::BitChecksum geometry, buffers;
    auto bytes = [](XNTest::BitChecksum &sum, const void *data, Int count, size_t size) {
      const Byte *b = static_cast<const Byte *>(data);
      for (size_t i = 0; b && i < size_t(count) * size; i++) sum.add(b[i]);
    };
    Int vtxs = 0, tris = 0;
    for (Int p = 0; p < area.mesh.partCount(); p++) {
      const MeshBase &m = area.mesh.parts[p].base;
      vtxs += m.vertexCount;
      tris += m.triCount;
      geometry.add(Dbl(m.flag()));
      for (const Vec *a : {m.position, m.normal, m.tangent, m.binormal}) bytes(geometry, a, m.vertexCount, sizeof(Vec));
      for (const Vec2 *a : {m.uv0, m.uv1, m.uv2}) bytes(geometry, a, m.vertexCount, sizeof(Vec2));
      bytes(geometry, m.color, m.vertexCount, sizeof(Color));
      bytes(geometry, m.material, m.vertexCount, sizeof(VecB4));
      bytes(geometry, m.vertexFlag, m.vertexCount, sizeof(Byte));
      bytes(geometry, m.triVertices, m.triCount, sizeof(VecI));
    }
    area.buildMesh();
    auto saved = [&](XNTest::BitChecksum &sum, const MeshLod &level) {
      for (const MeshPart &part : level.parts) {
        File f;
        f.writeMem();
        ASSERT_TRUE(part.render.save(f));
        bytes(sum, f.memData(), Int(f.size()), 1);
      }
    };
    saved(buffers, area.mesh);
    XNTest::BitChecksum levels, physics;
    ASSERT_EQ(area.mesh.lodCount(), 4);
    for (Int l = 1; l < area.mesh.lodCount(); l++) saved(levels, area.mesh.lod(l));
    area.finish();
    const MeshBase cooked(area.phys);
    ASSERT_GT(cooked.triCount, 0);
    physics.add(Dbl(cooked.vertexCount));
    physics.add(Dbl(cooked.triCount));
    bytes(physics, cooked.position, cooked.vertexCount, sizeof(Vec));
    bytes(physics, cooked.triVertices, cooked.triCount, sizeof(VecI));
    EXPECT_EQ(vtxs, c.vtxs) << c.cell.x << ", " << c.cell.y;
    EXPECT_EQ(tris, c.tris) << c.cell.x << ", " << c.cell.y;
    EXPECT_EQ(geometry.h, c.geometry) << c.cell.x << ", " << c.cell.y;
    EXPECT_EQ(buffers.h, c.buffers) << c.cell.x << ", " << c.cell.y;
    EXPECT_EQ(levels.h, c.levels) << c.cell.x << ", " << c.cell.y;
    EXPECT_EQ(physics.h, c.physics) << c.cell.x << ", " << c.cell.y;
  }
}

// finish in the world's two halves, the worker's on another thread, gives what finish gives in
// one call and what choosing the techniques right after the buffers gave: the same mesh bytes,
// techniques, cooked physics geometry and actor. An area taken back before its work runs is
// built again and finishes the same.
TEST_F(TerrainAreaTest, FinishInHalvesOnAnotherThreadGivesTheOneCallFinish) {
  NoiseLoadModules(XNTest::Name(std::string(XNTest::TestSources) + "/tutorial/Test.modules"));
  TerrainArea right(VecI2(1, 0)), below(VecI2(0, -1)), once(VecI2(0, 0)), halves(VecI2(0, 0)), recalled(VecI2(0, 0));
  for (TerrainArea *a : {&right, &below, &once, &halves, &recalled}) a->build();
  for (TerrainArea *a : {&once, &halves, &recalled}) a->copyBorders(right.heightmap, below.heightmap);
  // The reference: the buffers' techniques chosen before the box and before the CPU geometry
  // goes.
  TerrainArea reference(VecI2(0, 0));
  reference.build();
  reference.copyBorders(right.heightmap, below.heightmap);
  reference.buildGeometry();
  reference.mesh.setRender(true);
  reference.mesh.setShader();
  reference.mesh.setBox();
  reference.mesh.delBase();

  once.finish();
  EXPECT_FALSE(halves.finishMain());  // built, not finishing
  ASSERT_TRUE(halves.startFinish());
  EXPECT_EQ(halves.state, 2);
  EXPECT_FALSE(halves.startFinish());
  halves.copyBorders(Heightmap(), Heightmap());  // a finishing area is left alone
  halves.build();
  halves.releasePhysics();
  halves.unload();
  EXPECT_EQ(halves.state, 2);
  EXPECT_FALSE(halves.finishMain());  // its work has not run
  std::thread worker([&] { halves.finishWork(); });
  worker.join();
  EXPECT_EQ(halves.actor.actor, nullptr);  // the actor is the main thread's
  EXPECT_TRUE(halves.finishMain());
  EXPECT_EQ(halves.state, 3);
  EXPECT_FALSE(halves.finishMain());

  ASSERT_TRUE(recalled.startFinish());
  recalled.recallFinish();
  EXPECT_EQ(recalled.state, 1);
  recalled.finish();

  const std::vector<Byte> expected = XNTest::TerrainMeshBytes(reference.mesh);
  const MeshBase reference_physics(once.phys);
  ASSERT_GT(reference_physics.triCount, 0);
  for (const TerrainArea *a : {&once, &halves, &recalled}) {
    EXPECT_EQ(a->state, 3);
    EXPECT_TRUE(XNTest::TerrainMeshBytes(a->mesh) == expected);
    ASSERT_EQ(a->mesh.lodCount(), reference.mesh.lodCount());
    for (Int l = 0; l < a->mesh.lodCount(); l++) {
      ASSERT_EQ(a->mesh.lod(l).parts.size(), reference.mesh.lod(l).parts.size());
      for (size_t p = 0; p < a->mesh.lod(l).parts.size(); p++) {
        const Variation &v = a->mesh.lod(l).parts[p].defaultVariation, &r = reference.mesh.lod(l).parts[p].defaultVariation;
        EXPECT_TRUE(std::equal(std::begin(v.technique), std::end(v.technique), std::begin(r.technique))) << l << ", " << p;
        EXPECT_EQ(v.forwardSet, r.forwardSet);
        EXPECT_EQ(v.blendLightSet, r.blendLightSet);
      }
    }
    const MeshBase physics(a->phys);
    ASSERT_EQ(physics.vertexCount, reference_physics.vertexCount);
    ASSERT_EQ(physics.triCount, reference_physics.triCount);
    EXPECT_TRUE(std::equal(physics.position, physics.position + physics.vertexCount, reference_physics.position));
    EXPECT_TRUE(std::equal(physics.triVertices, physics.triVertices + physics.triCount, reference_physics.triVertices,
                           [](const VecI &x, const VecI &y) { return x.x == y.x && x.y == y.y && x.z == y.z; }));
    ASSERT_NE(a->actor.actor, nullptr);
    EXPECT_EQ(a->actor.pos(), Vec(0, 0, 0));
  }
}
