/*
 * Saves mesh geometry to bytes in memory and loads it back, checking the layout of the stored
 * body, the older body versions and the refusal of damaged input. FullMesh fills a mesh, BaseBytes
 * turns it into bytes and LoadBase reads bytes into a mesh, which may already hold another one.
 * Loading replaces whatever the mesh held, and a refused load has to leave it empty, so the tests
 * load over filled meshes and then ask BaseEmpty.
 */
#include <gtest/gtest.h>

#include "file/File.h"
#include "file/PackedIndexes.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshFile.h"
#include "support/ByteWriter.h"
#include "support/RenderGrid.h"
#include "support/VecInts.h"

using namespace XN;
using XNTest::Bytes;
using XNTest::ByteWriter;
using XNTest::Ints;
using XNTest::ToInts;

namespace {
Bytes BaseBytes(const MeshBase &m) {
  return XNTest::Written([&](File &f) { return m.save(f); });
}
bool LoadBase(MeshBase &m, const Bytes &b) {
  File f(b.data(), Int(b.size()));
  return m.load(f);
}
// The flag word is tested beside the counts, so an array left behind after its count was reset
// also fails.
bool BaseEmpty(const MeshBase &m) { return !m.vertexCount && !m.edgeCount && !m.triCount && !m.quadCount && !m.flag(); }

// A grid with every array the body stores: vertex arrays, quads and triangles, edges, normals, flags, ids and adjacency.
void FullMesh(MeshBase &m) {
  XNTest::RenderGrid(m, 4, VERTEX_ALL & ~VERTEX_DUPLICATE);
  for (Int i = 0; i < m.vertexCount; i++) m.vertexFlag[i] = Byte(i);
  // Triangles are appended before the adjacency is built, because appending one drops the triangle
  // adjacency.
  m.addTri(VecI(0, 5, 1)).addTri(VecI(5, 6, 1));
  m.setAdjacencies(true, true);
  m.setFaceNormals();
  // Edge arrays can only be included once there are edges, and setAdjacencies makes those, so this
  // has to follow it.
  m.include(EDGE_NORMAL | EDGE_FLAG | EDGE_ID | TRI_FLAG | TRI_ID | QUAD_FLAG | QUAD_ID | VERTEX_DUPLICATE);
  for (Int i = 0; i < m.edgeCount; i++) m.edgeNormal[i] = Vec(Flt(i), 0, 1), m.edgeFlag[i] = Byte(i & 3), m.edgeId[i] = i * 7;
  for (Int i = 0; i < m.triCount; i++) m.triFlag[i] = Byte(i), m.triId[i] = -i;
  for (Int i = 0; i < m.quadCount; i++) m.quadFlag[i] = Byte(i + 1), m.quadId[i] = i + 100;
  for (Int i = 0; i < m.vertexCount; i++) m.duplicate[i] = i;
}
}  // namespace

TEST(MeshBaseFile, EmptyBodyAndRoundTrip) {
  MeshBase empty;
  // One version byte (3), four bytes of flag word, then the vertex, edge, triangle and quad counts
  // at one byte each while they are small: 9 bytes.
  EXPECT_EQ(BaseBytes(empty), (Bytes{3, 0, 0, 0, 0, 0, 0, 0, 0}));
  MeshBase back;
  FullMesh(back);
  ASSERT_TRUE(LoadBase(back, BaseBytes(empty)));
  EXPECT_TRUE(BaseEmpty(back));

  MeshBase m;
  FullMesh(m);
  ASSERT_GT(m.triCount, 0);
  ASSERT_GT(m.quadCount, 0);
  Bytes saved = BaseBytes(m);
  ASSERT_TRUE(LoadBase(back, saved));
  // The duplicate map is a bit in the flag word without data; everything else comes back.
  EXPECT_EQ(back.flag(), m.flag() & ~VERTEX_DUPLICATE);
  for (Int i = 0; i < m.vertexCount; i++) EXPECT_EQ(back.color[i], m.color[i]);
  UInt stored;
  // The flag word sits right after the single version byte, at an unaligned offset, so it is
  // copied out.
  std::memcpy(&stored, &saved[1], 4);
  EXPECT_EQ(stored, m.flag());
  EXPECT_TRUE(stored & VERTEX_DUPLICATE);
  // The loaded mesh has no duplicate map. Without dropping it here the two flag words would differ
  // and the byte comparison would fail.
  m.exclude(VERTEX_DUPLICATE);
  EXPECT_EQ(BaseBytes(back), BaseBytes(m));
}

