/*
 * Checks how a source mesh is divided into a simulated cloth part and a skinned part, and how the
 * result is cached as fabrics and stored in files. Small generated meshes with known triangle
 * counts go through create, and the parts, indices and bones are compared with hand-worked values.
 * The file tests write the layout field by field beside the real save, so older versions and
 * damaged data can be fed to load. A refused load must leave the mesh empty, even when it held a
 * good one before.
 */
#include "physics/ClothMesh.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>

#include "file/File.h"
#include "image/LockMode.h"
#include "engine/physics/ClothGrids.h"
#include "physics/Cloth.h"
#include "support/Bytes.h"
#include "support/MemoryDisplay.h"
#include "support/PhysicsWorld.h"
#include "support/SafeSave.h"

using namespace XN;
using XNTest::Bytes;

namespace {
// tris separate triangles in a row along x, three vertices each; the first cloth ones have a
// vertex with flag bit 0. With skinned, every vertex has bones (3, 7, 9, 1) and weights
// (60, 100, 100, 0).
void ClothRow(MeshBase &m, Int tris, Int cloth, Bool skinned) {
  // Without skinned, the mesh has no bones, weights or flags at all, which makes create treat
  // every triangle as cloth. That differs from having flags that are all zero, where every
  // triangle is skin.
  UInt flag = VERTEX_NORMAL | VERTEX_UV0 | (skinned ? VERTEX_BONES | VERTEX_WEIGHTS | VERTEX_FLAG : 0u);
  m.create(tris * 3, 0, tris, 0, flag);
  for (Int t = 0; t < tris; t++)
    for (Int c = 0; c < 3; c++) {
      Int v = t * 3 + c;
      // The corners of triangle t are (t, 0), (t + 1, 0) and (t, 1). Neighbours may touch in space
      // but share no vertex, so each part has exactly three vertices per triangle.
      m.position[v] = Vec(Flt(t) + (c == 1), Flt(c == 2), 0);
      m.normal[v] = Vec(0, 0, 1);
      m.uv0[v] = Vec2(Flt(c), Flt(t));
      if (skinned) {
        m.bones[v] = VecB4(3, 7, 9, 1);
        m.weights[v] = VecB4(60, 100, 100, 0);
        // One flagged corner is enough to make the whole triangle count as touching cloth, so
        // flagging corner 0 alone tests that rule.
        m.vertexFlag[v] = t < cloth && c == 0 ? 1 : 0;
      }
    }
  for (Int t = 0; t < tris; t++) m.triVertices[t] = VecI(t * 3, t * 3 + 1, t * 3 + 2);
}

// Runs the given writer on a memory file and copies the bytes out before the file is destroyed. A
// writer that reports failure fails the test.
Bytes ClothWritten(const std::function<Bool(File &)> &write) {
  File f;
  f.writeMem();
  EXPECT_TRUE(write(f));
  return Bytes(f.memData(), f.memData() + f.size());
}

Bool ClothLoad(ClothMesh &m, const Bytes &b) {
  File f(b.data(), Int(b.size()));
  return m.load(f, nullptr);
}

// A "CLMS" file of version from the parts of mesh, written field by field.
Bytes ClothFileOf(const ClothMesh &mesh, UInt version) {
  return ClothWritten([&](File &f) {
    f.putUInt(ClothMeshMagic);
    f.putVarUInt(version);
    f.putStr32(Str(u""));
    mesh.cloth.save(f);
    mesh.skin.save(f);
    // The indices entered the layout with version 2, the bone map and the second string with
    // version 1. A version 0 file ends after the skin part, so load has to make the indices from
    // the cloth triangles.
    if (version >= 2) mesh.cloth_indices.save(f);
    if (version >= 1) {
      mesh.bone_map.saveOld(f);
      f.putStr32(Str(u""));
    }
    return f.ok();
  });
}

void ExpectClothEmpty(const ClothMesh &m) {
  EXPECT_EQ(m.cloth.vertexCount, 0);
  EXPECT_EQ(m.cloth.triCount, 0);
  EXPECT_EQ(m.skin.triCount, 0);
  EXPECT_EQ(m.cloth_indices.indNum, 0);
  EXPECT_EQ(m.bone_map.count(), 0);
}
}  // namespace

class ClothMeshTest : public XNTest::MemoryDisplay {};

