#include <gtest/gtest.h>

#include <cstring>

#include "animation/AnimatedSkeleton.h"
#include "geometry/Quad.h"
#include "geometry/Tri.h"
#include "image/LockMode.h"
#include "math/Random.h"
#include "memory/Memory.h"
#include "mesh/Mesh.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshRender.h"
#include "support/MemoryDisplay.h"

using namespace XN;

namespace {
constexpr UInt SkinnedArrays = VERTEX_POSITION | VERTEX_BONES | VERTEX_WEIGHTS;

// Triangle t of the mesh: the right triangle (0,0,0), (1,0,0), (0,1,0) scaled by size and moved
// to (3t, 0, 0) (x at 3t + 50 for the large ones), vertices 3t to 3t + 2 carrying bones and
// weights.
void SampledTriangles(MeshBase &m, Int tris, Flt size, UInt flag, const VecB4 &bones = VecB4(0, 0, 0, 0), const VecB4 &weights = VecB4(255, 0, 0, 0)) {
  m.create(tris * 3, 0, tris, 0, flag);
  for (Int t = 0; t < tris; t++) {
    const Vec o(Flt(3 * t) + (size > 1 ? 50 : 0), 0, 0);
    m.position[3 * t] = o, m.position[3 * t + 1] = o + Vec(size, 0, 0), m.position[3 * t + 2] = o + Vec(0, size, 0);
    m.triVertices[t] = VecI(3 * t, 3 * t + 1, 3 * t + 2);
  }
  for (Int v = 0; v < m.vertexCount; v++) {
    if (m.bones) m.bones[v] = bones;
    if (m.weights) m.weights[v] = weights;
  }
}
// Inside the right triangle of that size at o (z 0), a little tolerance for rounding.
Bool InSampledTri(const Vec &p, const Vec &o, Flt size) {
  const Vec d = (p - o) * (1 / size);
  return d.x >= -1e-5f && d.y >= -1e-5f && d.x + d.y <= 1 + 1e-5f && d.z == 0;
}
Matrix MovedMatrix(const Vec &pos) { return Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), pos); }
// A skeleton of that many bones: the root moved by (0, 0, 7), bone i by (100, 0, 0) for i = 0 and
// (0, 100, 0) for i = 1.
AnimatedSkeleton PosedSkeleton(Int bones) {
  AnimatedSkeleton s;
  s.root.matrix = MovedMatrix(Vec(0, 0, 7));
  s.bones.setNum(bones);
  for (Int i = 0; i < bones; i++) s.bones[i].matrix = MovedMatrix(i == 0 ? Vec(100, 0, 0) : Vec(0, 100, 0));
  return s;
}
// Chi-squared of two counts expected equal, below the 0.1% bound of one degree of freedom.
void ExpectEvenSplit(Int a, Int b) {
  const Dbl chi = Dbl(a - b) * Dbl(a - b) / Dbl(a + b);
  EXPECT_LT(chi, 10.83) << a << " against " << b;
}
Bool SameRandomState(const Random &a, const Random &b) { return a.state[0] == b.state[0] && a.state[1] == b.state[1]; }
}  // namespace

// A part on the generator called, then the face and its point on GlobalRandom; parts of very
// different areas are picked half and half.
TEST(RandomPointMesh, PartOnTheCalledGeneratorFaceAndPointOnTheGlobal) {
  Mesh mesh;
  mesh.create(2);
  SampledTriangles(mesh.parts[0].base, 1, 1, VERTEX_POSITION);
  SampledTriangles(mesh.parts[1].base, 1, 40, VERTEX_POSITION);
  Random local(12345u, 678u, 9u, 10u);
  GlobalRandom = Random(1u, 2u, 3u, 4u);
  Int counts[2] = {};
  for (Int i = 0; i < 4000; i++) {
    Random part_draw = local, global = GlobalRandom;
    const Vec p = local.point(mesh);
    const Int part = Int(part_draw.below(2));
    global.below(1);
    const Tri &tri = Tri().set(mesh.parts[part].base.position[0], mesh.parts[part].base.position[1], mesh.parts[part].base.position[2]);
    ASSERT_EQ(p, global.point(tri, true)) << i;
    ASSERT_TRUE(SameRandomState(local, part_draw) && SameRandomState(GlobalRandom, global)) << i;
    ASSERT_TRUE(InSampledTri(p, mesh.parts[part].base.position[0], part ? 40 : 1)) << i;
    counts[part]++;
  }
  ExpectEvenSplit(counts[0], counts[1]);
  Mesh empty;
  Random before = local;
  EXPECT_EQ(local.point(empty), Vec(0, 0, 0));
  EXPECT_TRUE(SameRandomState(before, local));
}

