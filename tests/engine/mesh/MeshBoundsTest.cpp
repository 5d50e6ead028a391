/*
 * Checks the boxes, rectangles, balls, areas, volumes and ids worked out from mesh geometry, on
 * meshes small enough to verify by hand. Positions and faces are written straight into the arrays
 * that create allocates, then measured on a base, a part or a whole mesh. Several result objects
 * start with non-zero values, so zeros read afterwards prove that the call wrote them. Each test
 * builds its own meshes and shares no state with the others.
 */
#include <gtest/gtest.h>

#include "geometry/Ball.h"
#include "geometry/Box.h"
#include "geometry/Rect.h"
#include "mesh/Mesh.h"
#include "mesh/MeshPart.h"

using namespace XN;

TEST(MeshBounds, VertexPositions) {
  Box b(Vec(7, 7, 7), Vec(8, 8, 8));
  MeshPart empty;
  // A false return still writes the box: 7..8 becomes all zeros.
  EXPECT_FALSE(empty.getBox(b));
  EXPECT_EQ(b.max, Vec(0, 0, 0));
  b = Box(Vec(7, 7, 7), Vec(8, 8, 8));
  b.from(empty.base);
  EXPECT_EQ(b.min, Vec(0, 0, 0));
  EXPECT_EQ(b.max, Vec(0, 0, 0));
  // Vertices without positions are no vertices either.
  MeshBase no_positions;
  no_positions.create(3, 0, 0, 0, VERTEX_NORMAL);
  // create allocates positions even when its flags don't ask for them, so they have to be taken
  // out by hand. The count stays at 3, which is why it alone can't tell whether there is anything
  // to measure.
  no_positions.exclude(VERTEX_POSITION);
  EXPECT_EQ(no_positions.vertexCount, 3);
  b.from(no_positions);
  EXPECT_EQ(b.max, Vec(0, 0, 0));

  const Vec pos[] = {Vec(1, 2, 3), Vec(-1, 0, 5), Vec(0, 4, -2)};
  MeshPart part;
  part.base.create(3, 0, 0, 0, 0);
  for (Int i = 0; i < 3; i++) part.base.position[i] = pos[i];
  EXPECT_TRUE(part.getBox(b));
  // Each component takes its own extreme: x and y come from the second vertex, z from the third.
  EXPECT_EQ(b.min, Vec(-1, 0, -2));
  EXPECT_EQ(b.max, Vec(1, 4, 5));
  Box whole;
  whole.from(part);
  EXPECT_EQ(whole.max, Vec(1, 4, 5));
  whole.from(part.base);
  EXPECT_EQ(whole.min, Vec(-1, 0, -2));
}

namespace {
// The unit cube's 8 corners and its 12 triangles.
void MeasureCube(MeshBase &m) {
  m.create(8, 0, 12, 0, 0);
  // Bits 0, 1 and 2 of i give x, y and z, so corner 5 (binary 101) is (1, 0, 1).
  for (Int i = 0; i < 8; i++) m.position[i] = Vec(Flt(i & 1), Flt((i >> 1) & 1), Flt((i >> 2) & 1));
  const VecI tris[] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                       {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  for (Int i = 0; i < 12; i++) m.triVertices[i] = tris[i];
}
}  // namespace

TEST(MeshBounds, AreaVolumeAndRect) {
  const Vec square[] = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(0, 1, 0)};
  MeshBase quad(4, 0, 0, 1, 0), tris(4, 0, 2, 0, 0);
  for (Int i = 0; i < 4; i++) quad.position[i] = tris.position[i] = square[i];
  quad.quadVertices[0] = VecI4(0, 1, 2, 3);
  tris.triVertices[0] = VecI(0, 1, 2);
  tris.triVertices[1] = VecI(0, 2, 3);
  for (const MeshBase *m : {&quad, &tris}) {
    Vec center(9, 9, 9);
    EXPECT_FLOAT_EQ(m->area(&center), 1);
    EXPECT_NEAR(center.x, 0.5f, 1e-6f);
    EXPECT_NEAR(center.y, 0.5f, 1e-6f);
    EXPECT_EQ(center.z, 0);
  }
  EXPECT_EQ(tris.volume(), 0);  // flat: the box centre lies in its plane

