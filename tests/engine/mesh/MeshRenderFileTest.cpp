/*
 * Checks the binary form of MeshRender by saving to memory, altering or hand-building the bytes,
 * and loading them again. Valid data must give back the same buffers, storage and declaration,
 * while bodies of versions 0, 1 and 3 must convert to the current layout. Rejected data must make
 * the load return false and leave the record empty, even if it held a mesh before. The tests patch
 * bytes at computed offsets, so they depend on the exact field order of the version-5 body.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "file/File.h"
#include "image/LockMode.h"
#include "graphics/VtxDecl.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshRender.h"
#include "support/ByteWriter.h"
#include "support/MemoryDisplay.h"
#include "support/RenderGrid.h"
#include "support/VecInts.h"

using namespace XN;
using XNTest::Bytes;
using XNTest::ByteWriter;

namespace {
Bytes RenderBytes(const MeshRender &r) {
  return XNTest::Written([&](File &f) { return r.save(f); });
}
bool LoadRender(MeshRender &r, const Bytes &b) {
  File f(b.data(), Int(b.size()));
  return r.load(f);
}
// Storage is not part of this test of emptiness, so a record that differs only there still counts
// as empty.
bool RenderEmpty(const MeshRender &r) { return !r.vtxs() && !r.indexBuffer.indNum && !r.triCount && !r.splitCount && !r.format && !r.declaration; }
Bytes VertexData(const MeshRender &r) {
  // The bytes are copied while the read lock is held, because the pointer belongs to the buffer
  // and the lock must be released before returning.
  const Byte *v = r.vertexBuffer.lockRead();
  Bytes b(v, v + size_t(r.vtxSize()) * size_t(r.vtxs()));
  r.vertexBuffer.unlockRead();
  return b;
}
// A version-5 body of one triangle over three positions, with the given header fields.
Bytes Body5(Int vtx_size, Int indices, UShort last_index, Byte storage, UInt format, Int splits, const BoneSplit *split = nullptr) {
  ByteWriter w;
  // The vertex block has a 9-byte header: a byte, the vertex size and the count of 3.
  w.byte(5).byte(0).i32(vtx_size).i32(3);
  for (Int i = 0; i < 3 * vtx_size / 4; i++) w.flt(Flt(i));
  // The index block has a 6-byte header, then 16-bit indices: 0, 1 and last_index. A count of 4
  // gets one extra zero index, so the body stays complete and only the count is wrong.
  w.byte(0).byte(1).i32(indices).raw("\0\0\1\0", 4).raw(&last_index, 2);
  for (Int i = 3; i < indices; i++) w.raw("\0\0", 2);
  w.byte(storage).u32(format).i32(splits);
  // The same split is written each time; a count of 0 or below writes none, so split may then be
  // null.
  for (Int s = 0; s < splits; s++) w.raw(split, sizeof(BoneSplit));
  return w.b;
}
}  // namespace

class MeshRenderFile : public XNTest::MemoryDisplay {};

TEST_F(MeshRenderFile, EmptyAndRoundTrip) {
  MeshRender empty;
  Bytes e = RenderBytes(empty);
  // An empty record ends after the version byte and the two block headers, 16 bytes in all, with
  // no storage, format or split count.
  EXPECT_EQ(e.size(), 1u + 9 + 6);
  EXPECT_EQ(e[0], 5);
  MeshRender r;
  EXPECT_TRUE(LoadRender(r, e));
  EXPECT_TRUE(RenderEmpty(r));

  MeshBase m;
  XNTest::RenderGrid(m, 5, VERTEX_NORMAL | VERTEX_TANGENT | VERTEX_UV0 | VERTEX_COLOR | VERTEX_BONES | VERTEX_WEIGHTS);
  ASSERT_TRUE(r.create(m, 0xFFFFFFFF, false, true));
  Bytes saved = RenderBytes(r);
  MeshRender back;
  ASSERT_TRUE(LoadRender(back, saved));
  EXPECT_EQ(RenderBytes(back), saved);
  EXPECT_EQ(back.storage, r.storage);
  EXPECT_EQ(back.declaration, r.declaration);
  EXPECT_EQ(VertexData(back), VertexData(r));
  EXPECT_EQ(XNTest::CutFilesAccepted(saved, [](File &f) { MeshRender t; return t.load(f); }), 0);

  Bytes file = XNTest::Written([&](File &f) { return r.saveFile(f); });
  File f(file.data(), Int(file.size()));
  EXPECT_TRUE(back.loadFile(f));
  // One changed byte near the start must fail the load and also clear the mesh that back has just
  // loaded.
  file[3] = 'B';
  File g(file.data(), Int(file.size()));
  EXPECT_FALSE(back.loadFile(g));
  EXPECT_TRUE(RenderEmpty(back));
}

TEST_F(MeshRenderFile, Version3StorageBytes) {
  MeshBase m;
  XNTest::RenderGrid(m, 3, VERTEX_NORMAL);
  MeshRender r;
  ASSERT_TRUE(r.create(m, 0xFFFFFFFF, false, true));
  Bytes v5 = RenderBytes(r);
  // Offset of the storage byte: version, vertex header and data, then index header and data. The
  // assertion below guards this sum against layout changes.
  size_t at = 1 + 9 + size_t(r.vtxs()) * size_t(r.vtxSize()) + 6 + size_t(r.indexBuffer.indNum) * (r.is16() ? 2 : 4);
  ASSERT_EQ(v5[at], r.storage);
  Int nrm = r.vtxOfs(VERTEX_NORMAL);
  Bytes before = VertexData(r);
  for (Byte b : {0, 1}) {
    Bytes v3 = v5;
    // Version 3 has two bytes where version 5 has one storage byte, so the first is overwritten
    // with 1 and b is inserted after it.
    v3[0] = 3;
    v3[at] = 1;
    v3.insert(v3.begin() + Long(at) + 1, b);
    MeshRender back;
    ASSERT_TRUE(LoadRender(back, v3));
    EXPECT_EQ(back.storage, STORAGE_COMPRESSED | STORAGE_LOCAL_BONES) << int(b);
    Bytes after = VertexData(back);
    // (1, 1) was stored signed: the packed normal bytes move by 128.
    EXPECT_EQ(after[size_t(nrm)], Byte(before[size_t(nrm)] ^ (b ? 0x80 : 0))) << int(b);
  }
}

TEST_F(MeshRenderFile, OldVersionsRebuilt) {
  for (Byte version : {0, 1}) {
    ByteWriter w;
    w.byte(version);
    // Version 0 has an extra byte here, and version 1 an extra integer after the sizes.
    if (!version) w.byte(7);
    // Three vertices and one triangle; 16 is 12 bytes of position plus 4 of colour, and 6 is three
    // 16-bit indices.
    w.i32(3).i32(1).byte(0).i32(16).i32(6);
    if (version) w.i32(0);
    w.u32(VERTEX_POSITION | VERTEX_COLOR);
    for (Int i = 0; i < 3; i++) w.flts({Flt(i), Flt(i * 2), 0}).raw("\1\2\3\4", 4);
    w.raw("\0\0\1\0\2\0", 6);
    MeshRender r;
    ASSERT_TRUE(LoadRender(r, w.b)) << int(version);
    EXPECT_EQ(r.vtxs(), 3);
    EXPECT_EQ(r.triCount, 1);
    EXPECT_TRUE(r.storage & STORAGE_COMPRESSED);
    MeshBase back(r);
    EXPECT_EQ(back.position[2].y, 4);
    // The first and third colour bytes swap on load: stored 1, 2, 3, 4 reads back as 3, 2, 1, 4.
    EXPECT_EQ(back.color[1], Color(3, 2, 1, 4));
    EXPECT_EQ(XNTest::CutFilesAccepted(w.b, [](File &f) { MeshRender t; return t.load(f); }), 0);
  }
}

TEST_F(MeshRenderFile, BadBodiesLeaveTheRenderEmpty) {
  BoneSplit split{};
  split.vertexCount = 3;
  split.triCount = 1;
  split.boneCount = 2;
  BoneSplit many = split;
  many.boneCount = 61;
  BoneSplit short_split = split;
  short_split.vertexCount = 2;
  struct Case {
    const char *what;
    Bytes bytes;
  };
  const Case cases[] = {
      {"unknown version", [] { Bytes b = Body5(12, 3, 2, 0, VERTEX_POSITION, 0); b[0] = 6; return b; }()},
      {"vertex size not the format's", Body5(16, 3, 2, 0, VERTEX_POSITION, 0)},
      {"format outside the renderable bits", Body5(12, 3, 2, 0, VERTEX_POSITION | VERTEX_FLAG, 0)},
      {"index count not a multiple of 3", Body5(12, 4, 2, 0, VERTEX_POSITION, 0)},
      {"index at the vertex count", Body5(12, 3, 3, 0, VERTEX_POSITION, 0)},
      {"split vertex counts short of the buffer", Body5(12, 3, 2, 0, VERTEX_POSITION, 1, &short_split)},
      {"split with 61 bones", Body5(12, 3, 2, 0, VERTEX_POSITION, 1, &many)},
      {"negative split count", Body5(12, 3, 2, 0, VERTEX_POSITION, -1)},
  };
  MeshRender r;
  // A valid body must load first, which shows the helper's layout is accepted and gives the first
  // rejected case contents to clear.
  ASSERT_TRUE(LoadRender(r, Body5(12, 3, 2, 0, VERTEX_POSITION, 1, &split)));
  for (const Case &c : cases) {
    EXPECT_FALSE(LoadRender(r, c.bytes)) << c.what;
    EXPECT_TRUE(RenderEmpty(r)) << c.what;
  }

  // Local bone bytes at or beyond their split's bone count.
  MeshBase m;
  XNTest::RenderGrid(m, 2, VERTEX_BONES);
  // Every vertex uses local bone 1, which is valid with a bone count of 2 but out of range with 1.
  for (Int i = 0; i < 4; i++) m.bones[i] = VecB4(1, 0, 0, 0);
  ASSERT_TRUE(r.create(m));
  r.splitCount = 1;
  r.splits = static_cast<BoneSplit *>(AllocZero(sizeof(BoneSplit)));
  r.splits[0] = split;
  // The split's counts must add up to the whole mesh, here 4 vertices, so that the bone count
  // alone decides whether the load succeeds.
  r.splits[0].vertexCount = 4;
  r.splits[0].triCount = r.triCount;
  Bytes good = RenderBytes(r);
  r.splits[0].boneCount = 1;
  Bytes bad = RenderBytes(r);
  MeshRender back;
  EXPECT_TRUE(LoadRender(back, good));
  EXPECT_FALSE(LoadRender(back, bad));
  EXPECT_TRUE(RenderEmpty(back));
}
