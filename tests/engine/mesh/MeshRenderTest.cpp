/*
 * Builds render buffers from small CPU meshes and checks them byte by byte. A MeshBase is filled
 * first, MeshRender::create turns it into vertex and index buffers with a declaration, and the
 * XNTest helpers read those buffers back as plain vectors. Byte positions come from vtxSize and
 * vtxOfs, so the layout test underpins the others. The edit test is one long sequence on a single
 * MeshRender: each step starts from what the previous one left in the buffer, so its steps cannot
 * be reordered.
 */
#include "mesh/MeshRender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "geometry/Box.h"
#include "image/LockMode.h"
#include "graphics/VtxDecl.h"
#include "mesh/MeshBase.h"
#include "support/MemoryDisplay.h"
#include "support/RenderBuffers.h"
#include "support/RenderGrid.h"

using namespace XN;

namespace {
// The format create produces is the mesh's flags masked with this, so arrays outside it get no
// place in the vertex.
constexpr UInt RenderAllArrays = VERTEX_RENDERABLE;

}  // namespace

class MeshRenderTest : public XNTest::MemoryDisplay {};

TEST_F(MeshRenderTest, LayoutSizesAndOffsets) {
  struct Case {
    const char *what;
    UInt flag;
    Bool compress;
    Int size;
  };
  // Compression takes a normal from 12 bytes to 4, and a tangent and binormal pair from 24 to one
  // shared 4. That is 8 + 20 = 28 bytes, the gap between 104 and 76. A binormal alone still needs
  // the shared slot: 12 + 4 = 16.
  const Case cases[] = {
      {"positions", 0, false, 12},
      {"everything", RenderAllArrays | VERTEX_FLAG | VERTEX_DUPLICATE, false, 104},
      {"everything compressed", RenderAllArrays, true, 76},
      {"binormal alone compressed", VERTEX_BINORMAL, true, 16},
  };
  for (const Case &c : cases) {
    MeshBase m;
    XNTest::RenderGrid(m, 2, c.flag);
    MeshRender r;
    ASSERT_TRUE(r.create(m, 0xFFFFFFFF, false, c.compress)) << c.what;
    EXPECT_EQ(r.vtxSize(), c.size) << c.what;
    EXPECT_EQ(r.format, m.flag() & VERTEX_RENDERABLE) << c.what;
    EXPECT_EQ(r.storage, (c.compress ? STORAGE_COMPRESSED : 0) | STORAGE_LOCAL_BONES) << c.what;
  }

  struct OfsCase {
    UInt flag;
    Bool compress;
    UInt asked;
    Int offset;
  };
  const UInt tb = VERTEX_NORMAL | VERTEX_TANGENT | VERTEX_BINORMAL | VERTEX_UV0;
  // Compressed tangent and binormal both answer 16 because they share one slot, which also pulls
  // UV0 forward from 48 to 20. An array the format lacks gives -1, and a request for several gives
  // the earliest: UV0 with NORMAL is 12, the normal's offset.
  const OfsCase ofs[] = {
      {tb, true, VERTEX_BINORMAL, 16},  {tb, true, VERTEX_TANGENT, 16}, {tb, false, VERTEX_BINORMAL, 36}, {tb, false, VERTEX_TANGENT, 24},
      {tb, false, VERTEX_UV0, 48},      {tb, true, VERTEX_UV0, 20},     {tb, true, VERTEX_COLOR, -1},     {tb, false, VERTEX_UV0 | VERTEX_NORMAL, 12},
  };
  for (const OfsCase &c : ofs) {
    MeshBase m;
    XNTest::RenderGrid(m, 2, c.flag);
    MeshRender r;
    ASSERT_TRUE(r.create(m, 0xFFFFFFFF, false, c.compress));
    EXPECT_EQ(r.vtxOfs(c.asked), c.offset) << c.asked << " " << c.compress;
    // Without a lock there is no memory to point into, whether or not the format has the array.
    EXPECT_EQ(r.vtxLocked(c.asked), nullptr);
  }
}

