#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <vector>

#include "image/LockMode.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshPart.h"
#include "mesh/MeshRender.h"
#include "support/MemoryDisplay.h"
#include "support/RenderBuffers.h"
#include "support/RenderGrid.h"

using namespace XN;
using XNTest::RenderIndices;
using XNTest::RenderVertexBytes;

namespace {
constexpr UInt EveryComponent = VERTEX_RENDERABLE & ~(VERTEX_POSITION | TRI_ALL | QUAD_ALL);

// Everything a caller sees of a record, to tell whether it changed at all.
struct RenderState {
  std::vector<Byte> vertices;
  std::vector<Int> indices;
  Byte storage;
  UInt format;
  Int triCount, splitCount;
  Bool bit16;
  bool operator==(const RenderState &) const = default;
};
RenderState StateOf(const MeshRender &r) {
  return {RenderVertexBytes(r), RenderIndices(r), r.storage, r.format, r.triCount, r.splitCount, r.is16()};
}

// A strip of vertices count long, triangle i of corners (i, i + 1, i + 2), positions lifted by z.
void MakeStrip(MeshBase &m, Int count, Flt z, UInt flag) {
  m.create(count, 0, count - 2, 0, flag);
  for (Int i = 0; i < count; i++) m.position[i] = Vec(Flt(i), Flt(i % 3), z);
  for (Int t = 0; t < count - 2; t++) m.triVertices[t] = VecI(t, t + 1, t + 2);
}

// The four bytes of a colour or a byte vector, comparable.
template <typename T> std::array<Byte, 4> Four(const T &v) {
  static_assert(sizeof(T) == 4);
  std::array<Byte, 4> out;
  std::memcpy(out.data(), &v, 4);
  return out;
}
std::array<Byte, 4> Four(Byte x, Byte y, Byte z, Byte w) { return {x, y, z, w}; }

MeshRender Built(const MeshBase &m, Bool compress) {
  MeshRender r;
  EXPECT_TRUE(r.createRaw(m, 0xFFFFFFFF, false, compress));
  return r;
}
}  // namespace

class MeshRenderMergeTest : public XNTest::MemoryDisplay {};

TEST_F(MeshRenderMergeTest, IndicesMoveAtFullWidthPastSixteenBits) {
  MeshBase m;
  MakeStrip(m, 40000, 0, 0);
  MeshRender a = Built(m, false), b = Built(m, false);
  ASSERT_TRUE(a.is16());
  MeshRender merged;
  const MeshRender *list[] = {&a, &b};
  ASSERT_TRUE(merged.create(list, 2, 0xFFFFFFFF, false, false));
  EXPECT_FALSE(merged.is16());
  EXPECT_EQ(merged.vtxs(), 80000);
  EXPECT_EQ(merged.triCount, 2 * 39998);
  std::vector<Int> ind = RenderIndices(merged), first = RenderIndices(a);
  ASSERT_EQ(ind.size(), 2 * first.size());
  for (size_t i = 0; i < first.size(); i++) {
    ASSERT_EQ(ind[i], first[i]) << i;
    ASSERT_EQ(ind[first.size() + i], first[i] + 40000) << i;
  }
  auto second = std::minmax_element(ind.begin() + std::ptrdiff_t(first.size()), ind.end());
  EXPECT_EQ(*second.first, 40000);
  EXPECT_EQ(*second.second, 79999);
  std::vector<Byte> v = RenderVertexBytes(merged), one = RenderVertexBytes(a);
  EXPECT_TRUE(std::equal(one.begin(), one.end(), v.begin()));
  EXPECT_TRUE(std::equal(one.begin(), one.end(), v.begin() + std::ptrdiff_t(one.size())));
}