// A triangle and a quad of different areas are picked half and half; the generator called stays
// as it was.
TEST(RandomPointMesh, BaseFacesByIndexOnTheGlobalGeneratorOnly) {
  MeshBase m;
  m.create(7, 0, 1, 1, VERTEX_POSITION);
  const Vec pos[7] = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0), Vec(10, 0, 0), Vec(30, 0, 0), Vec(30, 20, 0), Vec(10, 20, 0)};
  for (Int v = 0; v < 7; v++) m.position[v] = pos[v];
  m.triVertices[0] = VecI(0, 1, 2);
  m.quadVertices[0] = VecI4(3, 4, 5, 6);
  Random local(77u, 1u, 2u, 3u);
  const Random kept = local;
  GlobalRandom = Random(5u, 6u, 7u, 8u);
  Int counts[2] = {};
  for (Int i = 0; i < 4000; i++) {
    const Random global = GlobalRandom;
    const Vec p = local.point(m);
    ASSERT_FALSE(SameRandomState(global, GlobalRandom));
    const Bool quad = p.x >= 10;
    if (quad) ASSERT_TRUE(p.x <= 30 && p.y >= 0 && p.y <= 20 && p.z == 0) << i;
    else ASSERT_TRUE(InSampledTri(p, Vec(0, 0, 0), 1)) << i;
    counts[quad]++;
  }
  EXPECT_TRUE(SameRandomState(local, kept));
  ExpectEvenSplit(counts[0], counts[1]);
}

// The bone under the largest weight (the lower index on a tie), the root for byte 0, for a number
// past the bones and for a skeleton of no bones; no skinning without a skeleton or without weights.
TEST(RandomPointMesh, CornersSkinnedByTheBoneOfTheLargestWeight) {
  struct Case {
    VecB4 bones, weights;
    Int skeleton_bones;
    UInt flag;
    Bool skeleton;
    Vec moved;
  };
  const Case cases[] = {
      {VecB4(2, 1, 0, 0), VecB4(64, 64, 0, 0), 2, SkinnedArrays, true, Vec(0, 100, 0)},  // tie: byte 0
      {VecB4(2, 1, 0, 0), VecB4(10, 64, 0, 0), 2, SkinnedArrays, true, Vec(100, 0, 0)},
      {VecB4(2, 1, 0, 0), VecB4(0, 10, 200, 0), 2, SkinnedArrays, true, Vec(0, 0, 7)},  // byte 0: the root
      {VecB4(3, 1, 0, 0), VecB4(255, 0, 0, 0), 2, SkinnedArrays, true, Vec(0, 0, 7)},   // past the bones
      {VecB4(1, 2, 0, 0), VecB4(255, 0, 0, 0), 0, SkinnedArrays, true, Vec(0, 0, 7)},   // no bones
      {VecB4(1, 2, 0, 0), VecB4(255, 0, 0, 0), 2, SkinnedArrays, false, Vec(0, 0, 0)},
      {VecB4(1, 2, 0, 0), VecB4(255, 0, 0, 0), 2, VERTEX_POSITION | VERTEX_BONES, true, Vec(0, 0, 0)},
  };
  for (const Case &c : cases) {
    MeshBase m;
    SampledTriangles(m, 1, 1, c.flag, c.bones, c.weights);
    const AnimatedSkeleton skeleton = PosedSkeleton(c.skeleton_bones);
    for (Int i = 0; i < 20; i++)
      ASSERT_TRUE(InSampledTri(Random().point(m, c.skeleton ? &skeleton : nullptr), c.moved, 1)) << c.moved.x << " " << c.moved.y << " " << c.moved.z;
  }
}

// No faces, no positions or a corner outside the vertices give (0, 0, 0).
TEST(RandomPointMesh, BaseWithoutUsableFacesGivesTheOrigin) {
  MeshBase none, no_positions, outside;
  SampledTriangles(no_positions, 2, 1, VERTEX_POSITION);
  no_positions.exclude(VERTEX_POSITION);
  SampledTriangles(outside, 1, 1, VERTEX_POSITION);
  outside.triVertices[0].y = 99;
  GlobalRandom = Random(3u, 4u, 5u, 6u);
  for (const MeshBase *m : {&none, &no_positions, &outside}) EXPECT_EQ(Random().point(*m), Vec(0, 0, 0));
  MeshBase negative;
  SampledTriangles(negative, 1, 1, VERTEX_POSITION);
  negative.triVertices[0].z = -1;
  EXPECT_EQ(Random().point(negative), Vec(0, 0, 0));
}

class RandomPointMeshRender : public XNTest::MemoryDisplay {};