TEST_F(MeshRenderTest, IndicesAndPacking) {
  MeshBase m(5, 0, 1, 1, VERTEX_NORMAL | VERTEX_TANGENT);
  for (Int i = 0; i < 5; i++) m.position[i] = Vec(Flt(i), 0, 0), m.tangent[i] = Vec(1, 0, 0);
  m.normal[0] = Vec(0, 0, 1);
  m.normal[1] = Vec(0, 0, -1);
  m.triVertices[0] = VecI(4, 3, 2);
  m.quadVertices[0] = VecI4(0, 1, 2, 3);
  MeshRender r;
  ASSERT_TRUE(r.create(m, 0xFFFFFFFF, false, true));
  // The triangle comes first with its corners unchanged, then quad (0, 1, 2, 3) split along its
  // 1-3 diagonal into (0, 1, 3) and (3, 1, 2).
  EXPECT_EQ(XNTest::RenderIndices(r), (std::vector<Int>{4, 3, 2, 0, 1, 3, 3, 1, 2}));
  EXPECT_EQ(r.triCount, 3);
  std::vector<Byte> v = XNTest::RenderVertexBytes(r);
  ASSERT_EQ(v.size(), 5u * 20);
  // A vertex is 12 + 4 + 4 = 20 bytes, so the first two normals start at 12 and 32. Packing maps
  // -1 to 0, 0 to 128 and 1 to 255.
  EXPECT_EQ(std::vector<Byte>(v.begin() + 12, v.begin() + 16), (std::vector<Byte>{128, 128, 255, 128}));
  EXPECT_EQ(std::vector<Byte>(v.begin() + 32, v.begin() + 36), (std::vector<Byte>{128, 128, 0, 128}));
  EXPECT_EQ(v[16 + 3], 255);  // tangent sign without a binormal

  // 16-bit indices up to 65536 vertices.
  for (Int n : {65536, 65537}) {
    MeshBase big(n, 0, 1, 0, 0);
    std::memset(big.position, 0, size_t(n) * 12);
    big.triVertices[0] = VecI(n - 1, 0, 1);
    MeshRender b;
    ASSERT_TRUE(b.create(big));
    // The highest index is n - 1: 65535 still fits in 16 bits, 65536 does not.
    EXPECT_EQ(b.is16(), n == 65536) << n;
    EXPECT_EQ(XNTest::RenderIndices(b)[0], n - 1) << n;
  }

  // Bone values of 60 or more build bone splits; without the bones there are none.
  MeshBase skinned;
  XNTest::RenderGrid(skinned, 3, VERTEX_BONES | VERTEX_WEIGHTS);
  EXPECT_TRUE(r.create(skinned));
  EXPECT_EQ(r.splitCount, 0);
  skinned.bones[4].z = 60;
  EXPECT_TRUE(r.create(skinned));
  EXPECT_EQ(r.splitCount, 1);
  // The same MeshRender is built again, so this also shows that the split from the previous create
  // does not linger.
  EXPECT_TRUE(r.create(skinned, ~UInt(VERTEX_BONES)));
  EXPECT_EQ(r.splitCount, 0);
}

TEST_F(MeshRenderTest, UpgradeAndEdits) {
  MeshBase m;
  XNTest::RenderGrid(m, 2, VERTEX_NORMAL | VERTEX_BONES | VERTEX_UV0);
  MeshRender r;
  ASSERT_TRUE(r.create(m, 0xFFFFFFFF, false, true));
  // As loaded from an old file: signed packing, split-wide bones.
  Byte *nrm = r.vertexBuffer.lock(LOCK_READ_WRITE);
  ASSERT_NE(nrm, nullptr);
  EXPECT_EQ(r.vtxLocked(VERTEX_NORMAL), nrm + 12);
  // Signed 0x7F and 0x80 are the two extremes. Going to unsigned adds 128 modulo 256, so they must
  // come out as 0xFF and 0x00.
  nrm[12] = 0x7F, nrm[13] = 0x80;
  Byte *bones = r.vtxLocked(VERTEX_BONES);
  bones[0] = 7, bones[1] = 9;
  r.vertexBuffer.unlock();
  r.storage = STORAGE_COMPRESSED | STORAGE_SIGNED;
  r.splitCount = 1;
  r.splits = new BoneSplit{};
  // The split covers all four vertices. Its local slot 1 holds bone 7, and slot 0 stays bone 0
  // from the value initialisation.
  r.splits[0].vertexCount = 4, r.splits[0].boneCount = 2, r.splits[0].bones[1] = 7;
  EXPECT_TRUE(r.upgradeLoaded());
  std::vector<Byte> v = XNTest::RenderVertexBytes(r);
  EXPECT_EQ(v[12], 0xFF);
  EXPECT_EQ(v[13], 0x00);
  Int bo = r.vtxOfs(VERTEX_BONES);
  // Position 12, packed normal 4 and one texture coordinate 8 put the bones at 24.
  EXPECT_EQ(bo, 24);
  EXPECT_EQ(v[bo], 1);      // bone 7 is local bone 1
  EXPECT_EQ(v[bo + 1], 0);  // bone 9 is not in the split
  EXPECT_EQ(r.storage, STORAGE_COMPRESSED | STORAGE_LOCAL_BONES);
  EXPECT_EQ(r.splits[0].findBone(9), -1);
  delete r.splits;
  // Pointer and count are cleared together, so r holds no splits when it is copied further down.
  r.splits = nullptr;
  r.splitCount = 0;

  // Texture coordinates: a quarter turn maps (1, 0) to (0, 1); set 3 does nothing.
  Int uv = r.vtxOfs(VERTEX_UV0);
  Byte *data = r.vertexBuffer.lock(LOCK_WRITE);
  Vec2 one(1, 0);
  std::memcpy(data + uv, &one, 8);
  r.vertexBuffer.unlock();
  EXPECT_TRUE(r.texRotate(Flt(M_PI / 2), 0));
  EXPECT_TRUE(r.texMove(Vec2(5, 5), 3));
  v = XNTest::RenderVertexBytes(r);
  Vec2 turned;
  std::memcpy(&turned, &v[uv], 8);
  EXPECT_NEAR(turned.x, 0, 1e-6f);
  EXPECT_NEAR(turned.y, 1, 1e-6f);
  EXPECT_TRUE(r.texScale(Vec2(2, 3), 0));
  EXPECT_TRUE(r.texMove(Vec2(1, 1), 0));
  // From (0, 1), scaling by (2, 3) gives (0, 3) and moving by (1, 1) gives (1, 4). The returned
  // vector is a temporary that lives until the end of this statement, so the address must not be
  // kept.
  std::memcpy(&turned, &XNTest::RenderVertexBytes(r)[uv], 8);
  EXPECT_NEAR(turned.y, 4, 1e-5f);

  // Bounds and area follow the positions.
  EXPECT_TRUE(r.scaleMove(Vec(2, 2, 2), Vec(1, 0, 0)));
  Box box;
  EXPECT_TRUE(r.getBox(box));
  // The unit grid doubles and then shifts by 1 in x: x runs 1 to 3 and y 0 to 2, hence area 4 and
  // centre (2, 1).
  EXPECT_EQ(box.min, Vec(1, 0, 0));
  EXPECT_EQ(box.max, Vec(3, 2, 0));
  Vec center;
  EXPECT_FLOAT_EQ(r.area(&center), 4);
  EXPECT_NEAR(center.x, 2, 1e-6f);
  EXPECT_NEAR(center.y, 1, 1e-6f);

  // Copies: onto itself nothing changes; a copy shares the declaration.
  EXPECT_TRUE(r.create(r));
  MeshRender copy(r);
  EXPECT_EQ(XNTest::RenderVertexBytes(copy), XNTest::RenderVertexBytes(r));
  EXPECT_EQ(XNTest::RenderIndices(copy), XNTest::RenderIndices(r));
  EXPECT_EQ(copy.declaration, r.declaration);
  copy.del();
  // The box still holds the bounds from above, so the zeros below show that a failed getBox clears
  // its output.
  EXPECT_FALSE(copy.getBox(box));
  EXPECT_EQ(box.max, Vec(0, 0, 0));
  EXPECT_EQ(copy.area(), 0);
}

