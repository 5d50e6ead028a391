// Binding meshes to skeletons, bone renumbering, geometry rebuilt from buffers and the automatic
// tangent rule.
#include <gtest/gtest.h>

#include <string>

#include "animation/Skeleton.h"
#include "image/LockMode.h"
#include "image/Image.h"
#include "memory/Memt.h"
#include "mesh/Material.h"
#include "mesh/Mesh.h"
#include "support/MemoryDisplay.h"

using namespace XN;

namespace {
Skeleton SkelWithBones(std::initializer_list<CChar8 *> names) {
  Skeleton s;
  s.bones.setNum(Int(names.size()));
  Int i = 0;
  for (CChar8 *n : names) s.bones[i++].setName(n);
  return s;
}

// One skinned triangle: vertex i bound to bone byte bones[i] (0 none, b > 0 bone b - 1).
MeshPart &SkinnedTriPart(MeshLod &lod, Byte b0, Byte b1, Byte b2) {
  MeshPart &p = lod.New();
  p.base.create(3, 0, 1, 0, VERTEX_BONES | VERTEX_WEIGHTS);
  p.base.position[0] = Vec(0, 0, 0);
  p.base.position[1] = Vec(1, 0, 0);
  p.base.position[2] = Vec(1, 1, 0);
  const Byte b[3] = {b0, b1, b2};
  for (Int i = 0; i < 3; i++) {
    p.base.bones[i] = VecB4(b[i], 0, 0, 0);
    p.base.weights[i] = VecB4(255, 0, 0, 0);
  }
  p.base.triVertices[0] = VecI(0, 1, 2);
  return p;
}

std::string FirstBoneBytes(const MeshBase &b) {
  std::string s;
  for (Int i = 0; i < b.vertexCount; i++) s += std::to_string(b.bones[i].x) + ",";
  return s;
}

// The first bone byte of each vertex in the vertex buffer.
std::string RenderBoneBytes(const MeshRender &r) {
  std::string s;
  if (!r.vertexBuffer.lockRead()) return "unreadable";
  for (Int i = 0; i < r.vtxs(); i++) s += std::to_string(r.vtxLocked(VERTEX_BONES)[i * r.vtxSize()]) + ",";
  r.vertexBuffer.unlockRead();
  return s;
}
}  // namespace

TEST(MeshSkeleton, BindingKeepsOrRemapsBoneBytes) {
  Skeleton first = SkelWithBones({"root", "arm", "hand"}), second = SkelWithBones({"hand", "root", "leg", "arm"});
  Mesh m;
  m.create(0);
  SkinnedTriPart(m, 1, 2, 3);
  // An empty bone map takes the skeleton's bones and leaves the vertices.
  m.skeleton(&first);
  EXPECT_EQ(m.skeleton(), &first);
  EXPECT_TRUE(m.boneMap.same(first));
  EXPECT_EQ(FirstBoneBytes(m.parts[0].base), "1,2,3,");
  // Null keeps the bone map; binding the same skeleton again changes nothing.
  m.skeleton(nullptr);
  EXPECT_EQ(m.boneMap.count(), 3);
  m.skeleton(&first);
  EXPECT_EQ(FirstBoneBytes(m.parts[0].base), "1,2,3,");
  // Another skeleton: the bytes follow the names (root 0 -> 1, arm 1 -> 3, hand 2 -> 0).
  m.skeleton(&second);
  EXPECT_EQ(FirstBoneBytes(m.parts[0].base), "2,4,1,");
  EXPECT_TRUE(m.boneMap.same(second));
  // A skeleton with neither bones nor points only sets the pointer.
  Skeleton none;
  m.skeleton(&none);
  EXPECT_TRUE(m.boneMap.same(second));
  // Renaming and clearing.
  EXPECT_TRUE(m.renameBone("LEG", "foot"));
  EXPECT_FALSE(m.renameBone("tail", "x"));
  EXPECT_EQ(std::string(m.boneMap.name(2)), "foot");
  m.clearSkeleton();
  EXPECT_EQ(m.skeleton(), nullptr);
  EXPECT_EQ(m.boneMap.count(), 0);
  EXPECT_EQ(FirstBoneBytes(m.parts[0].base), "2,4,1,");
}

