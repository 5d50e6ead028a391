#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "application/Application.h"
#include "geometry/Ball.h"
#include "geometry/Circle.h"
#include "math/Matrix.h"
#include "mesh/MeshBase.h"
#include "physics/CookedStream.h"
#include "physics/PhysPart.h"
#include "physics/backend/BatchQuery.h"
#include "physics/backend/CookedMeshes.h"
#include "support/CookedFixtures.h"
#include "support/ExactText.h"
#include "support/NonFinite.h"
#include "support/PhysicsWorld.h"
#include "support/VecInts.h"

using namespace XN;
using namespace XNTest;

namespace {
// The unit cube's 8 corners with 12 outward triangles.
void PartCube(MeshBase &m) {
  m.create(8, 0, 12, 0, 0);
  for (Int i = 0; i < 8; i++) m.position[i] = Vec(Flt(i & 1), Flt(i >> 1 & 1), Flt(i >> 2 & 1));
  const VecI tris[12] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4}, {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
  for (Int t = 0; t < 12; t++) m.triVertices[t] = tris[t];
}

// n x n vertices on a gentle wave, (n - 1)^2 quads: the terrain of one area.
void PartGrid(MeshBase &m, Int n) {
  m.create(n * n, 0, 0, (n - 1) * (n - 1), 0);
  for (Int i = 0; i < n * n; i++) m.position[i] = Vec(Flt(i % n), std::sin(Flt(i % n) * 0.3f) * std::cos(Flt(i / n) * 0.2f), Flt(i / n));
  for (Int y = 0; y + 1 < n; y++)
    for (Int x = 0; x + 1 < n; x++) m.quadVertices[y * (n - 1) + x] = VecI4(y * n + x, y * n + x + 1, (y + 1) * n + x + 1, (y + 1) * n + x);
}

const Mems<Byte> &Cooked(const PhysPart &part) { return part.mesh->cooked; }

CookedData Parsed(const PhysPart &part) {
  CookedData data;
  EXPECT_TRUE(ParseCooked(Cooked(part).data(), Cooked(part).elms(), data));
  return data;
}
}  // namespace

// The two triangles of a quad cook into the triangle stream byte for byte; the cube's corners
// into a hull of 8 vertices and 6 four-sided polygons, its header byte for byte.
TEST(PhysPart, StreamsByteForByte) {
  PhysicsWorld world;
  MeshBase quad(4, 0, 0, 1, 0);
  const Vec corners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
  std::memcpy(quad.position, corners, sizeof(corners));
  quad.quadVertices[0] = VecI4(0, 1, 2, 3);
  PhysPart part;
  part.createMesh(quad);
  ASSERT_EQ(part.type, PHYS_MESH);
  CookedBytes mesh;
  mesh.head("MESH", 12).u32(8).u32(0).u32(4).u32(2).raw(corners, sizeof(corners));
  for (UShort i : {0, 1, 3, 3, 1, 2}) mesh.u16(i);
  EXPECT_EQ(Bytes(Cooked(part).begin(), Cooked(part).end()), mesh.b);
  EXPECT_TRUE(part.mesh->tri_mesh);
  EXPECT_EQ(part.density, 1);

  MeshBase cube;
  PartCube(cube);
  part.createConvex(cube, 2);
  ASSERT_EQ(part.type, PHYS_CONVEX);
  EXPECT_EQ(part.density, 2);
  CookedBytes head;
  head.head("CVXM", 13).u32(0).chunk("CLHL", 7).chunk("CVHL", 7).u32(8).u32(0).u32(6).u32(24);
  ASSERT_GE(Cooked(part).elms(), 56 + 8 * 12 + 6 * 20 + 24);
  EXPECT_EQ(Bytes(Cooked(part).begin(), Cooked(part).begin() + 56), head.b);
  CookedData data = Parsed(part);
  EXPECT_EQ(data.positions.elms(), 8);
  ASSERT_EQ(data.polygons.elms(), 6);
  for (const CookedPolygon &p : data.polygons) {
    EXPECT_EQ(p.count, 4);
    for (Int k = 0; k < 4; k++) EXPECT_NEAR(Dot(p.normal, data.positions[data.corners[p.first + k]]) + p.d, 0, 1e-6f);
  }
  EXPECT_TRUE(part.mesh->convex);
  Box box;
  EXPECT_TRUE(part.getBox(box));
  EXPECT_EQ(box.min, Vec(0, 0, 0));
  EXPECT_EQ(box.max, Vec(1, 1, 1));
}