TEST_F(MeshRenderTest, OneDeclarationPerKey) {
  MeshBase m;
  XNTest::RenderGrid(m, 2, VERTEX_NORMAL | VERTEX_COLOR | VERTEX_UV2);
  Int before = VtxDeclMap.elms();
  MeshRender a, b, c;
  ASSERT_TRUE(a.create(m, 0xFFFFFFFF, false, true));
  ASSERT_TRUE(b.create(m, 0xFFFFFFFF, false, true));
  ASSERT_TRUE(c.create(m, 0xFFFFFFFF, false, false));
  EXPECT_EQ(a.declaration, b.declaration);
  EXPECT_NE(a.declaration, c.declaration);
  // Three builds add two entries: a and b share one, c differs by compression. The count is
  // relative because the map outlives a single mesh, and it holds only if neither key was present
  // before.
  EXPECT_EQ(VtxDeclMap.elms(), before + 2);
  EXPECT_EQ(a.declaration->stride, a.vtxSize());
}

// A fixture name of its own puts the threaded test in a separate suite that a filter can select.
class MeshRenderThreadedTest : public XNTest::MemoryDisplay {};

TEST_F(MeshRenderThreadedTest, GridBuiltOnAWorkerThreadReadsBackEqual) {
  MeshBase m;
  XNTest::RenderGrid(m, 65, RenderAllArrays & ~UInt(VERTEX_BINORMAL));
  MeshRender here, there;
  ASSERT_TRUE(here.create(m, 0xFFFFFFFF, false, true));
  Bool built = false;
  // The result is carried out and asserted after join, since an ASSERT inside the lambda would
  // leave only the lambda. The join also makes the worker's writes visible here.
  std::thread worker([&] { built = there.create(m, 0xFFFFFFFF, false, true); });
  worker.join();
  ASSERT_TRUE(built);
  EXPECT_EQ(XNTest::RenderVertexBytes(there), XNTest::RenderVertexBytes(here));
  EXPECT_EQ(XNTest::RenderIndices(there), XNTest::RenderIndices(here));
  EXPECT_EQ(there.triCount, 64 * 64 * 2);
  // Spot checks against the base.
  std::vector<Byte> v = XNTest::RenderVertexBytes(there);
  Vec p;
  // Positions stay plain floats even in a compressed vertex, so the 12 bytes can be compared with
  // the source directly.
  std::memcpy(&p, &v[size_t(there.vtxSize()) * 100], 12);
  EXPECT_EQ(p, m.position[100]);
  Color col;
  std::memcpy(&col, &v[size_t(there.vtxSize()) * 101 + size_t(there.vtxOfs(VERTEX_COLOR))], 4);
  EXPECT_EQ(col.r, 101);
}
