#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "animation/Skeleton.h"
#include "geometry/Ball.h"
#include "geometry/Box.h"
#include "mesh/Material.h"
#include "mesh/Mesh.h"
#include "support/MemoryDisplay.h"

using namespace XN;

namespace {
// A part named name with n triangles side by side from x (each (x+i, 0) (x+i, 1) (x+i+1, 1), own
// vertices), normals -z and uv0 = (x, y) of the position.
MeshPart &TriStripPart(MeshLod &lod, CChar8 *name, Flt x, Int n) {
  MeshPart &p = lod.New();
  p.setName(name);
  p.base.create(3 * n, 0, n, 0, VERTEX_NORMAL | VERTEX_UV0);
  for (Int i = 0; i < n; i++) {
    const Vec c[3] = {Vec(x + i, 0, 0), Vec(x + i, 1, 0), Vec(x + i + 1, 1, 0)};
    for (Int k = 0; k < 3; k++) {
      p.base.position[3 * i + k] = c[k];
      p.base.normal[3 * i + k] = Vec(0, 0, -1);
      p.base.uv0[3 * i + k] = Vec2(c[k].x, c[k].y);
    }
    p.base.triVertices[i] = VecI(3 * i, 3 * i + 1, 3 * i + 2);
  }
  return p;
}
std::string JoinedNames(const MeshLod &lod) {
  std::string s;
  for (const MeshPart &p : lod.parts) s += std::string(p.name) + ";";
  return s;
}
ShaderTech *JoinFakeTechnique() {
  static Int dummy;
  return reinterpret_cast<ShaderTech *>(&dummy);
}
}  // namespace

class MeshLodJoin : public XNTest::MemoryDisplay {};

TEST_F(MeshLodJoin, JoinAllByTestsAndWithout) {
  Material m1, m2;
  {  // Without tests: one part with part 0's settings and everything, hidden parts included.
    MeshLod lod;
    TriStripPart(lod, "a", 0, 1).flag = PART_MARKED;
    TriStripPart(lod, "b", 2, 2).flag = PART_HIDDEN;
    TriStripPart(lod, "c", 5, 1).setRender();
    lod.joinAll(false, false, false, false);
    ASSERT_EQ(lod.partCount(), 1);
    EXPECT_EQ(JoinedNames(lod), "a;");
    EXPECT_EQ(lod.parts[0].base.triCount, 4);
    EXPECT_EQ(lod.parts[0].render.triCount, 4);  // a part had buffers
    EXPECT_FALSE(lod.parts[0].flag & PART_MARKED);  // b and c were not marked
    lod.joinAll(false, false, false, false);      // one part: unchanged
    EXPECT_EQ(lod.parts[0].base.triCount, 4);
  }
  {  // A, B, A' by material: A+A', B; the merged part without techniques, B keeping its own.
    MeshLod lod;
    TriStripPart(lod, "A", 0, 1).setMaterial(MaterialPtr(&m1));
    TriStripPart(lod, "B", 2, 1).setMaterial(MaterialPtr(&m2));
    TriStripPart(lod, "A2", 4, 2).setMaterial(MaterialPtr(&m1));
    for (MeshPart &p : lod.parts) p.defaultVariation.technique[0] = JoinFakeTechnique();
    lod.joinAll(true, false, false, false);
    EXPECT_EQ(JoinedNames(lod), "A2;B;");
    EXPECT_EQ(lod.parts[0].base.triCount, 3);
    EXPECT_EQ(lod.parts[0].base.position[0].x, 0);  // the earlier part's geometry first
    EXPECT_EQ(lod.parts[0].defaultVariation.technique[0], nullptr);
    EXPECT_EQ(lod.parts[1].defaultVariation.technique[0], JoinFakeTechnique());
    EXPECT_FALSE(lod.parts[0].hasRender());  // no part had buffers
  }
  {  // By name without case, welded.
    MeshLod lod;
    TriStripPart(lod, "x", 0, 1);
    TriStripPart(lod, "X", 0, 1);  // the same triangle again: welding leaves three vertices
    lod.joinAll(false, false, true, true);
    ASSERT_EQ(lod.partCount(), 1);
    EXPECT_EQ(lod.parts[0].base.vertexCount, 3);
  }
}