// Skin left over beside cloth stays separate at 9 triangles and joins the cloth at 8. The 91 and
// 92 rows stand on either side of that edge: 100 - 91 = 9 stay, 100 - 92 = 8 join.
TEST_F(ClothMeshTest, SplitsTrianglesTouchingClothVertices) {
  struct Case {
    const char *what;
    Int tris, cloth;
    Bool skinned;
    Int cloth_tris, skin_tris;
  } cases[] = {
      {"no bone data: all cloth", 10, 0, false, 10, 0},
      {"95 of 100 touch cloth: all cloth", 100, 95, true, 100, 0},
      {"91 of 100 touch cloth: 9 others stay skin", 100, 91, true, 91, 9},
      {"92 of 100 touch cloth: 8 others join the cloth", 100, 92, true, 100, 0},
      {"no flag bit 0: all skin", 20, 0, true, 0, 20},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    MeshBase src;
    ClothRow(src, c.tris, c.cloth, c.skinned);
    ClothMesh m;
    m.create(src, MaterialPtr(), nullptr);
    EXPECT_EQ(m.cloth.triCount, c.cloth_tris);
    EXPECT_EQ(m.cloth.vertexCount, c.cloth_tris * 3);
    EXPECT_EQ(m.skin.triCount, c.skin_tris);
    EXPECT_EQ(m.cloth_indices.indNum, c.cloth_tris * 3);
    EXPECT_EQ(m.cloth.normal, nullptr);  // positions, texture coordinates, bones and flags only
    if (c.cloth_tris) {
      EXPECT_NE(m.cloth.uv0, nullptr);
    }
  }
}

TEST_F(ClothMeshTest, ClothVerticesKeepTheirStrongestBoneOnly) {
  MeshBase src;
  ClothRow(src, 3, 3, true);
  // Vertex 0 has its whole weight in the last slot, so slots 0 and 3 swap and bones (3, 7, 9, 1)
  // become (1, 7, 9, 3). The other vertices swap slots 0 and 1 and become (7, 3, 9, 1).
  src.weights[0] = VecB4(0, 0, 0, 255);
  src.bones[0] = VecB4(3, 7, 9, 1);
  ClothMesh m;
  m.create(src, MaterialPtr(), nullptr);
  ASSERT_EQ(m.cloth.vertexCount, 9);
  ASSERT_NE(m.cloth.bones, nullptr);
  EXPECT_EQ(m.cloth.weights, nullptr);
  // The first of the two largest weights (100 on bone 7) moves into slot 0.
  for (Int v = 1; v < 9; v++) {
    EXPECT_EQ(m.cloth.bones[v].x, 7);
    EXPECT_EQ(m.cloth.bones[v].y, 3);
    EXPECT_EQ(m.cloth.bones[v].z, 9);
    EXPECT_EQ(m.cloth.bones[v].w, 1);
  }
  EXPECT_EQ(m.cloth.bones[0].x, 1);
  EXPECT_EQ(m.cloth.bones[0].w, 3);
}

TEST_F(ClothMeshTest, IndexWidthFollowsTheVertexCount) {
  // With 65536 vertices the highest index is 65535, the largest a 16-bit value holds. One vertex
  // more needs index 65536 and so the 32-bit form; the third index is read back to show it was not
  // cut to 0.
  MeshBase a(65536, 0, 1, 0, 0), b(65537, 0, 1, 0, 0);
  a.triVertices[0] = VecI(0, 1, 65535);
  b.triVertices[0] = VecI(0, 1, 65536);
  ClothMesh ma, mb;
  ma.create(a, MaterialPtr(), nullptr);
  mb.create(b, MaterialPtr(), nullptr);
  EXPECT_EQ(ma.cloth.vertexCount, 65536);
  EXPECT_TRUE(ma.cloth_indices.bit16);
  EXPECT_EQ(mb.cloth.vertexCount, 65537);
  EXPECT_FALSE(mb.cloth_indices.bit16);
  const Byte *data = mb.cloth_indices.lockRead();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(reinterpret_cast<const UInt *>(data)[2], 65536u);
  mb.cloth_indices.unlockRead();
}