// Each source's vertices in the merge are the bytes that building its geometry directly in the
// target's layout gives: sources of that layout copied, the others converted.
TEST_F(MeshRenderMergeTest, SourcesConvertToTheTargetLayout) {
  struct Case {
    const char *what;
    Bool first, second, target;  // compression of each
  };
  const Case cases[] = {
      {"mixed into compressed", true, false, true},
      {"mixed into uncompressed", false, true, false},
      {"both uncompressed into compressed", false, false, true},
      {"both compressed into uncompressed", true, true, false},
  };
  for (const Case &c : cases) {
    MeshBase g1, g2;
    XNTest::RenderGrid(g1, 3, EveryComponent);
    XNTest::RenderGrid(g2, 4, EveryComponent);
    MeshRender a = Built(g1, c.first), b = Built(g2, c.second);
    MeshRender merged;
    const MeshRender *list[] = {&a, &b};
    ASSERT_TRUE(merged.create(list, 2, 0xFFFFFFFF, false, c.target)) << c.what;
    EXPECT_EQ(Bool(merged.storage & STORAGE_COMPRESSED), c.target) << c.what;
    // A source of the target's layout as it is; any other as the direct build of the geometry
    // it holds (a compressed source's packed values as read back).
    std::vector<Byte> expect;
    for (const MeshRender *s : list) {
      Bool same = Bool(s->storage & STORAGE_COMPRESSED) == c.target;
      std::vector<Byte> bytes = RenderVertexBytes(same ? *s : Built(MeshBase(*s), c.target));
      expect.insert(expect.end(), bytes.begin(), bytes.end());
    }
    EXPECT_EQ(RenderVertexBytes(merged), expect) << c.what;
  }
}

TEST_F(MeshRenderMergeTest, MissingComponentsTakeTheirNeutralValues) {
  MeshBase plain, rich;
  MakeStrip(plain, 4, 0, 0);
  MakeStrip(rich, 5, 1, VERTEX_COLOR | VERTEX_BONES | VERTEX_WEIGHTS | VERTEX_MATERIAL | VERTEX_NORMAL);
  for (Int i = 0; i < 5; i++) {
    rich.color[i] = Color(1, 2, 3, 4);
    rich.bones[i] = VecB4(7, 8, 9, 10);
    rich.weights[i] = VecB4(100, 155, 0, 0);
    rich.material[i] = VecB4(5, 250, 0, 0);
    rich.normal[i] = Vec(0, 0, 1);
  }
  for (Bool compress : {false, true}) {
    MeshRender a = Built(plain, false), b = Built(rich, false), merged;
    const MeshRender *list[] = {&a, &b};
    ASSERT_TRUE(merged.create(list, 2, 0xFFFFFFFF, false, compress));
    MeshBase back(merged);
    ASSERT_EQ(back.vertexCount, 9);
    for (Int i = 0; i < 9; i++) {
      Bool from_plain = i < 4;
      EXPECT_EQ(Four(back.color[i]), from_plain ? Four(255, 255, 255, 255) : Four(Color(1, 2, 3, 4))) << i;
      EXPECT_EQ(Four(back.weights[i]), from_plain ? Four(255, 0, 0, 0) : Four(100, 155, 0, 0)) << i;
      EXPECT_EQ(Four(back.bones[i]), from_plain ? Four(0, 0, 0, 0) : Four(7, 8, 9, 10)) << i;
      EXPECT_EQ(Four(back.material[i]), from_plain ? Four(255, 0, 0, 0) : Four(5, 250, 0, 0)) << i;
      if (!from_plain) {
        EXPECT_NEAR(back.normal[i].z, 1, 0.01f) << i;
      } else if (!compress) {
        EXPECT_EQ(back.normal[i], Vec(0, 0, 0)) << i;
      }
    }
  }
}

TEST_F(MeshRenderMergeTest, FlagAndDropsComponents) {
  MeshBase g;
  XNTest::RenderGrid(g, 3, VERTEX_COLOR | VERTEX_UV0);
  MeshRender a = Built(g, false), merged;
  const MeshRender *list[] = {&a};
  ASSERT_TRUE(merged.create(list, 1, ~UInt(VERTEX_COLOR), false, false));
  EXPECT_EQ(merged.format, a.format & ~UInt(VERTEX_COLOR));
  MeshBase back(merged);
  ASSERT_EQ(back.vertexCount, 9);
  for (Int i = 0; i < 9; i++) EXPECT_EQ(back.uv0[i], g.uv0[i]) << i;
  EXPECT_EQ(RenderIndices(merged), RenderIndices(a));
}

TEST_F(MeshRenderMergeTest, NullEntriesAndEmptyAddChangeNothing) {
  MeshBase g1, g2;
  XNTest::RenderGrid(g1, 3, VERTEX_NORMAL);
  XNTest::RenderGrid(g2, 3, VERTEX_COLOR);
  MeshRender a = Built(g1, true), b = Built(g2, true), with_null, without;
  const MeshRender *list_null[] = {nullptr, &a, nullptr, &b, nullptr};
  const MeshRender *list[] = {&a, &b};
  ASSERT_TRUE(with_null.create(list_null, 5, 0xFFFFFFFF, false, true));
  ASSERT_TRUE(without.create(list, 2, 0xFFFFFFFF, false, true));
  EXPECT_EQ(StateOf(with_null), StateOf(without));

  MeshRender uncompressed = Built(g1, false), empty;
  RenderState before = StateOf(uncompressed);
  uncompressed.add(empty);
  EXPECT_EQ(StateOf(uncompressed), before);
}