TEST_F(MeshLodJoin, JoinTwoParts) {
  MeshLod lod;
  TriStripPart(lod, "a", 0, 1).flag = PART_MARKED;
  TriStripPart(lod, "b", 1, 1);
  lod.join(0, 0, false).join(0, 2, false).join(-1, 1, false);  // nothing
  EXPECT_EQ(lod.partCount(), 2);
  lod.join(0, 1, false);
  ASSERT_EQ(lod.partCount(), 1);
  EXPECT_EQ(lod.parts[0].base.triCount, 2);
  EXPECT_FALSE(lod.parts[0].flag & PART_MARKED);

  // Buffers only: the buffers are merged, welded through a base that goes again.
  MeshLod buffers;
  TriStripPart(buffers, "a", 0, 1).setRender().delBase();
  TriStripPart(buffers, "b", 0, 1).setRender().delBase();
  buffers.join(0, 1, true);
  ASSERT_EQ(buffers.partCount(), 1);
  EXPECT_FALSE(buffers.parts[0].hasBase());
  EXPECT_EQ(buffers.parts[0].render.vtxs(), 3);
}

TEST_F(MeshLodJoin, SplitsOfNothingOrEverythingGiveNull) {
  MeshLod lod;
  TriStripPart(lod, "s", 0, 3);
  TriStripPart(lod, "t", 9, 1);
  Bool all[3] = {true, true, true}, one[3] = {false, true, false};
  EXPECT_EQ(lod.splitFaces(0, Memp<Bool>(), Memp<Bool>(all, 3), Memp<Bool>()), nullptr);
  EXPECT_EQ(lod.splitFaces(0, Memp<Bool>(), Memp<Bool>(), Memp<Bool>()), nullptr);
  EXPECT_EQ(lod.splitFaces(2, Memp<Bool>(), Memp<Bool>(one, 3), Memp<Bool>()), nullptr);
  Int verts[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(lod.splitVtxs(0, Memp<Int>(verts, 9)), nullptr);
  EXPECT_EQ(lod.splitBone(0, 0, nullptr), nullptr);  // no bone bytes
  EXPECT_EQ(lod.partCount(), 2);
  EXPECT_EQ(lod.parts[0].base.triCount, 3);

  MeshPart *split = lod.splitFaces(0, Memp<Bool>(), Memp<Bool>(one, 3), Memp<Bool>());
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(split, &lod.parts[1]);
  EXPECT_EQ(JoinedNames(lod), "s;s;t;");
  EXPECT_EQ(lod.parts[0].base.triCount, 2);
  EXPECT_EQ(lod.parts[1].base.triCount, 1);
  EXPECT_EQ(lod.parts[1].base.position[0].x, 1);
  EXPECT_FALSE(lod.parts[1].hasRender());

  // Face references and index lists: out-of-range entries are ignored.
  Int faces[2] = {1, 57};
  ASSERT_NE(lod.splitFaces(0, Memp<Int>(faces, 2)), nullptr);
  EXPECT_EQ(lod.parts[0].base.triCount, 1);
  Int vtx[2] = {0, 99};
  EXPECT_EQ(lod.splitVtxs(3, Memp<Int>(vtx, 2)), nullptr);  // its only triangle would go
}

// The faces of a bone go to a new part after the source, named after the skeleton's bone (a
// name filling all of the bone's 32 bytes cut to the part's 31 characters), or keeping the source's name when the skeleton has
// no such bone.
TEST_F(MeshLodJoin, SplitBoneNamesThePartAfterTheBone) {
  Skeleton skel;
  skel.bones.setNum(2);
  std::strcpy(skel.bones[0].name, "root");
  std::memcpy(skel.bones[1].name, "abcdefghijklmnopqrstuvwxyz012345", sizeof(skel.bones[1].name));  // no terminator
  struct Case {
    const Skeleton *skel;
    std::string names;
  };
  const Case cases[] = {{&skel, "s;abcdefghijklmnopqrstuvwxyz01234;"}, {nullptr, "s;s;"}};
  for (const Case &c : cases) {
    MeshLod lod;
    MeshPart &p = TriStripPart(lod, "s", 0, 3);
    p.base.include(VERTEX_BONES | VERTEX_WEIGHTS);
    for (Int v = 0; v < 9; v++) p.base.bones[v] = VecB4(v / 3 == 1 ? 2 : 1, 0, 0, 0);  // the middle triangle on bone 1
    MeshPart *split = lod.splitBone(0, 1, c.skel);
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(JoinedNames(lod), c.names);
    EXPECT_EQ(lod.parts[0].base.triCount, 2);
    EXPECT_EQ(split->base.triCount, 1);
    EXPECT_EQ(split->base.position[0].x, 1);
  }
}

TEST_F(MeshLodJoin, WeldValuesAcrossParts) {
  MeshLod lod;
  for (CChar8 *name : {"a", "b", "c"}) TriStripPart(lod, name, 0, 1);
  MeshPart &a = lod.parts[0], &b = lod.parts[1], &c = lod.parts[2];
  a.base.normal[1] = Vec(1, 0, 0);
  b.base.normal[1] = Vec(0, 1, 0);
  c.base.exclude(VERTEX_NORMAL);  // takes no part in the normals
  a.base.uv0[2] = Vec2(0, 0), b.base.uv0[2] = Vec2(0.3f, 0), c.base.uv0[2] = Vec2(0.6f, 0);
  lod.weldVtxValues(VERTEX_NORMAL | VERTEX_UV0, 0.001f, 0, false);
  const Flt h = 1 / std::sqrt(2.0f);
  for (MeshPart *p : {&a, &b}) {
    EXPECT_NEAR(p->base.normal[1].x, h, 1e-6f);
    EXPECT_NEAR(p->base.normal[1].y, h, 1e-6f);
  }
  EXPECT_EQ(c.base.normal, nullptr);
  for (MeshPart *p : {&a, &b, &c}) EXPECT_NEAR(p->base.uv0[2].x, 0.3f, 1e-6f);

  // Positions move to their place's first vertex; nothing without a box.
  b.base.position[0] = Vec(0.0005f, 0, 0);
  lod.weldVtxValues(VERTEX_POSITION, 0.001f, 0, false);
  EXPECT_EQ(a.base.position[0], b.base.position[0]);
  MeshLod empty;
  empty.weldVtxValues(VERTEX_ALL, 0.001f, 0, true);
}

TEST_F(MeshLodJoin, ZeroSeamAlpha) {
  MeshLod cube;
  cube.New().base.create(Box(Vec(0, 0, 0), Vec(1, 1, 1)), VERTEX_NORMAL, 1);
  ASSERT_EQ(cube.parts[0].base.vertexCount, 24);
  cube.zeroSeamAlpha();
  const MeshBase &c = cube.parts[0].base;
  ASSERT_NE(c.color, nullptr);
  for (Int i = 0; i < c.vertexCount; i++) {
    EXPECT_EQ(c.color[i].a, 0) << i;
    EXPECT_EQ(c.color[i].r, 255) << i;
  }

  MeshLod sphere;
  sphere.New().base.createSphere(Ball(1, Vec(0, 0, 0)), VERTEX_NORMAL, 12, 8);
  sphere.zeroSeamAlpha();
  EXPECT_EQ(sphere.parts[0].base.color, nullptr);
}

TEST_F(MeshLodJoin, PieceValues) {
  MeshLod lod;
  TriStripPart(lod, "p", 0, 1);
  TriStripPart(lod, "q", 0, 2);  // two pieces (no shared side)
  MeshPart &p = lod.parts[0], &q = lod.parts[1];
  p.setPieceColor(0);
  for (Int i = 0; i < 3; i++) EXPECT_EQ(p.base.color[i].r + p.base.color[i].g + p.base.color[i].b + p.base.color[i].a, 4 * 255);
  q.setPieceSize();
  EXPECT_EQ(q.base.size[0], q.base.size[2]);
  EXPECT_EQ(q.base.size[3], q.base.size[5]);
  EXPECT_GE(q.base.size[0], 0);
  EXPECT_LT(q.base.size[0], 1024);

  // uv at the face's first corner: no unique solution, so the centroid.
  q.setRender();
  q.setPieceAnchor(Vec2(0, 0));
  EXPECT_NEAR(q.base.position2[0].x, 1.0f / 3, 1e-5f);
  EXPECT_NEAR(q.base.position2[0].y, 2.0f / 3, 1e-5f);
  // uv inside the second piece's face: the point at uv.
  q.setPieceAnchor(Vec2(1.25f, 0.5f));
  EXPECT_NEAR(q.base.position2[4].x, 1.25f, 1e-5f);
  EXPECT_NEAR(q.base.position2[4].y, 0.5f, 1e-5f);
  EXPECT_TRUE(q.render.format & VERTEX_POSITION2);  // buffers rebuilt
  q.delPieceSize();
  EXPECT_EQ(q.base.size, nullptr);
}

// Two triangles of one piece (their positions share a side) whose texture triangles mirror each
// other: uv (1.5, 0.25) lies equally far from both, and each gives its own anchor. The tie keeps
// the face met first going from the piece's last face to its first: the flood fill starts at the
// last triangle, so the piece's last face is the other one, whichever order they are stored in.
TEST_F(MeshLodJoin, PieceAnchorTieKeepsTheFaceMetFirst) {
  struct Tri {
    Vec pos[3];
    Vec2 uv[3];
  };
  const Tri a = {{Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0)}, {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1)}};
  const Tri b = {{Vec(1, 1, 0), Vec(0, 1, 0), Vec(1, 0, 0)}, {Vec2(3, 0), Vec2(2, 0), Vec2(3, 1)}};
  const Vec at_a(1.5f, 0.25f, 0), at_b(-0.5f, 0.75f, 0);
  struct Case {
    const Tri *first, *second;
    Vec anchor;
  };
  const Case cases[] = {{&a, &b, at_a}, {&b, &a, at_b}};
  for (const Case &c : cases) {
    MeshLod lod;
    MeshPart &p = lod.New();
    p.base.create(6, 0, 2, 0, VERTEX_UV0);
    const Tri *tris[2] = {c.first, c.second};
    for (Int t = 0; t < 2; t++) {
      for (Int k = 0; k < 3; k++) p.base.position[3 * t + k] = tris[t]->pos[k], p.base.uv0[3 * t + k] = tris[t]->uv[k];
      p.base.triVertices[t] = VecI(3 * t, 3 * t + 1, 3 * t + 2);
    }
    p.setPieceAnchor(Vec2(1.5f, 0.25f));
    for (Int v = 0; v < 6; v++) {
      SCOPED_TRACE(v);
      EXPECT_NEAR(p.base.position2[v].x, c.anchor.x, 1e-5f);
      EXPECT_NEAR(p.base.position2[v].y, c.anchor.y, 1e-5f);
    }
  }
}

TEST_F(MeshLodJoin, EdgeFinsWithoutAlphaPartsAndMaterials) {
  Material alpha, plain;
  alpha.technique = MT_ALPHA_TEST;
  MeshLod lod;
  TriStripPart(lod, "solid", 0, 2).setMaterial(MaterialPtr(&plain));
  TriStripPart(lod, "leaves", 5, 1).setMaterial(MaterialPtr(&alpha));
  TriStripPart(lod, "more", 8, 1).setMaterial(MaterialPtr(&plain));
  lod.parts[0].variations(2);
  lod.createEdgeFins(true);  // the alpha part goes, the rest join by draw group (all in group 0)
  ASSERT_EQ(lod.partCount(), 1);
  const MeshPart &p = lod.parts[0];
  EXPECT_EQ(p.base.triCount, 3);
  EXPECT_EQ(p.base.vertexCount, 9);  // flat-shaded: three vertices per triangle
  EXPECT_EQ(p.material(0), nullptr);
  EXPECT_EQ(p.variations(), 1);
  EXPECT_EQ(p.render.triCount, p.base.triCount + 2 * p.base.quadCount);
}
