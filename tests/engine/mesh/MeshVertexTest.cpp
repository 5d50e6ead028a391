#include "mesh/MeshVertex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "animation/Skeleton.h"
#include "geometry/PolyClip.h"
#include "math/Matrix.h"
#include "memory/Sort.h"
#include "mesh/BoneWeights.h"
#include "mesh/MeshBase.h"

using namespace XN;

namespace {
Bool SameBytes(const VecB4 &a, const VecB4 &b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
Bool SameColor(const Color &a, const Color &b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
}  // namespace

TEST(MeshVertex, ReadAndWriteByIndex) {
  MeshBase m;
  m.create(2, 0, 0, 0, VERTEX_NORMAL | VERTEX_COLOR | VERTEX_DUPLICATE | VERTEX_FLAG);
  m.vertexFlag[1] = 7;
  MeshVertex v;
  v.position = Vec(1, 2, 3);
  v.normal = Vec(0, 1, 0);
  v.uv0 = Vec2(5, 5);  // the mesh has no such array
  v.color = Color(1, 2, 3, 4);
  v.to(m, 1);
  v.to(m, 2);   // out of range: nothing
  v.to(m, -1);  // out of range: nothing
  EXPECT_EQ(m.position[1], Vec(1, 2, 3));
  EXPECT_EQ(m.duplicate[1], 1);
  EXPECT_EQ(m.vertexFlag[1], 7);

  MeshVertex r;
  r.from(m, 1);
  EXPECT_EQ(r.position, Vec(1, 2, 3));
  EXPECT_EQ(r.normal, Vec(0, 1, 0));
  EXPECT_EQ(r.uv0, Vec2(0, 0));
  EXPECT_TRUE(SameColor(r.color, Color(1, 2, 3, 4)));
  for (Int bad : {2, -1}) {
    r.from(m, bad);
    EXPECT_EQ(r.position, Vec(0, 0, 0));
    EXPECT_TRUE(SameColor(r.color, Color(255, 255, 255, 255)));  // a reset vertex is white
  }
}

TEST(MeshVertex, BlendAndAverage) {
  MeshVertex a, b, r;
  a.position = Vec(0, 0, 0);
  b.position = Vec(2, 4, 6);
  a.normal = Vec(1, 0, 0);
  b.normal = Vec(0, 1, 0);
  a.color = Color(0, 0, 0, 0);
  b.color = Color(255, 255, 255, 255);
  a.material = VecB4(255, 0, 0, 0);
  b.material = VecB4(0, 255, 0, 0);
  a.bones = VecB4(1, 0, 0, 0);
  a.weights = VecB4(255, 0, 0, 0);
  b.bones = VecB4(2, 0, 0, 0);
  b.weights = VecB4(255, 0, 0, 0);
  a.size = 1;
  b.size = 3;

  r.lerp(a, b, 0.5f);
  EXPECT_EQ(r.position, Vec(1, 2, 3));
  EXPECT_NEAR(r.normal.x, 0.70710678f, 1e-6f);
  EXPECT_NEAR(r.normal.y, 0.70710678f, 1e-6f);
  EXPECT_TRUE(SameColor(r.color, Color(128, 128, 128, 128)));  // 127.5 rounds up
  EXPECT_TRUE(SameBytes(r.material, VecB4(128, 128, 0, 0)));
  EXPECT_EQ(r.size, 2);
  EXPECT_EQ(r.weights.x + r.weights.y, 255);

  r.avg(a, b);
  EXPECT_TRUE(SameColor(r.color, Color(128, 128, 128, 128)));
  EXPECT_EQ(r.position, Vec(1, 2, 3));

  r.lerp(a, b, 0.25f);
  EXPECT_EQ(r.position, Vec(0.5f, 1, 1.5f));
  EXPECT_TRUE(SameBytes(r.bones, VecB4(1, 2, 0, 0)));  // the heavier first
  EXPECT_TRUE(SameBytes(r.weights, VecB4(191, 64, 0, 0)));

  b.normal = Vec(-1, 0, 0);
  r.lerp(a, b, 0.5f);
  EXPECT_EQ(r.normal, Vec(0, 0, 0));  // opposite directions cancel
  r.lerp(a, b, 0);
  EXPECT_EQ(r.position, a.position);
}

TEST(MeshVertex, PackBoneWeightsCases) {
  struct Case {
    const char *what;
    std::vector<BoneWeight> list;
    VecB4 bones, weights;
  };
  const Case cases[] = {
      {"empty", {}, VecB4(0, 0, 0, 0), VecB4(255, 0, 0, 0)},
      {"no weight", {{3, 0}, {4, -1}}, VecB4(0, 0, 0, 0), VecB4(255, 0, 0, 0)},
      {"repeated bone merged", {{5, 0.25f}, {7, 0.25f}, {5, 0.5f}}, VecB4(5, 7, 0, 0), VecB4(191, 64, 0, 0)},
      {"a weight rounding away clears its bone", {{3, 0.999f}, {4, 0.001f}}, VecB4(3, 0, 0, 0), VecB4(255, 0, 0, 0)},
      {"the heaviest three of five", {{1, 0.1f}, {2, 0.3f}, {3, 0.2f}, {4, 0.05f}, {5, 0.4f}}, VecB4(5, 2, 3, 0), VecB4(113, 85, 57, 0)},
      {"one bone", {{9, 0.3f}}, VecB4(9, 0, 0, 0), VecB4(255, 0, 0, 0)},
  };
  for (const Case &c : cases) {
    VecB4 bones(9, 9, 9, 9), weights(9, 9, 9, 9);
    PackBoneWeights(Memp<BoneWeight>(c.list.data(), Int(c.list.size())), bones, weights);
    EXPECT_TRUE(SameBytes(bones, c.bones)) << c.what << " " << Int(bones.x) << " " << Int(bones.y) << " " << Int(bones.z);
    EXPECT_TRUE(SameBytes(weights, c.weights)) << c.what << " " << Int(weights.x) << " " << Int(weights.y) << " " << Int(weights.z);
  }
}

// Distinct bones with weights from a few values, so most weights tie: the three bones kept are
// the first three of the engine's general sort, heaviest first, ties in that sort's order
// (every weight byte of such lists is above 0). Lists up to 40 pairs reach the quicksort past
// its insertion range.
TEST(MeshVertex, PackBoneWeightsKeepsTheGeneralSortsOrderOfEqualWeights) {
  std::mt19937 rng(170);
  auto heavier_first = [](const BoneWeight &a, const BoneWeight &b) { return a.weight > b.weight ? -1 : a.weight < b.weight ? 1 : 0; };
  for (Int round = 0; round < 3000; round++) {
    const Int n = 3 + Int(rng() % 38), values = 1 + Int(rng() % 3);
    std::vector<BoneWeight> list;
    for (Int i = 0; i < n; i++) list.push_back({i + 1, Flt(1 + rng() % UInt(values))});
    std::shuffle(list.begin(), list.end(), rng);
    std::vector<BoneWeight> sorted = list;
    Sort(sorted.data(), n, Int(sizeof(BoneWeight)), ElmCompare(+heavier_first));
    VecB4 bones, weights;
    PackBoneWeights(Memp<BoneWeight>(list.data(), n), bones, weights);
    if (bones.x != sorted[0].bone || bones.y != sorted[1].bone || bones.z != sorted[2].bone) {
      ADD_FAILURE() << "round " << round << ": " << n << " pairs, bones " << Int(bones.x) << " " << Int(bones.y) << " " << Int(bones.z)
                    << ", the sort's first three " << sorted[0].bone << " " << sorted[1].bone << " " << sorted[2].bone;
      break;
    }
  }
}

// With a skeleton the lightest of four influences goes to the nearest of the two heaviest in the
// hierarchy, never to the third.
TEST(MeshVertex, PackBoneWeightsWithSkeleton) {
  Skeleton skel;  // 0 - 1 - 2 and 0 - 3 - 4; bone values are indices + 1
  skel.bones.setNum(5);
  const Byte parents[] = {255, 0, 1, 0, 3};
  for (Int i = 0; i < 5; i++) skel.bones[i].parent = parents[i];
  struct Case {
    const char *what;
    std::vector<BoneWeight> list;
    VecB4 bones, weights;
  };
  const Case cases[] = {
      // the lightest (index 2) is next to the third (index 1), which takes nothing; of the two
      // heaviest, index 0 (2 steps) is nearer than index 4 (4 steps)
      {"nearest heavy", {{1, 0.5f}, {5, 0.28f}, {2, 0.12f}, {3, 0.08f}}, VecB4(1, 5, 2, 0), VecB4(151, 73, 31, 0)},
      // the lightest (index 0) is one step from both heaviest: its weight is split
      {"tie shared", {{2, 0.4f}, {4, 0.35f}, {3, 0.15f}, {1, 0.1f}}, VecB4(2, 4, 3, 0), VecB4(115, 102, 38, 0)},
  };
  for (const Case &c : cases) {
    VecB4 bones, weights;
    PackBoneWeights(Memp<BoneWeight>(c.list.data(), Int(c.list.size())), bones, weights, &skel);
    EXPECT_TRUE(SameBytes(bones, c.bones)) << c.what << " " << Int(bones.x) << " " << Int(bones.y) << " " << Int(bones.z);
    EXPECT_TRUE(SameBytes(weights, c.weights)) << c.what << " " << Int(weights.x) << " " << Int(weights.y) << " " << Int(weights.z);
  }
}

TEST(MeshVertex, BarycentricAndTransform) {
  MeshVertex a, b, c, r;
  a.position = Vec(0, 0, 0);
  b.position = Vec(3, 0, 0);
  c.position = Vec(0, 3, 0);
  a.normal = Vec(1, 0, 0);
  b.normal = Vec(0, 1, 0);
  c.normal = Vec(0, 0, 1);
  a.color = Color(0, 0, 0, 0);
  b.color = Color(255, 0, 0, 0);
  c.color = Color(0, 255, 0, 0);
  a.bones = VecB4(1, 0, 0, 0);
  b.bones = VecB4(2, 0, 0, 0);
  c.bones = VecB4(3, 0, 0, 0);
  a.weights = b.weights = c.weights = VecB4(255, 0, 0, 0);
  r.barycentric(a, b, c, Vec(0.5f, 0.25f, 0.25f));
  EXPECT_EQ(r.position, Vec(0.75f, 0.75f, 0));
  EXPECT_NEAR(r.normal.length(), 1, 1e-6f);
  EXPECT_NEAR(r.normal.x, 2 * r.normal.y, 1e-6f);
  EXPECT_TRUE(SameColor(r.color, Color(64, 64, 0, 0)));  // 63.75 rounds up
  EXPECT_EQ(r.bones.x, 1);
  EXPECT_EQ(r.weights.x + r.weights.y + r.weights.z, 255);
  r.barycentric(a, b, c, Vec(1, 1, 1));  // weights are not renormalised
  EXPECT_EQ(r.position, Vec(3, 3, 0));

  r.position = Vec(1, 0, 0);
  r.position2 = Vec(0, 1, 0);
  r.normal = Vec(0, 2, 0);
  Matrix m(Vec(0, 1, 0), Vec(-1, 0, 0), Vec(0, 0, 1), Vec(10, 0, 0));  // a quarter turn about z, moved
  r.transform(m, m);
  EXPECT_EQ(r.position, Vec(10, 1, 0));
  EXPECT_EQ(r.position2, Vec(9, 0, 0));
  EXPECT_EQ(r.normal, Vec(-2, 0, 0));  // not normalised
}

// Whole vertices are cut like positions, their attributes blended at the crossing.
TEST(MeshVertex, ClipAndSplitBlendAttributes) {
  Memc<MeshVertex> square;
  const Vec corners[] = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(0, 1, 0)};
  for (const Vec &p : corners) {
    MeshVertex &v = square.New();
    v.position = p;
    v.uv0 = Vec2(p.x, p.y);
    v.color = Color(Byte(p.x * 200), 0, 0, 255);
  }
  const Plane plane{Vec(0.25f, 0, 0), Vec(1, 0, 0)};
  Memc<MeshVertex> out, front, back;
  ClipPoly(square, plane, out);
  ASSERT_EQ(out.elms(), 4);
  EXPECT_EQ(out[0].position, Vec(0, 1, 0));
  EXPECT_EQ(out[2].position, Vec(0.25f, 0, 0));
  EXPECT_EQ(out[2].uv0, Vec2(0.25f, 0));
  EXPECT_EQ(out[2].color.r, 50);
  EXPECT_EQ(out[3].position, Vec(0.25f, 1, 0));

  SplitPoly(square, plane, front, back);
  ASSERT_EQ(front.elms(), 4);
  ASSERT_EQ(back.elms(), 4);
  EXPECT_EQ(front[0].position, Vec(0.25f, 0, 0));
  EXPECT_EQ(front[3].uv0, Vec2(0.25f, 1));
}