// The buffers give the same point as the geometry they were built from, for the same face and
// seed; a part without CPU faces draws from its buffers.
TEST_F(RandomPointMeshRender, BuffersAgreeWithTheirGeometry) {
  MeshBase base;
  SampledTriangles(base, 30, 1, SkinnedArrays, VecB4(2, 1, 0, 0), VecB4(30, 200, 0, 0));
  MeshPart part;
  ASSERT_TRUE(part.render.create(base, 0xFFFFFFFF, false, false));
  const AnimatedSkeleton skeleton = PosedSkeleton(2);
  for (UInt seed = 1; seed < 40; seed++) {
    GlobalRandom = Random(seed, 9u, 1u, 2u);
    const Vec from_base = Random().point(base, &skeleton);
    const Random after = GlobalRandom;
    GlobalRandom = Random(seed, 9u, 1u, 2u);
    EXPECT_EQ(Random().point(part, &skeleton), from_base) << seed;
    EXPECT_TRUE(SameRandomState(after, GlobalRandom));
    const Vec local = from_base - Vec(100, 0, 0);
    EXPECT_TRUE(InSampledTri(local, Vec(Flt(3 * Int(local.x / 3)), 0, 0), 1)) << seed;
  }
  EXPECT_EQ(part.render.vertexBuffer.lockCount, 0);
  EXPECT_EQ(part.render.indexBuffer.lockCount, 0);
}

// Bone bytes go through the table of the split holding the face: with splits of 10 and 20
// triangles triangle 15 uses the second; a face past every split keeps its own byte.
TEST_F(RandomPointMeshRender, BoneSplitTableOfTheFace) {
  MeshBase base;
  SampledTriangles(base, 30, 1, SkinnedArrays, VecB4(1, 0, 0, 0), VecB4(255, 0, 0, 0));
  MeshRender render;
  ASSERT_TRUE(render.create(base, 0xFFFFFFFF, false, false));
  render.splitCount = 2;
  render.splits = AllocZero<BoneSplit>(2);
  for (Int b = 0; b < 256; b++) render.splits[0].bones[b] = render.splits[1].bones[b] = Byte(b);
  render.splits[1].bones[1] = 2;
  const AnimatedSkeleton skeleton = PosedSkeleton(2);
  struct Case {
    Int first, second, tri;
    Vec moved;
  };
  const Case cases[] = {
      {10, 20, 15, Vec(0, 100, 0)},  // the second table: byte 1 to 2
      {10, 20, 9, Vec(100, 0, 0)},
      {10, 20, 10, Vec(0, 100, 0)},
      {10, 5, 20, Vec(100, 0, 0)},  // no split covers it
  };
  for (const Case &c : cases) {
    render.splits[0].triCount = c.first, render.splits[1].triCount = c.second;
    UInt seed = 1;
    while (Random(seed, 0u, 0u, 0u).below(30) != UInt(c.tri)) seed++;
    GlobalRandom = Random(seed, 0u, 0u, 0u);
    const Vec p = Random().point(render, &skeleton);
    EXPECT_TRUE(InSampledTri(p - c.moved, Vec(Flt(3 * c.tri), 0, 0), 1)) << c.tri << " " << p.x << " " << p.y;
  }
}

// A buffer that cannot be locked, or an index outside the vertices, gives (0, 0, 0) with both
// buffers as they were.
TEST_F(RandomPointMeshRender, FailedLockOrBadIndexGivesTheOrigin) {
  MeshBase base;
  SampledTriangles(base, 1, 1, VERTEX_POSITION);
  MeshRender render;
  ASSERT_TRUE(render.create(base, 0xFFFFFFFF, false, false));
  ASSERT_NE(render.vertexBuffer.lock(LOCK_WRITE), nullptr);
  EXPECT_EQ(Random().point(render), Vec(0, 0, 0));
  EXPECT_EQ(render.vertexBuffer.lockCount, 1);
  EXPECT_EQ(render.indexBuffer.lockCount, 0);
  render.vertexBuffer.unlock();
  Byte *ind = render.indexBuffer.lock(LOCK_READ_WRITE);
  ASSERT_NE(ind, nullptr);
  const Int bad = 9999;
  if (render.is16()) {
    const UShort b16 = UShort(bad);
    std::memcpy(ind + 2, &b16, 2);
  } else {
    std::memcpy(ind + 4, &bad, 4);
  }
  render.indexBuffer.unlock();
  ASSERT_NE(render.indexBuffer.lock(LOCK_WRITE), nullptr);
  EXPECT_EQ(Random().point(render), Vec(0, 0, 0));
  EXPECT_EQ(render.vertexBuffer.lockCount, 0);
  EXPECT_EQ(render.indexBuffer.lockCount, 1);
  render.indexBuffer.unlock();
  EXPECT_EQ(Random().point(render), Vec(0, 0, 0));  // the index outside the vertices
  EXPECT_EQ(render.vertexBuffer.lockCount, 0);
  EXPECT_EQ(render.indexBuffer.lockCount, 0);
}
