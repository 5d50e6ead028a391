#include "mesh/Mesh.h"

#include <gtest/gtest.h>

#include <cstring>

#include "cache/Enum.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "math/Matrix.h"
#include "support/MemoryDisplay.h"

using namespace XN;

namespace {
// A part named name holding one triangle at (x, 0, 0) .. (x + 1, 1, 0).
MeshPart &TriPart(MeshLod &lod, CChar8 *name, Flt x) {
  MeshPart &p = lod.New();
  p.setName(name);
  p.base.create(3, 0, 1, 0, 0);
  p.base.position[0] = Vec(x, 0, 0);
  p.base.position[1] = Vec(x + 1, 0, 0);
  p.base.position[2] = Vec(x + 1, 1, 0);
  p.base.triVertices[0] = VecI(0, 1, 2);
  return p;
}

std::string PartNames(const MeshLod &lod) {
  std::string s;
  for (const MeshPart &p : lod.parts) s += std::string(p.name) + ";";
  return s;
}

// Levels 1 and 2 with dist 10 and 40, each holding parts named after the level.
void ThreeLevels(Mesh &m) {
  m.create(0);
  TriPart(m, "L0", 0);
  m.newLod().dist = 10;
  TriPart(m.lod(1), "L1", 0);
  m.newLod().dist = 40;
  TriPart(m.lod(2), "L2", 0);
}
}  // namespace

TEST(Mesh, LevelSelectionByMeasure) {
  Mesh m;
  ThreeLevels(m);
  const Matrix identity(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0));
  m.lodCenter = Vec(1, 0, 0);  // at distance 1 from the camera: the measure is the factor
  ActiveCamera.matrix.pos = Vec(0, 0, 0);
  const struct {
    Flt measure;
    Int level;
  } cases[] = {{5, 0}, {10, 1}, {39, 1}, {100, 2}};
  for (const auto &c : cases) {
    D.lodCurrent = c.measure;
    EXPECT_EQ(m.getDrawLodIndex(identity), c.level) << c.measure;
    EXPECT_EQ(m.getDrawLod(identity).parts[0].name, "L" + std::to_string(c.level)) << c.measure;
  }
  // Thresholds that do not grow: the highest-numbered passed level wins.
  m.lod(1).dist = 50;
  D.lodCurrent = 60;
  EXPECT_EQ(m.getDrawLodIndex(identity), 2);
  m.setLods(1);
  EXPECT_EQ(m.getDrawLodIndex(identity), 0);
  D.lodCurrent = 1;
}

TEST(Mesh, LevelManagement) {
  Mesh m;
  ThreeLevels(m);
  m.dist = 3;
  // newLod(0): an empty level 0 with the old dist, the old level 0 moves to level 1.
  MeshLod &l0 = m.newLod(0);
  EXPECT_EQ(&l0, static_cast<MeshLod *>(&m));
  EXPECT_EQ(m.lodCount(), 4);
  EXPECT_EQ(m.partCount(), 0);
  EXPECT_EQ(m.dist, 3);
  EXPECT_EQ(PartNames(m.lod(1)), "L0;");
  EXPECT_EQ(PartNames(m.lod(2)), "L1;");
  // newLod(i) clamps and copies the dist of the level before it.
  EXPECT_EQ(m.newLod(99).dist, 40);
  EXPECT_EQ(m.lodCount(), 5);
  EXPECT_EQ(m.newLod(2).dist, 3);
  EXPECT_EQ(m.lod(2).partCount(), 0);
  EXPECT_EQ(PartNames(m.lod(3)), "L1;");
  // removeLod(0) with extra levels: level 1 becomes level 0; out of range does nothing.
  m.removeLod(0);
  EXPECT_EQ(PartNames(m), "L0;");
  EXPECT_EQ(m.lodCount(), 5);
  m.removeLod(-1).removeLod(m.lodCount());
  EXPECT_EQ(m.lodCount(), 5);
  // setLods: new levels are empty with dist 0, removed ones go; 1 keeps level 0.
  m.setLods(7);
  EXPECT_EQ(m.lod(6).dist, 0);
  m.setLods(1);
  EXPECT_EQ(m.lodCount(), 1);
  EXPECT_EQ(PartNames(m), "L0;");
  // newLod() on one level copies level 0's dist.
  m.dist = 7;
  EXPECT_EQ(m.newLod().dist, 7);
  EXPECT_EQ(m.lod(1).partCount(), 0);
  m.setLods(0);
  EXPECT_EQ(m.partCount(), 0);
  EXPECT_EQ(m.lodCount(), 1);

  // removeLod(0) on one level empties the mesh.
  Mesh one;
  TriPart(one, "a", 0);
  one.setBox();
  one.removeLod(0);
  EXPECT_EQ(one.partCount(), 0);
  EXPECT_EQ(one.box.max, Vec(0, 0, 0));
}