  MeshBase cube;
  MeasureCube(cube);
  EXPECT_NEAR(cube.volume(), 1, 1e-6f);
  EXPECT_NEAR(cube.area(), 6, 1e-5f);

  MeshBase none;
  Vec center(9, 9, 9);
  EXPECT_EQ(none.area(&center), 0);
  // Without faces the centre is zeroed too, not left at 9.
  EXPECT_EQ(center, Vec(0, 0, 0));
  EXPECT_EQ(none.volume(), 0);

  MeshBase two(2, 0, 0, 0, 0);
  two.position[0] = Vec(1, 2, 3);
  two.position[1] = Vec(4, 5, 6);
  Rect r;
  EXPECT_TRUE(two.getRect(r));
  EXPECT_EQ(r.min, Vec2(1, 2));
  EXPECT_EQ(r.max, Vec2(4, 5));
  EXPECT_FALSE(none.getRect(r));
  Ball ball;
  EXPECT_TRUE(two.getBall(ball));
  // The midpoint of the two vertices: (1 + 4) / 2 = 2.5 for x.
  EXPECT_EQ(ball.pos, Vec(2.5f, 3.5f, 4.5f));
  EXPECT_FALSE(none.getBall(ball));
}

TEST(MeshBounds, Ids) {
  MeshBase m(3, 2, 1, 1, EDGE_ID | QUAD_ID);
  EXPECT_FALSE(MeshBase().hasId(0));
  EXPECT_EQ(MeshBase().maxId(), -1);
  m.edgeId[0] = 4, m.edgeId[1] = -3, m.quadId[0] = 11;
  EXPECT_TRUE(m.hasId(-3));
  EXPECT_TRUE(m.hasId(11));
  // The triangle and the vertices have no id arrays here, and a missing array must not count as id
  // 0.
  EXPECT_FALSE(m.hasId(0));
  EXPECT_EQ(m.maxId(), 11);
}

// A rectangle from a mesh spans the x and y of its positions, whatever their z; a mesh without
// vertices gives the zero rectangle.
TEST(MeshBounds, RectFromMesh) {
  MeshBase mesh(3, 0, 0, 0, 0);
  mesh.position[0] = Vec(2, -1, 30);
  mesh.position[1] = Vec(-3, 4, -50);
  mesh.position[2] = Vec(0.5f, 0.25f, 7);
  Rect rect(Vec2(9, 9), Vec2(9, 9));
  EXPECT_EQ(&rect.fromMeshBase(mesh), &rect);
  EXPECT_EQ(rect.min, Vec2(-3, -1));
  EXPECT_EQ(rect.max, Vec2(2, 4));
  MeshBase none;
  rect.fromMeshBase(none);
  EXPECT_EQ(rect.min, Vec2(0, 0));
  EXPECT_EQ(rect.max, Vec2(0, 0));
}

// Parts marked PART_MARKED may be left out of a level's box and so of the mesh's.
TEST(MeshBounds, MarkedPartsLeftOut) {
  Mesh mesh;
  mesh.New();  // no positions: counts for no box
  MeshPart &marked = mesh.New();
  marked.base.create(2, 0, 0, 0, 0);
  marked.base.position[0] = Vec(1, 2, 3);
  marked.base.position[1] = Vec(5, 6, 7);
  marked.flag = PART_MARKED;
  // True skips the marked part and the other one has no positions, so nothing is left to measure:
  // the box and lodCenter are zeroed.
  EXPECT_FALSE(mesh.setBox(true));
  EXPECT_EQ(mesh.box.min, Vec(0, 0, 0));
  EXPECT_EQ(mesh.box.max, Vec(0, 0, 0));
  EXPECT_EQ(mesh.lodCenter, Vec(0, 0, 0));
  EXPECT_TRUE(mesh.setBox(false));
  EXPECT_EQ(mesh.box.min, Vec(1, 2, 3));
  EXPECT_EQ(mesh.box.max, Vec(5, 6, 7));
  // lodCenter follows the box's midpoint: (1 + 5) / 2 = 3 for x.
  EXPECT_EQ(mesh.lodCenter, Vec(3, 4, 5));
  Box box;
  EXPECT_TRUE(mesh.getBox(box));
  EXPECT_EQ(box.max, Vec(5, 6, 7));
}
