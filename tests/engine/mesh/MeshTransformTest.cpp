/*
 * Exercises the operations of MeshBase that change geometry in place: moves and scales, matrix
 * transforms, mirrors, winding reversal, skinning and generated texture coordinates. Moves,
 * matrices and mirrors start from the small shape built by TriAndQuad, while the skinning, texture
 * and listed-face tests build their own vertices. Several tests run a chain of calls on one mesh,
 * so an expected value includes the effect of the calls before it, and inserting or reordering a
 * step changes the numbers after it. Tables of cases that need a fresh state build a new mesh
 * inside the loop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "animation/AnimatedSkeleton.h"
#include "animation/Skeleton.h"
#include "geometry/Ball.h"
#include "geometry/Box.h"
#include "math/Plane.h"
#include "geometry/Tube.h"
#include "math/Matrix.h"
#include "mesh/MeshBase.h"
#include "support/VecInts.h"

using namespace XN;
using XNTest::Ints;
using XNTest::ToInts;

namespace {
void ExpectVecNear(const Vec &a, const Vec &b, Flt tol = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}
void ExpectUvNear(const Vec2 &a, const Vec2 &b, Flt tol = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
}

// One triangle (0, 1, 2) and one quad (0, 1, 2, 3) on four vertices, with the given arrays.
void TriAndQuad(MeshBase &m, UInt flag) {
  // The counts are vertices, edges, triangles and quads. The position and index arrays follow from
  // these counts even when flag does not name them, so they are filled below without a null check;
  // the other arrays stay null unless flag asks for them.
  m.create(4, 1, 1, 1, flag);
  const Vec p[4] = {Vec(0, 0, 0), Vec(0, 1, 0), Vec(1, 1, 0), Vec(1, 0, 0)};
  for (Int i = 0; i < 4; i++) {
    m.position[i] = p[i];
    if (m.normal) m.normal[i] = Vec(0, 0, -1);
    if (m.tangent) m.tangent[i] = Vec(1, 0, 0);
    // v runs against y, so (0, 1, 0) gets (0, 0) and (1, 0, 0) gets (1, 1). The tangent +x is the
    // direction in which u grows.
    if (m.uv0) m.uv0[i] = Vec2(p[i].x, 1 - p[i].y);
  }
  m.edgeVertices[0] = VecI2(0, 1);
  m.triVertices[0] = VecI(0, 1, 2);
  m.quadVertices[0] = VecI4(0, 1, 2, 3);
  if (m.edgeNormal) m.edgeNormal[0] = Vec(-1, 0, 0);
  if (m.edgeFlag) m.edgeFlag[0] = 1;
  if (m.triNormal) m.triNormal[0] = Vec(0, 0, -1);
  if (m.quadNormal) m.quadNormal[0] = Vec(0, 0, -1);
}
}  // namespace

TEST(MeshTransform, MovesScalesAndFits) {
  MeshBase m;
  TriAndQuad(m, VERTEX_NORMAL | VERTEX_POSITION2);
  for (Int i = 0; i < 4; i++) m.position2[i] = m.position[i];
  // Vertex 2 at (1, 1, 0) scales to (2, -1, 0) and moves to (3, 0, 1), then to (3, 0, 2), and the
  // last scale makes it (3, 0, 6). In scaleMove the scale comes first; the other order would give
  // (4, -2, 1) after the first call.
  m.scaleMove(Vec(2, -1, 1), Vec(1, 1, 1)).move(Vec(0, 0, 1)).scale(Vec(1, 1, 3));
  EXPECT_EQ(m.position[2], Vec(3, 0, 6));
  EXPECT_EQ(m.position2[2], Vec(3, 0, 6));
  EXPECT_EQ(m.normal[2], Vec(0, 0, -1));  // directions stay under any scale

  // A flat mesh (zero depth) pressed onto box.min on that axis; the others stretched.
  m.fit(Box(Vec(-1, 10, 5), Vec(1, 20, 7)));
  for (Int i = 0; i < 4; i++) EXPECT_EQ(m.position[i].z, 5);
  Box b;
  ASSERT_TRUE(m.getBox(b));
  // Before the fit x ran from 1 to 3 and y from 0 to 1, so both are stretched over the full box. z
  // has no extent to divide by, which is why max.z below is 5 and not the box's 7.
  EXPECT_EQ(b.min, Vec(-1, 10, 5));
  EXPECT_EQ(b.max, Vec(1, 20, 5));
  MeshBase none;
  none.fit(b);  // no positions: nothing to do
  EXPECT_EQ(none.vertexCount, 0);
}

TEST(MeshTransform, MatricesMoveDirectionsByTheInverseScaledAxes) {
  MeshBase m;
  TriAndQuad(m, VERTEX_NORMAL | VERTEX_TANGENT | TRI_NORMAL);
  m.normal[0] = Vec(1, 1, 0) / std::sqrt(2.0f);
  Matrix scale2(Vec(2, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 5));
  m.transform(scale2);
  // A normal has to shrink along an axis that stretches to stay perpendicular to its surface: (1,
  // 1, 0) with x halved is (0.5, 1, 0), whose length is the square root of 1.25. Using the matrix
  // directly would give (2, 1, 0) before normalising.
  ExpectVecNear(m.normal[0], Vec(0.5f, 1, 0) / std::sqrt(1.25f));
  EXPECT_EQ(m.position[2], Vec(2, 1, 5));
  ExpectVecNear(m.tangent[1], Vec(1, 0, 0));  // renormalised
  EXPECT_EQ(ToInts(m.triVertices[0]), (Ints{0, 1, 2}));  // a mirroring matrix keeps the windings too
  m.transform(Matrix3(Vec(-1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1)));
  EXPECT_EQ(m.position[2], Vec(-2, 1, 5));
  // This differs from mirrorX, which reverses the index order as well; a caller mirroring through
  // a matrix has to call reverse() itself if the faces must keep their side.
  EXPECT_EQ(ToInts(m.triVertices[0]), (Ints{0, 1, 2}));
  // A zero axis stays zero in the directions.
  m.transform(Matrix3(Vec(0, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1)));
  // normal[0].x was about -0.447 before this call, so the zero comes from the transform. A plain
  // division by the squared axis length would give an infinity or NaN here, and NaN fails this
  // comparison.
  EXPECT_EQ(m.normal[0].x, 0);
}

TEST(MeshTransform, MirrorsAndReversal) {
  struct Case {
    const char *what;
    MeshBase &(MeshBase::*op)();
    Vec position2;  // of vertex 2 at (1, 1, 0) moved to (1, 2, 3) first
  } cases[] = {
      {"mirrorX", &MeshBase::mirrorX, Vec(-1, 2, 3)},
      {"mirrorY", &MeshBase::mirrorY, Vec(1, -2, 3)},
      {"mirrorZ", &MeshBase::mirrorZ, Vec(1, 2, -3)},
      {"mirrorXSwapYZ", &MeshBase::mirrorXSwapYZ, Vec(-1, 3, -2)},
  };
  for (const Case &c : cases) {
    MeshBase m;
    TriAndQuad(m, VERTEX_NORMAL | VERTEX_TANGENT | VERTEX_UV0);
    // Three different coordinates make a changed sign or swapped axis visible. mirrorXSwapYZ maps
    // (x, y, z) to (-x, z, -y), a mirror plus a quarter turn about x, so it flips the handedness
    // like the plain mirrors and the same reversed windings are expected.
    m.position[2] = Vec(1, 2, 3);
    (m.*c.op)();
    EXPECT_EQ(m.position[2], c.position2) << c.what;
    EXPECT_EQ(ToInts(m.triVertices[0]), (Ints{2, 1, 0})) << c.what;
    EXPECT_EQ(ToInts(m.quadVertices[0]), (Ints{3, 2, 1, 0})) << c.what;
    EXPECT_EQ(ToInts(m.edgeVertices[0]), (Ints{1, 0})) << c.what;
    EXPECT_NE(m.binormal, nullptr) << c.what;  // tangents without binormals gain binormals
  }

  // reverse(): normals negated, edge normals only without edge flags, tangents kept.
  for (Bool flags : {false, true}) {
    MeshBase m;
    TriAndQuad(m, VERTEX_NORMAL | VERTEX_TANGENT | VERTEX_UV0 | EDGE_NORMAL | TRI_NORMAL | QUAD_NORMAL | (flags ? UInt(EDGE_FLAG) : 0u));
    m.reverse();
    EXPECT_EQ(m.normal[1], Vec(0, 0, 1));
    EXPECT_EQ(m.tangent[1], Vec(1, 0, 0));
    EXPECT_EQ(m.triNormal[0], Vec(0, 0, 1));
    EXPECT_EQ(m.quadNormal[0], Vec(0, 0, 1));
    EXPECT_EQ(m.edgeNormal[0], flags ? Vec(-1, 0, 0) : Vec(1, 0, 0));
    EXPECT_EQ(ToInts(m.triVertices[0]), (Ints{2, 1, 0}));
    // Negating the normal while keeping the tangent changes the sign of their cross product, so
    // the binormal direction can no longer be left implied by the other two and is expected as an
    // array of its own.
    EXPECT_NE(m.binormal, nullptr);
  }

  // reverse(face): one face and its normal; references outside the faces do nothing.
  struct FaceCase {
    // The top bit selects quads and the remaining bits are the index: 0 is triangle 0 and
    // 0x80000000 is quad 0. With one face of each kind, 1 and 0x80000001 are one past the end, and
    // -1 reads as a quad with a huge index.
    Int face;
    Ints tri, quad;
  } faces[] = {
      {0, {2, 1, 0}, {0, 1, 2, 3}},
      {Int(0x80000000u), {0, 1, 2}, {3, 2, 1, 0}},
      {-1, {0, 1, 2}, {0, 1, 2, 3}},
      {1, {0, 1, 2}, {0, 1, 2, 3}},
      {Int(0x80000001u), {0, 1, 2}, {0, 1, 2, 3}},
  };
  for (const FaceCase &c : faces) {
    MeshBase m;
    TriAndQuad(m, VERTEX_NORMAL | TRI_NORMAL | QUAD_NORMAL);
    m.reverse(c.face);
    EXPECT_EQ(ToInts(m.triVertices[0]), c.tri) << c.face;
    EXPECT_EQ(ToInts(m.quadVertices[0]), c.quad) << c.face;
    // The expected first index tells whether this face was to be turned: 2 means a reversed
    // triangle, whose normal must now point to +z. The quad check below works the same way with 3.
    EXPECT_EQ(m.triNormal[0].z, c.tri[0] == 2 ? 1 : -1) << c.face;
    EXPECT_EQ(m.quadNormal[0].z, c.quad[0] == 3 ? 1 : -1) << c.face;
    EXPECT_EQ(m.normal[0], Vec(0, 0, -1));  // vertex normals stay
  }
}

TEST(MeshTransform, AnimateBakesTheWeightedPose) {
  // Two weights are read from bytes and the third is what they leave of 1, so all-zero bytes put
  // the full weight on the third bone index.
  MeshBase m(3, 0, 0, 0, VERTEX_NORMAL | VERTEX_BONES | VERTEX_WEIGHTS);
  for (Int i = 0; i < 3; i++) m.position[i] = Vec(1, 0, 0), m.normal[i] = Vec(1, 0, 0);
  m.bones[0] = VecB4(1, 0, 0, 2), m.weights[0] = VecB4(255, 0, 0, 77);  // w3 = 0: the 4th byte is never read
  m.bones[1] = VecB4(1, 2, 0, 0), m.weights[1] = VecB4(0, 0, 0, 0);    // all of w3, on bone 0
  m.bones[2] = VecB4(9, 0, 0, 0), m.weights[2] = VecB4(255, 0, 0, 0);  // bone 9 beyond the list: matrix 0
  // The bone bytes index this list directly: entry 0 is the root and entry i + 1 is skeleton bone
  // i. A byte of 1 therefore means the matrix marked bone 0 below, and a byte of 0 means the root.
  Matrix list[3] = {
      Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 10)),  // root: a move
      Matrix(Vec(0, 1, 0), Vec(-1, 0, 0), Vec(0, 0, 1), Vec(0, 0, 0)),  // bone 0: a quarter turn
      Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(5, 0, 0)),
  };
  m.animate(Memp<Matrix>(list, 0));  // an empty list does nothing
  EXPECT_EQ(m.position[0], Vec(1, 0, 0));
  m.animate(Memp<Matrix>(list, 3));
  // The quarter turn takes (1, 0, 0) to (0, 1, 0). The last matrix moves by 5 in x and is named
  // only where its weight must not count, so reading the fourth weight byte of vertex 0 would
  // shift this result.
  ExpectVecNear(m.position[0], Vec(0, 1, 0));
  ExpectVecNear(m.normal[0], Vec(0, 1, 0));
  ExpectVecNear(m.position[1], Vec(1, 0, 10));
  ExpectVecNear(m.position[2], Vec(1, 0, 10));

  MeshBase unskinned(1, 0, 0, 0, 0);
  unskinned.position[0] = Vec(1, 2, 3);
  // The mesh has neither bones nor weights, so it is left as it is; falling back to the root
  // matrix would have added 10 to z.
  unskinned.animate(Memp<Matrix>(list, 3));
  EXPECT_EQ(unskinned.position[0], Vec(1, 2, 3));
}

TEST(MeshTransform, AnimateBySkeletonUsesTheRootThenTheBones) {
  MeshBase m(2, 0, 0, 0, VERTEX_BONES | VERTEX_WEIGHTS);
  m.position[0] = m.position[1] = Vec(1, 0, 0);
  m.bones[0] = VecB4(1, 0, 0, 0), m.weights[0] = VecB4(255, 0, 0, 0);  // bone 0: list entry 1
  m.bones[1] = VecB4(0, 0, 0, 0), m.weights[1] = VecB4(255, 0, 0, 0);  // the root
  Skeleton skel;
  skel.bones.setNum(1);
  AnimatedSkeleton anim;
  anim.create(&skel, 1, Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 10)));
  anim.bones[0].matrix = Matrix(Vec(0, 1, 0), Vec(-1, 0, 0), Vec(0, 0, 1), Vec(0, 0, 0));
  m.animate(anim);
  // There is no z of 10 here: a bone's matrix is used as the complete transform and the root's is
  // not applied on top of it.
  ExpectVecNear(m.position[0], Vec(0, 1, 0));
  ExpectVecNear(m.position[1], Vec(1, 0, 10));
}

TEST(MeshTransform, TextureMappings) {
  MeshBase m(2, 0, 0, 0, 0);
  m.position[0] = Vec(0, 0, 0);
  m.position[1] = Vec(1, 1, 0);
  m.texMove(Vec2(1, 1), 0);  // an absent channel is not created by an edit
  EXPECT_EQ(m.uv0, nullptr);
  m.texMap(1, 3);  // no such channel
  EXPECT_EQ(m.flag() & (VERTEX_UV0 | VERTEX_UV1 | VERTEX_UV2), 0u);
  m.texMap(1, 0);
  ASSERT_NE(m.uv0, nullptr);
  // The flat mapping at scale 1 gives (x, 1 - y), so v grows downwards.
  EXPECT_EQ(m.uv0[0], Vec2(0, 1));
  EXPECT_EQ(m.uv0[1], Vec2(1, 0));

  m.texScale(Vec2(2, 3), 0).texMove(Vec2(1, 0), 0).texRotate(Flt(M_PI / 2), 0);
  ExpectUvNear(m.uv0[0], Vec2(-3, 1));  // (0, 1) scaled (0, 3), moved (1, 3), turned (-3, 1)
  m.texMap(Matrix(Vec(0, 1, 0), Vec(1, 0, 0), Vec(0, 0, 1), Vec(5, 0, 0)), 2);  // x and y swapped, moved
  // The point (1, 1, 0) goes through the matrix to (6, 1, 0) and its x and y are taken as they
  // are, without the flip of v that the flat mapping makes.
  EXPECT_EQ(m.uv2[1], Vec2(6, 1));
  m.texMove(Vec2(1, 1), 7);  // 3 or more: nothing
  EXPECT_EQ(m.uv2[1], Vec2(6, 1));

  struct Case {
    const char *what;
    Vec p;
    Vec2 uv;
  };
  const Ball ball(2, Vec(0, 1, 0));
  // u is the fraction of a turn about the y axis from +x towards +z, and v goes from 0 at the top
  // to 1 at the bottom. Directly on the axis there is no angle to measure; the small z at the
  // bottom gives it one, a quarter turn, and the looser tolerance below allows for that offset.
  const Case balls[] = {{"+x", Vec(2, 1, 0), Vec2(0, 0.5f)}, {"top", Vec(0, 3, 0), Vec2(0, 0)}, {"+z", Vec(0, 1, 2), Vec2(0.25f, 0.5f)}, {"bottom", Vec(0, -1, 0.001f), Vec2(0.25f, 1)}};
  for (const Case &c : balls) {
    m.position[0] = c.p;
    m.texMap(ball, 1);
    SCOPED_TRACE(c.what);
    ExpectUvNear(m.uv1[0], c.uv, 1e-3f);
  }
  const Tube tube(1, 2, Vec(0, 0, 0), Vec(0, 1, 0));
  // u is a signed fraction of a turn, so -z gives -0.25 and not 0.75. The heights 1 and -1 land at
  // v 0.25 and 0.75.
  const Case tubes[] = {{"top", Vec(1, 1, 0), Vec2(0, 0.25f)}, {"foot", Vec(0, -1, -1), Vec2(-0.25f, 0.75f)}};
  for (const Case &c : tubes) {
    m.position[0] = c.p;
    m.texMap(tube, 1);
    ExpectUvNear(m.uv1[0], c.uv);
  }
  // On a plane the axes are those of Matrix3::setDir(normal).
  Plane plane{Vec(0, 0, 1), Vec(0, 0, 1)};
  Matrix3 axes;
  axes.setDir(plane.normal);
  // Building the point from the axes keeps the test independent of which directions setDir picks:
  // 2 along x and 5 along y from plane.pos must come back as (2, 5).
  m.position[0] = plane.pos + axes.x * 2 + axes.y * 5;
  m.texMap(plane, 0);
  ExpectUvNear(m.uv0[0], Vec2(2, 5));
}

TEST(MeshTransform, ReverseListedFaces) {
  // Two triangles sharing the side 1-2 and one vertex no face uses.
  auto make = [](MeshBase &m, UInt flag) {
    m.create(5, 0, 2, 0, flag);
    const Vec p[5] = {Vec(0, 0, 0), Vec(0, 1, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(9, 9, 9)};
    for (Int i = 0; i < 5; i++) {
      m.position[i] = p[i];
      if (m.normal) m.normal[i] = Vec(0, 0, -1);
    }
    m.triVertices[0] = VecI(0, 1, 2);
    m.triVertices[1] = VecI(2, 1, 3);
  };
  struct Case {
    const char *what;
    UInt flag;
    std::vector<Int> faces;
    // The unused vertex is dropped, leaving 4. With normals the turned triangle also needs its own
    // copies of vertices 1 and 2, facing the other way, which makes 6; without normals the copies
    // equal the originals and merge back to 4. A list holding only invalid faces still gets this
    // cleanup, but an empty list returns the mesh untouched with 5.
    Int vtxs;
    Ints last_tri_positions_x;  // x of the last triangle's corners
  } cases[] = {
      {"turned, normals split the shared side", VERTEX_NORMAL, {1}, 6, {1, 0, 1}},
      {"turned, positions weld back", 0, {1}, 4, {1, 0, 1}},
      {"out of range: nothing turned, unused vertex gone", VERTEX_NORMAL, {2, Int(0x80000000u)}, 4, {1, 0, 1}},
      {"empty list: nothing", VERTEX_NORMAL, {}, 5, {1, 0, 1}},
  };
  for (const Case &c : cases) {
    MeshBase m;
    make(m, c.flag);
    m.reverse(Memp<Int>(c.faces.data(), Int(c.faces.size())));
    EXPECT_EQ(m.vertexCount, c.vtxs) << c.what;
    ASSERT_EQ(m.triCount, 2) << c.what;
    const VecI &t = m.triVertices[1];
    // These x values are 1, 0, 1 for the winding (2, 1, 3) and for (3, 1, 2), so they cannot show
    // a reversal. The y of the first corner does: 0 for vertex 2, 1 for vertex 3.
    EXPECT_EQ((Ints{Int(m.position[t.x].x), Int(m.position[t.y].x), Int(m.position[t.z].x)}), c.last_tri_positions_x) << c.what;
    Bool turned = !c.faces.empty() && c.faces[0] == 1;
    // The turned triangle is wound the other way: its corners run (3, 1, 2) by position.
    EXPECT_EQ(m.position[t.x].y, turned ? 1 : 0) << c.what;
    // The middle corner is the shared vertex 1 in both windings, so this reads the normal of the
    // turned triangle's own copy.
    if (m.normal) { EXPECT_EQ(m.normal[t.y].z, turned ? 1 : -1) << c.what; }
  }
}