TEST_F(ClothMeshTest, FabricsOnePerScale) {
  XNTest::PhysicsWorld physics;
  MeshBase src;
  XNTest::ClothGrid(src, 4);
  ClothMesh m;
  m.create(src, MaterialPtr(), nullptr);
  // Scales that differ by only 0.00001 share a fabric, while 2.0 gets its own. Asking again for
  // 2.0 must return the stored pointer, so the count stays at two.
  Backend::ClothFabric *one = m.fabric(1.0f), *near_one = m.fabric(1.00001f), *two = m.fabric(2.0f);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(near_one, one);
  ASSERT_NE(two, nullptr);
  EXPECT_NE(two, one);
  EXPECT_EQ(m.fabrics(), 2);
  EXPECT_EQ(m.fabric(2.0f), two);

  // None of the 20 triangles touches a flagged vertex, so the cloth part is empty. A failed
  // request must not add an entry to the cache, and a cloth cannot be created from such a mesh.
  MeshBase skin_only;
  ClothRow(skin_only, 20, 0, true);
  ClothMesh none;
  none.create(skin_only, MaterialPtr(), nullptr);
  EXPECT_EQ(none.fabric(1.0f), nullptr);
  EXPECT_EQ(none.fabrics(), 0);
  Cloth cloth;
  EXPECT_FALSE(cloth.create(none, Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0))));
}

// The fixture supplies a display but no physics world is built here, so a mesh with valid cloth
// triangles still gets a null fabric.
TEST_F(ClothMeshTest, NoFabricWithoutPhysics) {
  MeshBase src;
  XNTest::ClothGrid(src, 3);
  ClothMesh m;
  m.create(src, MaterialPtr(), nullptr);
  EXPECT_EQ(m.fabric(1.0f), nullptr);
}

TEST_F(ClothMeshTest, FileVersionsLoadAndSaveWritesTwo) {
  MeshBase src;
  // 13 triangles with 4 touching cloth leave 9 as skin, just enough to stay separate, so both
  // parts of the file have content.
  ClothRow(src, 13, 4, true);
  ClothMesh made;
  made.create(src, MaterialPtr(), nullptr);
  ASSERT_EQ(made.cloth.triCount, 4);
  ASSERT_EQ(made.skin.triCount, 9);
  Bytes saved = ClothWritten([&](File &f) { return made.save(f, nullptr); });
  EXPECT_EQ(saved, ClothFileOf(made, 2));
  // Each version must load to the same mesh and save as the same version 2 bytes. For version 0
  // and 1 the 12 indices are not in the file and come from 4 triangles x 3.
  for (UInt version : {0u, 1u, 2u}) {
    SCOPED_TRACE(version);
    ClothMesh m;
    ASSERT_TRUE(ClothLoad(m, ClothFileOf(made, version)));
    EXPECT_EQ(m.cloth.triCount, 4);
    EXPECT_EQ(m.skin.triCount, 9);
    EXPECT_EQ(m.cloth_indices.indNum, 12);
    EXPECT_EQ(m.skeleton(), nullptr);
    EXPECT_EQ(ClothWritten([&](File &f) { return m.save(f, nullptr); }), saved);
  }
}