TEST(MeshSkeleton, BoneRemapOverLevelsAndBoneMap) {
  Skeleton skel = SkelWithBones({"a", "b", "c"});
  Mesh m;
  m.create(0);
  SkinnedTriPart(m, 1, 2, 3);
  SkinnedTriPart(m.newLod(), 3, 0, 1);
  m.skeleton(&skel);
  Byte order[] = {2, 255, 0};  // a -> 2, b removed, c -> 0
  m.boneRemap(Memp<Byte>(order, 3), false);
  EXPECT_EQ(FirstBoneBytes(m.parts[0].base), "3,0,1,");
  EXPECT_EQ(FirstBoneBytes(m.lod(1).parts[0].base), "1,0,3,");
  EXPECT_EQ(m.boneMap.count(), 3);
  m.boneRemap(Memp<Byte>(order, 3));
  EXPECT_EQ(std::string(m.boneMap.name(0)), "c");
  EXPECT_EQ(std::string(m.boneMap.name(2)), "a");
  // Copies and joins carry the bone map.
  Mesh copy;
  copy.create(m);
  EXPECT_EQ(copy.boneMap.count(), 3);
}

class MeshPartRebuild : public XNTest::MemoryDisplay {};

TEST_F(MeshPartRebuild, BuffersOnlyPartsEditATemporaryBase) {
  Skeleton first = SkelWithBones({"root", "arm"}), second = SkelWithBones({"arm", "root"});
  Mesh m;
  m.create(0);
  SkinnedTriPart(m, 1, 2, 0).setRender(false, true);
  m.skeleton(&first);
  m.delBase();
  ASSERT_FALSE(m.parts[0].hasBase());
  ASSERT_EQ(RenderBoneBytes(m.parts[0].render), "1,2,0,");
  m.skeleton(&second);
  EXPECT_FALSE(m.parts[0].hasBase());  // the temporary base is freed again
  EXPECT_EQ(RenderBoneBytes(m.parts[0].render), "2,1,0,");
  // setBase reads the buffers back; only_if_empty keeps existing geometry.
  m.setBase(true);
  ASSERT_TRUE(m.parts[0].hasBase());
  EXPECT_EQ(FirstBoneBytes(m.parts[0].base), "2,1,0,");
  EXPECT_EQ(m.parts[0].base.position[2], Vec(1, 1, 0));
  const VecI &t = m.parts[0].base.triVertices[0];
  EXPECT_TRUE(t.x == 0 && t.y == 1 && t.z == 2);
  m.parts[0].base.position[2] = Vec(7, 7, 7);
  m.setBase(true);
  EXPECT_EQ(m.parts[0].base.position[2], Vec(7, 7, 7));
  m.setBase(false);
  EXPECT_EQ(m.parts[0].base.position[2], Vec(1, 1, 0));
}

TEST_F(MeshPartRebuild, ExcludeAndAutomaticTangents) {
  MeshLod lod;
  MeshPart &p = lod.New();
  p.base.create(3, 0, 1, 0, VERTEX_NORMAL | VERTEX_UV0 | VERTEX_COLOR);
  const Vec pos[3] = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0)};
  const Vec2 uv[3] = {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1)};
  for (Int i = 0; i < 3; i++) {
    p.base.position[i] = pos[i];
    p.base.normal[i] = Vec(0, 0, -1);
    p.base.uv0[i] = uv[i];
    p.base.color[i] = Color(255, 255, 255, 255);
  }
  p.base.triVertices[0] = VecI(0, 1, 2);
  p.setRender();
  // Excluding what the part does not hold changes nothing; what it holds leaves both forms.
  UInt before = p.render.format;
  p.exclude(VERTEX_SIZE);
  EXPECT_EQ(p.render.format, before);
  p.exclude(VERTEX_COLOR);
  EXPECT_FALSE(p.base.flag() & VERTEX_COLOR);
  EXPECT_FALSE(p.render.format & VERTEX_COLOR);

  Image normals;
  Material plain, bumpy, detailed;
  bumpy.normal_map = &normals;
  detailed.detail_map = &normals;
  bumpy.normal = bumpy.bump = 0;  // a normal map without strength needs no tangents
  p.setMaterial(MaterialPtr(&bumpy));
  p.setAutoTanBin();
  EXPECT_FALSE(p.render.format & VERTEX_TANGENT);
  p.variations(2);
  p.variation(1, MaterialPtr(&detailed));
  p.setAutoTanBin();  // the second variation's detail map asks for them
  EXPECT_TRUE(p.base.flag() & VERTEX_TANGENT);
  EXPECT_TRUE(p.render.format & VERTEX_TANGENT);
  p.variation(1, MaterialPtr(&plain));
  p.setAutoTanBin();
  EXPECT_FALSE(p.base.flag() & (VERTEX_TANGENT | VERTEX_BINORMAL));
  EXPECT_FALSE(p.render.format & VERTEX_TANGENT);
}