TEST_F(MeshRenderMergeTest, AddAppendsCompressed) {
  MeshBase g1, g2;
  XNTest::RenderGrid(g1, 3, VERTEX_NORMAL);
  XNTest::RenderGrid(g2, 2, VERTEX_NORMAL);
  MeshRender a = Built(g1, false), b = Built(g2, false);
  ASSERT_FALSE(a.storage & STORAGE_COMPRESSED);
  a.add(b);
  EXPECT_TRUE(a.storage & STORAGE_COMPRESSED);
  EXPECT_EQ(a.vtxs(), 13);
  EXPECT_EQ(a.triCount, 8 + 2);
  std::vector<Int> ind = RenderIndices(a), second = RenderIndices(b);
  for (size_t i = 0; i < second.size(); i++) EXPECT_EQ(ind[24 + i], second[i] + 9) << i;
  MeshRender self = Built(g2, true);
  self.add(self);  // this record as both sources
  EXPECT_EQ(self.vtxs(), 8);
  EXPECT_EQ(self.triCount, 4);
}

// A source with bone splits sends the merge through geometry: the result is split again and
// reads back as the sources' faces with their mesh-wide bones.
TEST_F(MeshRenderMergeTest, SplitSourcesMergeAsGeometry) {
  MeshBase skinned, plain;
  MakeStrip(skinned, 72, 0, VERTEX_BONES | VERTEX_WEIGHTS);
  for (Int i = 0; i < 72; i++) skinned.bones[i] = VecB4(Byte(i), 0, 0, 0), skinned.weights[i] = VecB4(255, 0, 0, 0);
  MakeStrip(plain, 6, 5, 0);
  MeshRender split, other = Built(plain, false);
  ASSERT_TRUE(split.create(skinned, 0xFFFFFFFF, false, true));
  ASSERT_GE(split.splitCount, 2);
  MeshRender merged;
  const MeshRender *list[] = {&other, nullptr, &split};
  ASSERT_TRUE(merged.create(list, 3, 0xFFFFFFFF, false, true));
  EXPECT_GE(merged.splitCount, 2);
  EXPECT_EQ(merged.triCount, 4 + 70);

  // Positions are unique over both sources: each vertex read back has its source's bones.
  std::map<std::array<Flt, 3>, VecB4> bones;
  for (Int i = 0; i < 72; i++) bones[{skinned.position[i].x, skinned.position[i].y, skinned.position[i].z}] = skinned.bones[i];
  for (Int i = 0; i < 6; i++) bones[{plain.position[i].x, plain.position[i].y, plain.position[i].z}] = VecB4(0, 0, 0, 0);
  MeshBase back(merged);
  std::vector<std::array<Flt, 3>> seen;
  for (Int i = 0; i < back.vertexCount; i++) {
    std::array<Flt, 3> p = {back.position[i].x, back.position[i].y, back.position[i].z};
    ASSERT_TRUE(bones.count(p)) << i;
    EXPECT_EQ(back.bones[i].x, bones[p].x) << i;
    seen.push_back(p);
  }
  std::sort(seen.begin(), seen.end());
  seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
  EXPECT_EQ(seen.size(), bones.size());
}

// A buffer that cannot be locked at any step of a merge leaves the target as it was.
TEST_F(MeshRenderMergeTest, LockFailureLeavesTheTargetAsItWas) {
  struct Case {
    const char *what;
    Bool split_source, index_buffer;
  };
  const Case cases[] = {
      {"source vertices", false, false},
      {"source indices", false, true},
      {"split source vertices", true, false},
      {"split source indices", true, true},
  };
  for (const Case &c : cases) {
    MeshBase g, skinned;
    XNTest::RenderGrid(g, 3, VERTEX_NORMAL | VERTEX_COLOR);
    MakeStrip(skinned, 70, 3, VERTEX_BONES);
    for (Int i = 0; i < 70; i++) skinned.bones[i] = VecB4(Byte(i), 0, 0, 0);
    MeshRender target = Built(g, false), source;
    ASSERT_TRUE(c.split_source ? source.create(skinned, 0xFFFFFFFF, false, true) : source.createRaw(g, 0xFFFFFFFF, false, true));
    RenderState before = StateOf(target);
    // A write lock refuses every read.
    ASSERT_NE(c.index_buffer ? source.indexBuffer.lock(LOCK_WRITE) : source.vertexBuffer.lock(LOCK_WRITE), nullptr);
    const MeshRender *list[] = {&target, &source};
    EXPECT_FALSE(target.create(list, 2, 0xFFFFFFFF, true, true)) << c.what;
    target.add(source);
    c.index_buffer ? source.indexBuffer.unlock() : source.vertexBuffer.unlock();
    EXPECT_EQ(StateOf(target), before) << c.what;
    target.add(source);  // unlocked, the same merge goes through
    EXPECT_EQ(target.triCount, before.triCount + source.triCount) << c.what;
  }
}