// The terrain grid cooks into a mesh part whose stream gives back its positions and its
// triangles in order; 65536 vertices use 16-bit indices, 65537 32-bit.
TEST(PhysPart, TerrainMeshAndIndexWidth) {
  PhysicsWorld world;
  MeshBase grid;
  PartGrid(grid, 65);
  PhysPart part;
  part.createMesh(grid);
  ASSERT_EQ(part.type, PHYS_MESH);
  Box expected, box;
  grid.getBox(expected);
  part.getBox(box);
  EXPECT_EQ(box.min, expected.min);
  EXPECT_EQ(box.max, expected.max);
  CookedData data = Parsed(part);
  EXPECT_EQ(CookedCurrentType(Cooked(part).data(), Cooked(part).elms()), 3);
  ASSERT_EQ(data.positions.elms(), 4225);
  ASSERT_EQ(data.triangles, 8192);
  EXPECT_EQ(0, std::memcmp(data.positions.data(), grid.position, 4225 * sizeof(Vec)));
  for (Int q = 0; q < grid.quadCount; q++) {
    const VecI4 &v = grid.quadVertices[q];
    Ints got;
    for (Int k = 0; k < 6; k++) got.push_back(Int(data.index(q * 6 + k)));
    ASSERT_EQ(got, (Ints{v.x, v.y, v.w, v.w, v.y, v.z})) << q;
  }
  MeshBase back(part);  // no geometry record kept: read back from the backend mesh
  EXPECT_EQ(back.vertexCount, 4225);
  EXPECT_EQ(back.triCount, 8192);

  for (Int vertices : {65536, 65537}) {
    SCOPED_TRACE(vertices);
    MeshBase wide(vertices, 0, 2, 0, 0);
    for (Int i = 0; i < vertices; i++) wide.position[i] = Vec(Flt(i % 256), 0, Flt(i / 256));
    wide.triVertices[0] = VecI(0, 1, vertices - 1);
    wide.triVertices[1] = VecI(vertices - 1, 1, 2);
    part.createMesh(wide);
    CookedData wide_data = Parsed(part);
    UInt flags;
    std::memcpy(&flags, Cooked(part).data() + 12, 4);
    EXPECT_EQ(flags, vertices == 65536 ? 8u : 0u);
    EXPECT_EQ(wide_data.indices16, vertices == 65536);
    EXPECT_EQ(wide_data.index(2), UInt(vertices - 1));
  }
}

// Points on a sphere: 200 give a hull of all of them with every point inside its planes within
// 1e-4; 1,000 stop at the budget of 256 vertices, the points left out lying just outside.
TEST(PhysPart, SphereHullUnderTheBudget) {
  PhysicsWorld world;
  for (Int n : {200, 1000}) {
    SCOPED_TRACE(n);
    MeshBase points(n, 0, 0, 0, 0);
    for (Int i = 0; i < n; i++) {
      Flt z = 1 - (i + 0.5f) * 2 / n, r = std::sqrt(1 - z * z), a = i * 2.3999632f;
      points.position[i] = Vec(r * std::cos(a), r * std::sin(a), z);
    }
    PhysPart part;
    part.createConvex(points);
    ASSERT_EQ(part.type, PHYS_CONVEX);
    CookedData data = Parsed(part);
    EXPECT_EQ(data.positions.elms(), n == 200 ? 200 : 256);
    Flt out = 0;
    for (Int i = 0; i < n; i++)
      for (const CookedPolygon &p : data.polygons) out = std::max(out, Dot(p.normal, points.position[i]) + p.d);
    EXPECT_LE(out, n == 200 ? 1e-4f : 0.05f);
  }
}