TEST(MeshBaseFile, IndexBlockWidths) {
  struct Case {
    Int vtxs;
    Byte header;
  };
  // The block header is the index width in bits and follows the vertex count: with 256 vertices
  // the largest index is 255 and fits 8 bits, with 257 it is 256 and needs 16.
  for (Case c : {Case{256, 0x08}, Case{257, 0x10}}) {
    MeshBase m(c.vtxs, 0, 1, 0, TRI_ADJ_FACES);
    for (Int i = 0; i < c.vtxs; i++) m.position[i] = Vec(Flt(i), 0, 0);
    m.triVertices[0] = VecI(0, 1, c.vtxs - 1);
    m.triAdjFaces[0] = VecI(-1, -1, -1);
    Bytes b = BaseBytes(m);
    // Version 1, flags 4, vertex count 2 and one byte for each of the other three counts make 10,
    // then 12 bytes per position: 3082 for 256 vertices.
    size_t at = 1 + 4 + 1 + 2 + 1 + 1 + size_t(c.vtxs) * 12;  // counts of 256 and 257 take 2 bytes
    EXPECT_EQ(b[at], c.header) << c.vtxs;
    // Skips the header byte and three indexes, 4 bytes at width 8 and 7 at width 16, to reach the
    // header of the adjacency block.
    EXPECT_EQ(b[at + 1 + 3 * (c.header / 8)], 0x20) << "adjacency is always full width";
    MeshBase back;
    ASSERT_TRUE(LoadBase(back, b));
    EXPECT_EQ(ToInts(back.triVertices[0]), ToInts(m.triVertices[0]));
    EXPECT_EQ(ToInts(back.triAdjFaces[0]), (Ints{-1, -1, -1}));
  }
  // Three bytes reach index 16777215, so one vertex more needs four, and a count of -1 gives the
  // full width. The stored value is 5 throughout: the count decides the width, not the values.
  for (Case c : {Case{16777216, 0x18}, Case{16777217, 0x20}, Case{-1, 0x20}}) {
    UInt v = 5;
    Bytes b = XNTest::Written([&](File &f) { return SaveIndexes(f, &v, 1, c.vtxs); });
    EXPECT_EQ(b[0], c.header);
  }
}

TEST(MeshBaseFile, OldVersions) {
  Flt weight = 0.25f;
  Bytes v0 = ByteWriter()
                 .byte(0).byte(9)
                 .u32(VERTEX_POSITION | VERTEX_WEIGHTS | VERTEX_COLOR | TRI_VERTICES | TRI_ID)
                 .i32(3).i32(0).i32(1).i32(0)
                 .flts({0, 0, 0, 1, 0, 0, 0, 1, 0})
                 .flt(weight).flt(weight).flt(1)
                 .raw("\1\2\3\4\1\2\3\4\1\2\3\4", 12)
                 .raw("\1\1\1\1\1\1\1\1", 8)  // an 8-byte triangle id, skipped
                 .byte(8).raw("\0\1\2", 3)
                 .b;
  MeshBase m;
  ASSERT_TRUE(LoadBase(m, v0));
  EXPECT_EQ(m.flag(), VERTEX_POSITION | VERTEX_WEIGHTS | VERTEX_COLOR | TRI_VERTICES);
  // A version 0 weight is one float per vertex: 0.25 * 255 = 63.75 rounds to 64 and the second
  // weight takes the remaining 191, so the sum stays 255.
  EXPECT_EQ(ToInts(m.weights[0]), (Ints{64, 191, 0, 0}));
  EXPECT_EQ(ToInts(m.weights[2]), (Ints{255, 0, 0, 0}));
  // Version 0 colours come back with their first and third bytes swapped: 1, 2, 3, 4 reads as (3,
  // 2, 1, 4).
  EXPECT_EQ(m.color[1], Color(3, 2, 1, 4));
  EXPECT_EQ(ToInts(m.triVertices[0]), (Ints{0, 1, 2}));

  // Version 2: ids skipped, weights and colours as stored.
  Bytes v2 = ByteWriter()
                 .byte(2).u32(VERTEX_POSITION | VERTEX_WEIGHTS | EDGE_VERTICES | EDGE_ID)
                 .i32(2).i32(1).i32(0).i32(0)
                 .flts({0, 0, 0, 1, 0, 0})
                 .raw("\7\1\0\0\7\2\0\0", 8)
                 .raw("\5\5\5\5\5\5\5\5", 8)
                 .byte(8).raw("\1\0", 2)
                 .b;
  ASSERT_TRUE(LoadBase(m, v2));
  EXPECT_EQ(ToInts(m.weights[1]), (Ints{7, 2, 0, 0}));
  EXPECT_EQ(ToInts(m.edgeVertices[0]), (Ints{1, 0}));
  EXPECT_FALSE(m.edgeId);
  EXPECT_EQ(XNTest::CutFilesAccepted(v0, [](File &f) { MeshBase t; return t.load(f); }), 0);
  EXPECT_EQ(XNTest::CutFilesAccepted(v2, [](File &f) { MeshBase t; return t.load(f); }), 0);
}