TEST(Mesh, LodQuality) {
  Mesh m;
  TriPart(m, "a", 0);
  TriPart(m, "b", 0);
  TriPart(m.newLod(), "c", 0);
  EXPECT_EQ(m.lodQuality(0, 0), 1);
  EXPECT_EQ(m.lodQuality(1, 1), 1);
  EXPECT_EQ(m.lodQuality(1, 0), 0.5f);
  EXPECT_EQ(m.lodQuality(0, 1), 2);
  EXPECT_EQ(m.lodQuality(2, 0), 0);
  EXPECT_EQ(m.lodQuality(0, -1), 0);
  m.newLod();  // no vertices, no triangles
  EXPECT_EQ(m.lodQuality(0, 2), 1);
}

TEST(Mesh, DrawGroups) {
  EnumElm elms[3];
  for (Int i = 0; i < 3; i++) {
    elms[i].setName(("g" + std::to_string(i)).c_str());
    elms[i].id.i[3] = UInt(100 + i);
  }
  Enum e;
  e.create(u"groups", Memp<EnumElm>(elms, 3));
  MeshPart p;
  p.drawGroup(2, &e);
  EXPECT_EQ(p.drawMask, 4u);
  EXPECT_EQ(p.drawGroupId, 102u);
  p.drawGroup(3, nullptr);
  EXPECT_EQ(p.drawMask, 8u);
  EXPECT_EQ(p.drawGroupId, 0u);
  EXPECT_EQ(p.drawGroup(), 3);
  for (Int bad : {32, -1}) {
    p.drawGroup(bad, &e);
    EXPECT_EQ(p.drawMask, 0u);
    EXPECT_EQ(p.drawGroup(), -1);
  }

  Mesh m;
  TriPart(m, "known", 0).drawGroupId = 101;
  TriPart(m, "unknown", 0).drawGroupId = 555;
  TriPart(m.newLod(), "level1", 0).drawGroupId = 100;
  for (MeshLod *l : {static_cast<MeshLod *>(&m), &m.lod(1)})
    for (MeshPart &part : l->parts) part.drawMask = 16;
  m.drawGroupEnum(nullptr, false);
  EXPECT_EQ(m.parts[0].drawMask, 16u);
  m.drawGroupEnum(&e, false);
  EXPECT_EQ(m.parts[0].drawMask, 2u);
  EXPECT_EQ(m.parts[1].drawMask, 16u);
  EXPECT_EQ(m.lod(1).parts[0].drawMask, 1u);
  EXPECT_EQ(m.drawGroupEnum(), &e);
  m.drawGroupEnum(nullptr, true);
  for (const MeshPart &part : m.parts) EXPECT_EQ(part.drawMask, 1u);
}

TEST(Mesh, JoiningAndAdding) {
  Mesh a, b;
  TriPart(a, "a0", 0);
  TriPart(a, "a1", 0);
  a.setBox();
  TriPart(b, "b0", 5);
  b.setBox();
  b.newLod();  // only level 0 of each source is joined
  Mesh both[2];
  both[0].create(&a, 1);
  both[1].create(&b, 1);
  Mesh j;
  j.create(both, 2);
  EXPECT_EQ(PartNames(j), "a0;a1;b0;");
  EXPECT_EQ(j.lodCount(), 1);
  EXPECT_EQ(j.box.min, Vec(0, 0, 0));
  EXPECT_EQ(j.box.max, Vec(6, 1, 0));
  EXPECT_EQ(j.lodCenter, Vec(3, 0.5f, 0));
  // A source may be the destination.
  both[0].create(both, 2);
  EXPECT_EQ(PartNames(both[0]), "a0;a1;b0;");
  j.create(both, 0);
  EXPECT_EQ(j.partCount(), 0);
  EXPECT_EQ(j.box.max, Vec(0, 0, 0));

  // Adding a mesh into one without parts takes its parameters and levels.
  Mesh target;
  target.add(b);
  EXPECT_EQ(PartNames(target), "b0;");
  EXPECT_EQ(target.lodCount(), 2);
  EXPECT_EQ(target.box.max, Vec(6, 1, 0));
  target.add(a);
  EXPECT_EQ(PartNames(target), "b0;a0;a1;");
  EXPECT_EQ(target.box.min, Vec(0, 0, 0));
  target.add(target);
  EXPECT_EQ(PartNames(target), "b0;a0;a1;b0;a0;a1;");

  // Adding geometry and parts grows the box; removing out of range does nothing.
  Mesh g;
  MeshBase tri(3, 0, 0, 0, 0);
  tri.position[0] = Vec(-2, 0, 0);
  tri.position[1] = tri.position[2] = Vec(0, 0, 0);
  g.add(tri);
  EXPECT_EQ(g.box.min, Vec(-2, 0, 0));
  g.add(a.parts[1]);
  EXPECT_EQ(g.box.max, Vec(1, 1, 0));
  EXPECT_EQ(g.partCount(), 2);
  g.remove(2).remove(-1);
  EXPECT_EQ(g.partCount(), 2);
  g.remove(0);
  EXPECT_EQ(PartNames(g), "a1;");
  EXPECT_EQ(g.box.min, Vec(0, 0, 0));
}