// A record that is not a source and already is the merge's result (format, storage, counts)
// takes the merge in its own buffers: the same contents as a merge into a new record, no new
// buffers.
TEST_F(MeshRenderMergeTest, RecordOfTheResultsSizesTakesTheMergeInPlace) {
  MeshBase g1, g2;
  XNTest::RenderGrid(g1, 3, VERTEX_NORMAL | VERTEX_COLOR);
  XNTest::RenderGrid(g2, 3, VERTEX_NORMAL | VERTEX_COLOR);
  for (Int i = 0; i < 9; i++) g2.position[i].z = 10;
  MeshRender a = Built(g1, false), b = Built(g2, true), target, fresh;
  const MeshRender *first[] = {&a, &b}, *second[] = {&b, &a};
  ASSERT_TRUE(target.create(first, 2, 0xFFFFFFFF, false, true));
  ASSERT_TRUE(fresh.create(second, 2, 0xFFFFFFFF, false, true));
  ASSERT_NE(StateOf(target), StateOf(fresh));
  const GpuBuffer *vertices = target.vertexBuffer.buffer, *indices = target.indexBuffer.buffer;
  ASSERT_TRUE(target.create(second, 2, 0xFFFFFFFF, false, true));
  EXPECT_EQ(StateOf(target), StateOf(fresh));
  EXPECT_EQ(target.vertexBuffer.buffer, vertices);
  EXPECT_EQ(target.indexBuffer.buffer, indices);
}

// While a caller holds one of the target's own buffers locked, a merge neither writes it in
// place nor replaces it: false, and the target as it was.
TEST_F(MeshRenderMergeTest, LockedTargetIsLeftAsItWas) {
  struct Case {
    const char *what;
    Int grid;  // the target's grid: 3 of the merge's sizes (written in place), 4 not
    Bool index_buffer;
  };
  const Case cases[] = {
      {"in place, vertices", 3, false},
      {"in place, indices", 3, true},
      {"replaced, vertices", 4, false},
      {"replaced, indices", 4, true},
  };
  for (const Case &c : cases) {
    MeshBase g, other;
    XNTest::RenderGrid(g, 3, VERTEX_NORMAL);
    XNTest::RenderGrid(other, c.grid, VERTEX_NORMAL);
    MeshRender source = Built(g, true), target = Built(other, true);
    RenderState before = StateOf(target);
    ASSERT_NE(c.index_buffer ? target.indexBuffer.lockRead() : target.vertexBuffer.lockRead(), nullptr);
    const MeshRender *list[] = {&source};
    EXPECT_FALSE(target.create(list, 1, 0xFFFFFFFF, false, true)) << c.what;
    EXPECT_EQ(StateOf(target), before) << c.what;
    c.index_buffer ? target.indexBuffer.unlockRead() : target.vertexBuffer.unlockRead();
    EXPECT_TRUE(target.create(list, 1, 0xFFFFFFFF, false, true)) << c.what;  // unlocked, it goes through
    EXPECT_EQ(StateOf(target), StateOf(source)) << c.what;
  }
}

// A part copied with fewer components merges its buffers, so a part that has only buffers keeps
// its vertices.
TEST_F(MeshRenderMergeTest, PartCopyWithFewerComponentsMergesTheBuffers) {
  MeshPart src;
  XNTest::RenderGrid(src.base, 3, VERTEX_COLOR | VERTEX_NORMAL);
  src.setRender(false, false);
  src.delBase();
  ASSERT_EQ(src.render.vtxs(), 9);
  MeshPart copy;
  copy.create(src, ~UInt(VERTEX_COLOR));
  EXPECT_EQ(copy.render.vtxs(), 9);
  EXPECT_EQ(copy.render.format, src.render.format & ~UInt(VERTEX_COLOR));
  EXPECT_TRUE(copy.render.storage & STORAGE_COMPRESSED);
  EXPECT_EQ(RenderIndices(copy.render), RenderIndices(src.render));
}