// Points that enclose nothing and positions that are not finite do not cook: the Try forms
// give false and an empty part, the other forms stop the program. Empty inputs give empty parts.
TEST(PhysPart, BadAndEmptyInputs) {
  PhysicsWorld world;
  MeshBase flat(9, 0, 0, 0, 0), line(5, 0, 0, 0, 0);
  for (Int i = 0; i < 9; i++) flat.position[i] = Vec(Flt(i % 3), Flt(i / 3), 0);
  for (Int i = 0; i < 5; i++) line.position[i] = Vec(Flt(i), Flt(i) * 2, 0);
  MeshBase cube, bad_cube;
  PartCube(cube);
  PartCube(bad_cube);
  bad_cube.position[7].x = NaN;
  PhysPart part;
  for (const MeshBase *m : {&flat, &line, &bad_cube}) {
    part.create(Shape(Ball(1, Vec(0, 0, 0))));
    EXPECT_FALSE(part.createConvexTry(*m));
    EXPECT_EQ(part.type, PHYS_NONE);
    EXPECT_FALSE(part.mesh);
  }
  EXPECT_FALSE(part.createMeshTry(bad_cube));
  EXPECT_EQ(PhysMeshes(), 1);  // the wheel's only
  EXPECT_EXIT(part.createConvex(flat), testing::ExitedWithCode(255), ExactText("PhysPart::createConvex"));
  EXPECT_EXIT(part.createMesh(bad_cube), testing::ExitedWithCode(255), ExactText("PhysPart.createMesh"));

  MeshBase no_faces(3, 0, 0, 0, 0), nothing;
  EXPECT_TRUE(part.createMeshTry(no_faces));
  EXPECT_EQ(part.type, PHYS_NONE);
  EXPECT_TRUE(part.createConvexTry(nothing));
  EXPECT_EQ(part.type, PHYS_NONE);
  Box box;
  EXPECT_FALSE(part.getBox(box));
}

// Given faces are used when they close a convex hull; otherwise the part is cooked from its
// points (a dented cube loses the dented corner).
TEST(PhysPart, GivenFacesOnlyWhenConvex) {
  PhysicsWorld world;
  MeshBase cube;
  PartCube(cube);
  PhysPart part;
  part.createConvex(cube, 1, true);
  EXPECT_EQ(Parsed(part).positions.elms(), 8);
  cube.position[7] = Vec(0.6f, 0.6f, 0.6f);
  part.createConvex(cube, 1, true);
  CookedData dented = Parsed(part);
  EXPECT_EQ(dented.positions.elms(), 7);
  for (const Vec &p : dented.positions) EXPECT_NE(p, Vec(0.6f, 0.6f, 0.6f));
}

// Parts copy their meshes on assignment; the last release deletes a mesh; a negative count stops.
TEST(PhysPart, MeshReferences) {
  PhysicsWorld world;
  MeshBase cube;
  PartCube(cube);
  const Int wheel = PhysMeshes();
  {
    PhysPart source;
    source.createConvex(cube);
    EXPECT_EQ(PhysMeshes(), wheel + 1);
    {
      PhysPart copy = source;
      EXPECT_EQ(PhysMeshes(), wheel + 2);
      ASSERT_TRUE(copy.mesh);
      EXPECT_NE(copy.mesh, source.mesh);
      EXPECT_EQ(copy.mesh->refs, 1);
      EXPECT_EQ(copy.type, PHYS_CONVEX);
      EXPECT_EQ(Bytes(Cooked(copy).begin(), Cooked(copy).end()), Bytes(Cooked(source).begin(), Cooked(source).end()));
    }
    EXPECT_EQ(PhysMeshes(), wheel + 1);
    EXPECT_EQ(source.mesh->refs, 1);
    EXPECT_TRUE(source.mesh->convex);
    EXPECT_GT(Cooked(source).elms(), 0);
    source.mesh->refs++;  // a second holder
    PhysMesh *shared = source.mesh;
    source.del();
    EXPECT_EQ(PhysMeshes(), wheel + 1);
    shared->release();
  }
  EXPECT_EQ(PhysMeshes(), wheel);
  EXPECT_EXIT(
      {
        PhysMesh *m = PhysMesh::New();
        m->refs = 0;
        m->release();
      },
      testing::ExitedWithCode(255), ExactText("PhysMesh has <0 references"));
}