TEST(MeshPart, CopiesAndQueries) {
  MeshLod lod;
  MeshPart &src = TriPart(lod, "source", 0);
  src.base.include(VERTEX_NORMAL);
  src.flag = PART_MARKED;
  src.vtxHeightmap = 2;
  src.drawMask = 4;
  src.variationSlots.setNum(2);
  src.defaultVariation.technique[3] = reinterpret_cast<ShaderTech *>(uintptr_t(0x10));
  src.variationSlots[1].technique[10] = reinterpret_cast<ShaderTech *>(uintptr_t(0x20));
  // A raw 32-byte name without a terminator is copied bounded and terminated.
  std::memset(src.name, 'x', sizeof(src.name));

  MeshPart copy;
  copy.copyParams(src, true);
  EXPECT_EQ(std::strlen(copy.name), 31u);
  EXPECT_EQ(copy.flag, PART_MARKED);
  EXPECT_EQ(copy.vtxHeightmap, 2);
  EXPECT_EQ(copy.drawMask, 4u);
  EXPECT_EQ(copy.variationSlots.elms(), 2);
  EXPECT_EQ(copy.variationSlots[1].technique[10], src.variationSlots[1].technique[10]);
  EXPECT_EQ(copy.base.vertexCount, 0);
  src.setName(copy.name);
  copy.copyParams(src, false);
  EXPECT_EQ(copy.defaultVariation.technique[3], nullptr);
  EXPECT_EQ(copy.variationSlots[1].technique[10], nullptr);

  // create from itself only drops arrays outside flag_and.
  src.create(src, VERTEX_POSITION | TRI_ALL);
  EXPECT_EQ(src.base.normal, nullptr);
  EXPECT_NE(src.base.position, nullptr);
  EXPECT_EQ(src.variationSlots.elms(), 2);

  // Queries from base: quads count twice in trisTotal.
  MeshPart q;
  q.base.create(4, 1, 1, 2, 0);
  EXPECT_EQ(q.vtxs(), 4);
  EXPECT_EQ(q.faces(), 3);
  EXPECT_EQ(q.trisTotal(), 5);
  EXPECT_EQ(q.quads(), 2);
  EXPECT_EQ(q.edges(), 1);
  // Parts and levels move; a moved-from part is empty.
  MeshPart moved(std::move(q));
  EXPECT_EQ(moved.vtxs(), 4);
  EXPECT_EQ(q.vtxs(), 0);
  lod.NewAt(-5).setName("first");
  lod.NewAt(99).setName("last");
  EXPECT_EQ(PartNames(lod), std::string("first;") + std::string(31, 'x') + ";last;");
  lod.remove(3);
  EXPECT_EQ(lod.partCount(), 3);
}

class MeshRenderedPart : public XNTest::MemoryDisplay {};

TEST_F(MeshRenderedPart, QueriesFromBuffersWhenGeometryIsDropped) {
  Mesh m;
  TriPart(m, "p", 4).setRender();
  MeshPart &p = m.parts[0];
  ASSERT_TRUE(p.hasRender());
  p.delBase();
  EXPECT_EQ(p.vtxs(), 3);
  EXPECT_EQ(p.tris(), 1);
  EXPECT_EQ(p.trisTotal(), 1);
  EXPECT_TRUE(p.flags() & VERTEX_POSITION);
  EXPECT_TRUE(m.setBox());
  EXPECT_EQ(m.box.max, Vec(5, 1, 0));
  EXPECT_GT(p.memUsage(), 3 * 12);
  // A copy of a part without geometry copies its buffers.
  MeshPart copy;
  copy.create(p);
  EXPECT_EQ(copy.render.vtxs(), 3);
  EXPECT_EQ(std::string(copy.name), "p");
}