TEST(MeshBaseFile, BadBodiesLeaveTheRecordEmpty) {
  // Builds a body with no edges or quads. At most 8 positions are written whatever the count
  // claims, so a huge count needs no huge buffer. Only the first triangle index varies; the
  // others, 0 and 1, are valid for three vertices.
  auto body = [](UInt version, UInt flag, UInt vtxs, UInt tris, Byte width, Int index) {
    ByteWriter w;
    w.varuint(version).u32(flag).varuint(vtxs).varuint(0).varuint(tris).varuint(0);
    for (UInt i = 0; i < vtxs && i < 8; i++) w.flts({0, 0, 0});
    if (flag & TRI_VERTICES) w.byte(width).i32(index).i32(0).i32(1);
    return w.b;
  };
  const UInt core = VERTEX_POSITION | TRI_VERTICES;
  struct Case {
    const char *what;
    Bytes bytes;
  };
  // Each body departs from the good one below in one respect. In the last, the normals claim 36
  // more bytes where only 13 follow the positions.
  const Case cases[] = {
      {"unknown version", body(4, core, 3, 1, 32, 2)},
      {"index width 5 bytes", body(3, core, 3, 1, 40, 2)},
      {"index width 0", body(3, core, 3, 1, 0, 2)},
      {"vertex index at the count", body(3, core, 3, 1, 32, 3)},
      {"negative vertex index", body(3, core, 3, 1, 32, -1)},
      {"triangles without their index array", body(3, VERTEX_POSITION, 3, 1, 32, 0)},
      {"vertex count beyond the bytes", body(3, core, 0x7FFFFFF0, 1, 32, 0)},
      {"count beyond an Int", body(3, core, 0x80000000, 1, 32, 0)},
      {"positions beyond the bytes", body(3, core | VERTEX_NORMAL, 3, 1, 32, 0)},
  };
  Bytes good = body(3, core, 3, 1, 32, 2);
  MeshBase m;
  ASSERT_TRUE(LoadBase(m, good));
  for (const Case &c : cases) {
    // Filled again for each case, since the refused load before it emptied the mesh.
    FullMesh(m);
    EXPECT_FALSE(LoadBase(m, c.bytes)) << c.what;
    EXPECT_TRUE(BaseEmpty(m)) << c.what;
  }
  MeshBase full;
  FullMesh(full);
  EXPECT_EQ(XNTest::CutFilesAccepted(BaseBytes(full), [](File &f) { MeshBase t; return t.load(f); }), 0);
}

TEST(MeshBaseFile, FileFormsAndSaveByName) {
  MeshBase m;
  FullMesh(m);
  Bytes file = XNTest::Written([&](File &f) { return m.saveFile(f); });
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{'M', 'S', 'H', 'B'}));
  MeshBase back;
  File f(file.data(), Int(file.size()));
  ASSERT_TRUE(back.loadFile(f));
  EXPECT_EQ(back.vertexCount, m.vertexCount);
  Bytes render{'M', 'S', 'H', 'R', 5};
  File r(render.data(), Int(render.size()));
  // The mesh still holds the geometry loaded above, so a foreign tag must clear it as well as
  // fail.
  EXPECT_FALSE(back.loadFile(r));
  EXPECT_TRUE(BaseEmpty(back));
}