// setData over (keep_base, keep_cooked, bullet) on a mesh part: what is kept, the result and
// the change report; the source part's shared mesh stays as it was.
TEST(PhysPart, SetDataTable) {
  PhysicsWorld world;
  MeshBase grid;
  PartGrid(grid, 9);
  PhysPart source;
  source.createMesh(grid);
  struct Case {
    Bool keep_base, keep_cooked, bullet;
    Bool base, cooked, bvh;
  } cases[] = {
      {false, false, false, true, false, false}, {true, false, false, true, false, false}, {false, true, false, false, true, false},
      {true, true, false, true, true, false},    {false, false, true, true, false, true},  {false, true, true, true, true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.keep_base << c.keep_cooked << c.bullet);
    PhysPart part = source;
    PhysMesh *before = part.mesh;
    Bool changed = false;
    EXPECT_TRUE(part.setData(c.keep_base, c.keep_cooked, c.bullet, &changed));
    EXPECT_TRUE(changed);
    EXPECT_NE(part.mesh, before);
    EXPECT_EQ(part.mesh->base != nullptr, c.base);
    if (c.base) {  // read back from the backend mesh, with vertex normals made
      const MeshBase &base = *part.mesh->base;
      ASSERT_TRUE(base.flag() & VERTEX_NORMAL);
      for (Int v = 0; v < base.vertexCount; v++) EXPECT_NEAR(base.normal[v].length(), 1, 1e-5f) << v;
    }
    EXPECT_EQ(part.mesh->cooked.elms() > 0, c.cooked);
    EXPECT_EQ(part.mesh->bvh != nullptr, c.bvh);
    EXPECT_EQ(part.mesh->bvh_kind, c.bvh ? PHYS_BVH_NATIVE : PHYS_BVH_NONE);
    Bool again = true;
    EXPECT_TRUE(part.setData(c.keep_base, c.keep_cooked, c.bullet, &again));
    EXPECT_EQ(again, !c.base);  // without a kept base it is read back from the backend again
  }
  EXPECT_FALSE(source.mesh->base);
  EXPECT_GT(source.mesh->cooked.elms(), 0);

  PhysPart shape(Box(Vec(0, 0, 0), Vec(1, 1, 1)));
  Bool changed = true;
  EXPECT_TRUE(shape.setData(true, true, true, &changed));
  EXPECT_FALSE(changed);

  // bvh blobs: a read one is kept as bytes, a foreign kind is not kept.
  PhysMesh *m = source.mesh;
  const Byte blob[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  m->setBvh(blob, 8, PHYS_BVH_READ);
  EXPECT_EQ(m->bvh_size, 8);
  m->setBvh(blob, 8, 7);
  EXPECT_FALSE(m->bvh);

  // Application flag 0x80000: helper data goes once the backend mesh exists.
  UInt flag = App.flag;
  App.flag |= AppFlagBit(APP_FLAG(0x80000));
  PhysPart light;
  light.createMesh(grid);
  App.flag = flag;
  EXPECT_TRUE(light.mesh->tri_mesh);
  EXPECT_EQ(light.mesh->cooked.elms(), 0);
}

// Transforms and mirrors re-cook hulls and meshes and move shapes.
TEST(PhysPart, TransformsCookAgain) {
  PhysicsWorld world;
  MeshBase cube, grid;
  PartCube(cube);
  PartGrid(grid, 5);
  PhysPart hull, mesh, ball(Ball(1, Vec(1, 0, 0)));
  hull.createConvex(cube, 3);
  mesh.createMesh(grid);
  Matrix m(Vec(2, 0, 0), Vec(0, 2, 0), Vec(0, 0, 2), Vec(10, 0, 0));
  for (PhysPart *p : {&hull, &mesh, &ball}) p->transform(m);
  Box box;
  hull.getBox(box);
  EXPECT_EQ(box.min, Vec(10, 0, 0));
  EXPECT_EQ(box.max, Vec(12, 2, 2));
  EXPECT_EQ(hull.density, 3);
  EXPECT_TRUE(hull.mesh->convex);
  mesh.getBox(box);
  EXPECT_EQ(box.min.x, 10);
  EXPECT_EQ(box.max.x, 18);
  EXPECT_EQ(ball.shape.ball.pos, Vec(12, 0, 0));
  hull.mirrorX();
  hull.getBox(box);
  EXPECT_EQ(box.min, Vec(-12, 0, 0));
  EXPECT_EQ(box.max, Vec(-10, 2, 2));
  CookedData data = Parsed(hull);
  EXPECT_EQ(data.polygons.elms(), 6);
  for (const CookedPolygon &p : data.polygons) EXPECT_LT(Dot(p.normal, Vec(-11, 1, 1)) + p.d, 0);  // still facing out
}

// Conversions: a shape part gives its solid (none for a circle), an older cooked stream is
// parsed, cooked again and its backend mesh made.
TEST(PhysPart, ConversionsAndOlderCookedData) {
  PhysicsWorld world;
  EXPECT_EQ(MeshBase(PhysPart(Shape(Circle(1, Vec2(0, 0))))).vertexCount, 0);
  MeshBase ball(PhysPart(Ball(1, Vec(0, 0, 0))));
  EXPECT_GT(ball.triCount + ball.quadCount, 0);

  Bytes old = TetraMesh(9, 8, 2);
  PhysMesh *m = PhysMesh::New();
  m->type = PHYS_MESH;
  m->cooked.setNum(Int(old.size()));
  std::memcpy(m->cooked.data(), old.data(), old.size());
  m->convertOld();
  EXPECT_TRUE(m->tri_mesh);
  EXPECT_FALSE(m->base);
  EXPECT_EQ(CookedCurrentType(m->cooked.data(), m->cooked.elms()), 3);
  m->release();

  Bytes broken = TetraHull13(6);
  broken.resize(broken.size() - 1);
  m = PhysMesh::New();
  m->type = PHYS_CONVEX;
  m->cooked.setNum(Int(broken.size()));
  std::memcpy(m->cooked.data(), broken.data(), broken.size());
  m->convertOld();
  EXPECT_EQ(m->cooked.elms(), Int(broken.size()));  // left as loaded
  EXPECT_FALSE(m->convex);
  m->release();
}

// Physics.create makes the 8-sided wheel hull and the 4-ray batch, whose pre-filter skips the
// shapes whose query word 1 is the query's.
TEST(PhysPart, WheelHullAndRayBatch) {
  PhysicsWorld world;
  ASSERT_EQ(Physx.wheel.type, PHYS_CONVEX);
  ASSERT_TRUE(Physx.wheel_query);
  MeshBase wheel(Physx.wheel);
  EXPECT_EQ(wheel.vertexCount, 16);
  Box box;
  Physx.wheel.getBox(box);
  EXPECT_NEAR(box.min.x, -0.5f, 1e-6f);
  EXPECT_NEAR(box.max.x, 0.5f, 1e-6f);
  EXPECT_LE(box.max.y, 1 + 1e-6f);
  EXPECT_GE(box.max.y, 0.92f);

  Backend::RigidActor *floor = PhysicsWorld::Floor(Vec(5, 0.5f, 5), Vec(0, -0.5f, 0));
  Backend::FilterData words = floor->queryFilter();
  words.word1 = 7;
  floor->queryFilter(words);
  Backend::FilterData own, other;
  own.word1 = 7;
  other.word1 = 3;
  EXPECT_TRUE(Physx.wheel_query->raycast(Vec(0, 5, 0), Vec(0, -1, 0), 10, own));
  EXPECT_TRUE(Physx.wheel_query->raycast(Vec(0, 5, 0), Vec(0, -1, 0), 10, other));
  EXPECT_TRUE(Physx.wheel_query->raycast(Vec(1, 5, 0), Vec(0, -1, 0), 10, other));
  EXPECT_TRUE(Physx.wheel_query->raycast(Vec(20, 5, 0), Vec(0, -1, 0), 10, other));
  EXPECT_FALSE(Physx.wheel_query->raycast(Vec(0, 5, 0), Vec(0, -1, 0), 10, other));  // full
  EXPECT_EQ(Physx.wheel_query->execute(), 2);
  EXPECT_FALSE(Physx.wheel_hits[0].actor);
  EXPECT_EQ(Physx.wheel_hits[1].actor, floor);
  EXPECT_NEAR(Physx.wheel_hits[1].dist, 5, 1e-4f);
  EXPECT_EQ(Physx.wheel_hits[2].actor, floor);
  EXPECT_FALSE(Physx.wheel_hits[3].actor);

  // A ray of no length meets nothing, above the floor or inside it, alone (the broadphase's
  // walk) or beside a ray that hits (the walk the batch shares).
  for (const Vec &start : {Vec(0, 5, 0), Vec(0, -0.5f, 0)}) {
    SCOPED_TRACE(start.y);
    EXPECT_TRUE(Physx.wheel_query->raycast(start, Vec(0, -1, 0), 0, other));
    EXPECT_EQ(Physx.wheel_query->execute(), 0);
    EXPECT_FALSE(Physx.wheel_hits[0].actor);
    EXPECT_EQ(Physx.wheel_hits[0].dist, 0);
    EXPECT_TRUE(Physx.wheel_query->raycast(start, Vec(0, -1, 0), 0, other));
    EXPECT_TRUE(Physx.wheel_query->raycast(Vec(1, 5, 0), Vec(0, -1, 0), 10, other));
    EXPECT_EQ(Physx.wheel_query->execute(), 1);
    EXPECT_FALSE(Physx.wheel_hits[0].actor);
    EXPECT_EQ(Physx.wheel_hits[1].actor, floor);
  }
}

TEST(PhysPart, CookingNeedsPhysics) {
  MeshBase cube;
  PartCube(cube);
  PhysPart part;
  EXPECT_EXIT(part.createConvex(cube), testing::ExitedWithCode(255), ExactText("PhysPart.createConvex\nPhysics hasn't been created"));
  EXPECT_EXIT(part.createMesh(cube), testing::ExitedWithCode(255), ExactText("PhysPart.createMesh\nPhysics hasn't been created"));
}