TEST_F(ClothMeshTest, BadFilesLoadNothing) {
  MeshBase src;
  ClothRow(src, 11, 2, true);
  ClothMesh made;
  made.create(src, MaterialPtr(), nullptr);
  const Bytes good = ClothFileOf(made, 2);
  // Where the index buffer's body starts: after the fields before it.
  const Bytes before = ClothWritten([&](File &f) {
    f.putUInt(ClothMeshMagic);
    f.putVarUInt(2);
    f.putStr32(Str(u""));
    made.cloth.save(f);
    made.skin.save(f);
    return f.ok();
  });
  // Puts an index buffer of the given width and values between otherwise valid fields, so a
  // refusal can only come from the indices.
  auto with_indices = [&](Bool bit16, std::vector<UInt> values) {
    Bytes b = before;
    Bytes ib = ClothWritten([&](File &f) {
      IndexBuffer buffer;
      buffer.create(Int(values.size()), bit16, false);
      Byte *data = buffer.lock(LOCK_WRITE);
      for (size_t i = 0; i < values.size(); i++)
        if (bit16)
          reinterpret_cast<UShort *>(data)[i] = UShort(values[i]);
        else
          reinterpret_cast<UInt *>(data)[i] = values[i];
      buffer.unlock();
      return buffer.save(f);
    });
    b.insert(b.end(), ib.begin(), ib.end());
    Bytes tail = ClothWritten([&](File &f) {
      made.bone_map.saveOld(f);
      f.putStr32(Str(u""));
      return f.ok();
    });
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
  };
  std::vector<UInt> fine = {0, 1, 2, 3, 4, 5};
  ClothMesh probe;
  // The spliced file with proper indices must load first; otherwise the bad cases below could fail
  // merely because the splice is wrong.
  ASSERT_TRUE(ClothLoad(probe, with_indices(true, fine)));

  Bytes v3 = good;
  // The magic takes bytes 0 to 3 and a small version number a single byte, so byte 4 is the
  // version.
  v3[4] = 3;
  struct Case {
    const char *what;
    Bytes bytes;
  } cases[] = {
      {"version 3", v3},
      {"an index at the vertex count", with_indices(true, {0, 1, 2, 3, 4, 6})},
      {"a 32-bit index far beyond the vertices", with_indices(false, {0, 1, 0x7FFFFFFF, 3, 4, 5})},
      {"fewer indices than triangles x 3", with_indices(true, {0, 1, 2})},
      {"more indices than triangles x 3", with_indices(true, {0, 1, 2, 3, 4, 5, 0, 1, 2})},
      {"not CLMS", Bytes{'C', 'L', 'M', 'T', 2}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ClothMesh m;
    // A good load comes first so that the mesh has something to lose: the refused load must clear
    // it, not keep old or half-read parts.
    ASSERT_TRUE(ClothLoad(m, good));
    EXPECT_FALSE(ClothLoad(m, c.bytes));
    ExpectClothEmpty(m);
  }
  // Cuts the file at every length from 0 to one byte short, so the end falls inside each field in
  // turn and no cut may pass as a complete file.
  for (size_t size = 0; size < good.size(); size++) {
    ClothMesh m;
    ASSERT_TRUE(ClothLoad(m, good));
    EXPECT_FALSE(ClothLoad(m, Bytes(good.begin(), good.begin() + long(size)))) << size;
    ExpectClothEmpty(m);
  }
}

TEST_F(ClothMeshTest, SaveByNameKeepsTheOldFileOnFailure) {
  MeshBase src;
  XNTest::ClothGrid(src, 3);
  ClothMesh m;
  m.create(src, MaterialPtr(), nullptr);
  XNTest::ExpectSafeSave("ClothMesh::save", [&](const Str &name) { return m.save(name); });
  XNTest::TempFolder dir;
  Str name = XNTest::Name(dir / "cloth.clms");
  ASSERT_TRUE(m.save(name));
  ClothMesh back;
  ASSERT_TRUE(back.load(name));
  // A 3 x 3 grid has 4 quads, which become 8 triangles. The failed load of a missing file then has
  // to empty this filled mesh too.
  EXPECT_EQ(back.cloth.triCount, 8);
  EXPECT_FALSE(back.load(XNTest::Name(dir / "missing.clms")));
  ExpectClothEmpty(back);
}

// Both programs' builds construct a cloth mesh with every field cleared, whatever the memory held.
TEST(ClothMeshVariants, ConstructedRecordIsCleared) {
  alignas(ClothMesh) Byte memory[sizeof(ClothMesh)];
  // The non-zero fill makes a field that the constructor forgets show up as garbage; fresh memory
  // might happen to be zero and hide it.
  std::memset(memory, 0xCD, sizeof(memory));
  ClothMesh *m = new (memory) ClothMesh;
  ExpectClothEmpty(*m);
  EXPECT_EQ(m->cloth.position, nullptr);
  EXPECT_EQ(m->skin.format, 0u);
  EXPECT_EQ(m->fabrics(), 0);
  EXPECT_EQ(m->material().get(), nullptr);
  EXPECT_EQ(m->skeleton(), nullptr);
  for (Int i = 0; i < ClothRenderModes; i++) {
    EXPECT_EQ(m->skin_shader[i], nullptr);
    EXPECT_EQ(m->cloth_shader[i], nullptr);
  }
  EXPECT_EQ(m->skin_forward, nullptr);
  EXPECT_EQ(m->cloth_forward, nullptr);
  // Placement new does not own the memory, so the destructor is called by hand while the array
  // still exists.
  m->~ClothMesh();
}
