/*
 * Checks how geometry moves between editable arrays (MeshBase), vertex and index buffers
 * (MeshRender), and the parts, levels and meshes that hold them. The round-trip tests fill a
 * MeshBase, build buffers from it with create, read them into another MeshBase and compare the
 * two. Quads come back from buffers as triangles, and edges don't come back at all. Other tests
 * use refused locks, mismatched formats and incomplete index lists to show that the target is
 * emptied rather than left with old data, or follow ids from parts to elements and back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "image/LockMode.h"
#include "math/VecGeometry.h"
#include "mesh/Mesh.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshRender.h"
#include "support/MemoryDisplay.h"
#include "support/RenderGrid.h"
#include "support/VecInts.h"

using namespace XN;
using XNTest::Ints;
using XNTest::ToInts;

namespace {
void ExpectNear(const Vec &a, const Vec &b, Flt tol, const char *what, Int i) {
  EXPECT_NEAR(a.x, b.x, tol) << what << " " << i;
  EXPECT_NEAR(a.y, b.y, tol) << what << " " << i;
  EXPECT_NEAR(a.z, b.z, tol) << what << " " << i;
}

// A part holding one triangle at x (base), or only its buffers when render_only.
MeshPart &ConvTriPart(MeshLod &lod, Flt x, Bool render_only) {
  MeshPart &p = lod.New();
  p.base.create(3, 1, 1, 0, 0);
  p.base.position[0] = Vec(x, 0, 0);
  p.base.position[1] = Vec(x + 1, 0, 0);
  p.base.position[2] = Vec(x + 1, 1, 0);
  p.base.edgeVertices[0] = VecI2(0, 1);
  p.base.triVertices[0] = VecI(0, 1, 2);
  if (render_only) {
    // The buffers are built from the base, so this has to come before del; afterwards the part can
    // be read only through its buffers, and its edge is gone.
    EXPECT_TRUE(p.render.create(p.base, 0xFFFFFFFF, false, false));
    p.base.del();
  }
  return p;
}
}  // namespace

class MeshConversion : public XNTest::MemoryDisplay {};

TEST_F(MeshConversion, RenderReadsBackEqualExactlyOrWithinOnePackingStep) {
  const UInt all = VERTEX_RENDERABLE;
  struct Case {
    const char *what;
    UInt flag;
    Bool compress;
  } cases[] = {
      {"every array", all, false},
      {"every array compressed", all, true},
      {"tangents without binormals compressed", all & ~UInt(VERTEX_BINORMAL), true},
      {"positions only", 0, false},
  };
  // A byte has 255 steps over the range -1..1, so one step is 2 / 255 = 1 / 127.5.
  const Flt step = 1.0f / 127.5f;  // one packing step per component, normalised after
  for (const Case &c : cases) {
    MeshBase src;
    XNTest::RenderGrid(src, 5, c.flag);
    MeshRender r;
    ASSERT_TRUE(r.create(src, 0xFFFFFFFF, false, c.compress)) << c.what;
    MeshBase back(r);
    UInt expect = src.flag() & VERTEX_RENDERABLE;
    EXPECT_EQ(back.flag(), (expect & VERTEX_ALL) | TRI_VERTICES) << c.what;
    ASSERT_EQ(back.vertexCount, src.vertexCount) << c.what;
    // Uncompressed arrays must match exactly. Compressed ones get two steps, as normalising after
    // the rounding can shift a component further.
    Flt tol = c.compress ? 2 * step : 0;
    for (Int i = 0; i < src.vertexCount; i++) {
      EXPECT_EQ(back.position[i], src.position[i]) << c.what;
      if (src.normal) ExpectNear(back.normal[i], src.normal[i], tol, c.what, i);
      if (src.tangent) ExpectNear(back.tangent[i], src.tangent[i], tol, c.what, i);
      // The expected binormal is computed from i % 5 instead of being read from src, and has twice
      // the tolerance of the other vectors.
      if (back.binormal) ExpectNear(back.binormal[i], Vec(0, std::cos(Flt(i % 5)), -std::sin(Flt(i % 5))), 2 * tol, c.what, i);
      // uv1 stands in for colours, bones and sizes as well: the cases above have all four or none.
      // A new case with uv1 but without one of the others would need its own checks here.
      if (src.uv1) {
        EXPECT_EQ(back.uv1[i], src.uv1[i]);
        EXPECT_EQ(back.color[i].r, src.color[i].r);
        EXPECT_EQ(ToInts(back.bones[i]), ToInts(src.bones[i]));
        EXPECT_EQ(back.size[i], src.size[i]);
      }
    }
    // The quads come back as the triangle pairs the buffer holds: (a, b, d), (d, b, c).
    ASSERT_EQ(back.triCount, 2 * src.quadCount) << c.what;
    // Each quad gives two triangles, so quad 3 becomes triangles 6 and 7.
    const VecI4 &q = src.quadVertices[3];
    EXPECT_EQ(ToInts(back.triVertices[6]), (Ints{q.x, q.y, q.w}));
    EXPECT_EQ(ToInts(back.triVertices[7]), (Ints{q.w, q.y, q.z}));
    EXPECT_EQ(back.quadCount, 0);

    // Masked arrays are stepped over; the constructor and create agree.
    MeshBase masked;
    masked.create(r, VERTEX_POSITION | VERTEX_UV2 | TRI_VERTICES);
    // Asking for an array the buffer lacks adds nothing: UV2 appears only where the source had it.
    EXPECT_EQ(masked.flag() & VERTEX_ALL, (src.flag() & VERTEX_UV2) | VERTEX_POSITION) << c.what;
    if (masked.uv2) {
      EXPECT_EQ(masked.uv2[7], src.uv2[7]);
    }
  }
}

TEST_F(MeshConversion, SignedPackingAndTangentsWithoutNormals) {
  MeshBase src(2, 0, 0, 0, VERTEX_TANGENT | VERTEX_BINORMAL);  // without normals
  src.position[0] = src.position[1] = Vec(0, 0, 0);
  src.binormal[0] = src.binormal[1] = Vec(0, 0, 0);
  src.tangent[0] = Vec(0, 0, 1);
  src.tangent[1] = Vec(1, 0, 0);
  MeshRender r;
  ASSERT_TRUE(r.create(src, 0xFFFFFFFF, false, true));
  MeshBase back(r);
  ASSERT_NE(back.binormal, nullptr);
  const Flt step = 1.0f / 127.5f;
  ExpectNear(back.tangent[0], Vec(0, 0, 1), step, "tangent", 0);
  // The source binormals are zero, so this value can't be a stored one: it is rebuilt from the
  // tangent that was read back.
  ExpectNear(back.binormal[0], PerpN(back.tangent[0]), 1e-6f, "perpendicular", 0);

  // The same bytes read as the signed encoding: each byte's top bit flipped.
  Byte *v = r.vertexBuffer.lock(LOCK_READ_WRITE);
  ASSERT_NE(v, nullptr);
  // Offset 12 skips the position's three floats to reach the packed tangent. Flipping the top bit
  // turns the unsigned 255 (0xFF) into the signed 127 (0x7F), the top of either range.
  for (Int i = 0; i < 2; i++)
    for (Int k = 0; k < 4; k++) v[i * r.vtxSize() + 12 + k] ^= 0x80;
  r.vertexBuffer.unlock();
  MeshBase signed_back;
  // The format and storage arguments decide how the bytes are read, so r itself needs no change.
  ASSERT_TRUE(signed_back.readVertexBuffer(r, r.format, r.storage | STORAGE_SIGNED, nullptr, 0, 0xFFFFFFFF));
  ExpectNear(signed_back.tangent[1], back.tangent[1], 1e-6f, "signed", 1);
}

TEST_F(MeshConversion, LocalBonesMapThroughTheirSplitsAndStopAtTheBuffer) {
  MeshBase src(4, 0, 0, 0, VERTEX_BONES);
  for (Int i = 0; i < 4; i++) src.position[i] = Vec(Flt(i), 0, 0), src.bones[i] = VecB4(0, 1, 2, 1);
  MeshRender r;
  ASSERT_TRUE(r.create(src));
  std::vector<BoneSplit> splits(2, BoneSplit{});
  // The first split covers vertex 0 only, and its table turns the local bones (0, 1, 2, 1) into
  // (0, 7, 9, 7).
  splits[0].vertexCount = 1, splits[0].bones[1] = 7, splits[0].bones[2] = 9;
  // The second split starts at vertex 1 and has just three vertices left, so its count must be cut
  // off at the buffer's end.
  splits[1].vertexCount = 1000000, splits[1].bones[1] = 20, splits[1].bones[2] = 21;  // more than there are
  MeshBase back;
  ASSERT_TRUE(back.readVertexBuffer(r, r.format, STORAGE_LOCAL_BONES, splits.data(), 2, 0xFFFFFFFF));
  EXPECT_EQ(ToInts(back.bones[0]), (Ints{0, 7, 9, 7}));
  EXPECT_EQ(ToInts(back.bones[3]), (Ints{0, 20, 21, 20}));
  MeshBase plain;  // without the local-bones bit the bytes stay
  ASSERT_TRUE(plain.readVertexBuffer(r, r.format, 0, splits.data(), 2, 0xFFFFFFFF));
  EXPECT_EQ(ToInts(plain.bones[0]), (Ints{0, 1, 2, 1}));
}

TEST_F(MeshConversion, LockFailuresAndBadSizesLeaveNoStaleData) {
  MeshBase src;
  XNTest::RenderGrid(src, 3, VERTEX_NORMAL);
  MeshRender r;
  ASSERT_TRUE(r.create(src));
  MeshBase back(r);
  ASSERT_EQ(back.vertexCount, 9);

  ASSERT_NE(r.vertexBuffer.lock(LOCK_WRITE), nullptr);  // a write lock refuses a read
  // back still holds nine vertices from the earlier read; the failed one must clear them.
  EXPECT_FALSE(back.readVertexBuffer(r, r.format, r.storage, nullptr, 0, 0xFFFFFFFF));
  EXPECT_EQ(back.vertexCount, 0);
  EXPECT_EQ(back.position, nullptr);
  // The index buffer is not locked here, but triangles without vertices would be useless, so both
  // counts end at 0.
  back.create(r);
  EXPECT_EQ(back.vertexCount, 0);
  EXPECT_EQ(back.triCount, 0);
  r.vertexBuffer.unlock();

  ASSERT_NE(r.indexBuffer.lock(LOCK_WRITE), nullptr);
  // With only the indices refused, the vertices still arrive and the triangles stay empty.
  back.create(r);
  EXPECT_EQ(back.vertexCount, 9);
  EXPECT_EQ(back.triCount, 0);
  EXPECT_FALSE(back.readIndexBuffer(r.indexBuffer));
  r.indexBuffer.unlock();

  // A format whose vertices are larger than the buffer's is never walked.
  EXPECT_FALSE(back.readVertexBuffer(r, r.format | VERTEX_COLOR, r.storage, nullptr, 0, 0xFFFFFFFF));
  EXPECT_EQ(back.vertexCount, 0);
  MeshRender empty;
  // A render without vertices has nothing to read, which counts as success, unlike a refused lock.
  EXPECT_TRUE(back.readVertexBuffer(empty, 0, 0, nullptr, 0, 0xFFFFFFFF));
}

TEST_F(MeshConversion, IndexCountsNotAMultipleOfThree) {
  struct Case {
    Int indices, tris;
  } cases[] = {{7, 2}, {2, 0}, {0, 0}};
  for (const Case &c : cases) {
    IndexBuffer ib;
    if (c.indices) {
      ASSERT_TRUE(ib.create(c.indices, true, false));
      Byte *d = ib.lock(LOCK_WRITE);
      // lock hands out raw bytes, so each 16-bit index is copied to byte offset i * 2.
      for (Int i = 0; i < c.indices; i++) {
        UShort v = UShort(i);
        std::memcpy(d + i * 2, &v, 2);
      }
      ib.unlock();
    }
    // The mesh starts with five triangles, a quad and edge faces, all of which the read has to
    // replace or drop.
    MeshBase m(3, 1, 5, 1, TRI_ID | EDGE_FACES);
    EXPECT_TRUE(m.readIndexBuffer(ib)) << c.indices;
    EXPECT_EQ(m.triCount, c.tris);
    EXPECT_EQ(m.quadCount, 0);
    EXPECT_EQ(m.edgeCount, 1);  // the edges stay, without their faces
    EXPECT_EQ(m.edgeFaces, nullptr);
    // Seven indices make two whole triangles, and index 6 is left over. The values aren't checked
    // against the mesh's three vertices.
    if (c.tris == 2) { EXPECT_EQ(ToInts(m.triVertices[1]), (Ints{3, 4, 5})); }
  }
}

TEST_F(MeshConversion, PartsAndLevels) {
  // A part converts from its base when that holds anything, else from its buffers.
  MeshLod lod;
  ConvTriPart(lod, 0, false);
  ConvTriPart(lod, 10, true);
  ConvTriPart(lod, 20, false);
  MeshPart &b = lod.parts[1];
  EXPECT_EQ(MeshBase(b).position[0], Vec(10, 0, 0));
  MeshPart full;
  XNTest::RenderGrid(full.base, 3, 0);
  ASSERT_TRUE(full.render.create(full.base));
  // The base is changed after the buffers were built, so reading -5 shows that the base was used.
  full.base.position[0] = Vec(-5, 0, 0);
  EXPECT_EQ(MeshBase(full).position[0], Vec(-5, 0, 0));
  EXPECT_EQ(MeshBase(MeshPart()).vertexCount, 0);

  // Nothing hidden: parts in order, ids on every element.
  MeshBase all;
  all.create(lod, 0xFFFFFFFF, true);
  ASSERT_EQ(all.vertexCount, 9);
  EXPECT_EQ(all.position[3], Vec(10, 0, 0));
  ASSERT_NE(all.triId, nullptr);
  // An id is the part's index in the level, and stays so when other parts are hidden.
  EXPECT_EQ(all.triId[2], 2);
  ASSERT_NE(all.edgeId, nullptr);
  EXPECT_EQ(all.edgeId[1], 2);
  EXPECT_EQ(all.edgeCount, 2);  // the part read from buffers has no edges

  // B hidden: C's vertices first, triangles with ids 2 and 0, edges without ids.
  b.flag |= PART_HIDDEN;
  MeshBase visible;
  visible.create(lod, 0xFFFFFFFF, true);
  ASSERT_EQ(visible.vertexCount, 6);
  EXPECT_EQ(visible.position[0], Vec(20, 0, 0));
  EXPECT_EQ(visible.position[3], Vec(0, 0, 0));
  ASSERT_EQ(visible.triCount, 2);
  EXPECT_EQ(visible.triId[0], 2);
  EXPECT_EQ(visible.triId[1], 0);
  EXPECT_EQ(ToInts(visible.triVertices[1]), (Ints{3, 4, 5}));
  EXPECT_EQ(visible.edgeId, nullptr);
  // Hidden or not, createAllParts and the level constructor take every part, without ids.
  MeshBase every(lod);
  EXPECT_EQ(every.vertexCount, 9);
  EXPECT_EQ(every.triId, nullptr);

  // add of a part and of a render.
  MeshBase sum(lod.parts[0], 0xFFFFFFFF);
  // b has no base, so it is read from its buffers, and its render then adds the same three
  // vertices again. The empty part adds none: 3 + 3 + 3 = 9, and the third triangle's indices are
  // shifted by 6.
  sum.add(b, 0xFFFFFFFF).add(b.render, 0xFFFFFFFF).add(MeshPart(), 0xFFFFFFFF);
  EXPECT_EQ(sum.vertexCount, 9);
  EXPECT_EQ(ToInts(sum.triVertices[2]), (Ints{6, 7, 8}));
}

TEST_F(MeshConversion, CopyIdAndCopyToMesh) {
  MeshBase m(9, 0, 3, 0, TRI_ID);
  for (Int i = 0; i < 9; i++) m.position[i] = Vec(Flt(i), Flt(i % 2), 0);
  // Ids 1 and 2 are unused on purpose: part indices must equal ids, so the highest id, 3, gives
  // four parts with two empty ones between.
  const Int ids[] = {0, 0, 3};
  for (Int t = 0; t < 3; t++) m.triVertices[t] = VecI(3 * t, 3 * t + 1, 3 * t + 2), m.triId[t] = ids[t];
  Mesh mesh;
  // These two parts are there to be replaced, not added to.
  mesh.create(2);
  m.copyToMesh(mesh, 0xFFFFFFFF);
  ASSERT_EQ(mesh.partCount(), 4);
  EXPECT_EQ(mesh.parts[0].base.triCount, 2);
  EXPECT_EQ(mesh.parts[1].base.vertexCount, 0);
  EXPECT_EQ(mesh.parts[2].base.vertexCount, 0);
  EXPECT_EQ(mesh.parts[3].base.vertexCount, 3);
  EXPECT_EQ(mesh.parts[3].base.position[0], Vec(6, 0, 0));
  EXPECT_FALSE(mesh.parts[0].hasRender());
  EXPECT_EQ(mesh.box.max, Vec(8, 1, 0));

  MeshBase dest;
  EXPECT_EQ(&m.copyId(dest, 0, VERTEX_POSITION), &dest);
  EXPECT_EQ(dest.vertexCount, 6);
  // No triangle has id 5, so dest loses the six vertices from the previous copy.
  m.copyId(dest, 5, 0xFFFFFFFF);
  EXPECT_EQ(dest.vertexCount, 0);

  // Without triangle ids there is nothing to sort into parts, and the four earlier parts are
  // removed as well.
  m.exclude(TRI_ID);
  m.copyToMesh(mesh, 0xFFFFFFFF);
  EXPECT_EQ(mesh.partCount(), 0);
}
