// Water meshes: what counts as under water (flat and sloped surfaces, depth, bounds), and the
// file form (round trip, versions, cut files) on the memory display.
#include <gtest/gtest.h>

#include <cstring>

#include "cache/CacheMode.h"
#include "engine/file/FileTestSupport.h"
#include "file/File.h"
#include "renderer/WaterMesh.h"
#include "support/MemoryDisplay.h"

using namespace XN;
using XNTest::Bytes;

namespace {
// A square of side 10 over x, z in 0..10: two triangles, or one quad; heights y0 at x = 0 and
// y1 at x = 10.
void Square(MeshBase &m, Flt y0, Flt y1, Bool quad) {
  m.create(4, 0, quad ? 0 : 2, quad ? 1 : 0, VERTEX_POSITION);
  m.position[0] = Vec(0, y0, 0), m.position[1] = Vec(10, y1, 0), m.position[2] = Vec(10, y1, 10), m.position[3] = Vec(0, y0, 10);
  if (quad) m.quadVertices[0] = VecI4(0, 1, 2, 3);
  else m.triVertices[0] = VecI(0, 1, 2), m.triVertices[1] = VecI(0, 2, 3);
}

Bool Empty(const WaterMesh &w) { return !w.shape.vertexCount && !w.render.vtxs() && !w.material && w.box.max.y == 0 && w.depth == 1; }

class WaterMeshTest : public XNTest::MemoryDisplay {};

TEST_F(WaterMeshTest, UnderAFlatSurfaceWithTheExactDepth) {
  MeshBase shape;
  Square(shape, 1, 1.005f, false);
  WaterMesh w;
  ASSERT_TRUE(w.create(shape, true, 2, nullptr));
  EXPECT_TRUE(w.flat());
  EXPECT_EQ(w.box.max.y, 1.005f);
  Flt below = -1;
  EXPECT_FALSE(w.under(Vec(5, 1.0051f, 5), &below));
  EXPECT_EQ(below, -1);  // untouched on false
  const Flt y = 1.0049f;
  ASSERT_TRUE(w.under(Vec(5, y, 5), &below));
  EXPECT_EQ(below, 1.005f - y);
  EXPECT_TRUE(w.under(Vec(5, 1 - 1.99f, 5)));   // down to min.y - depth
  EXPECT_FALSE(w.under(Vec(5, 1 - 2.01f, 5)));
  EXPECT_FALSE(w.under(Vec(10.5f, y, 5)));       // beside it
  EXPECT_FALSE(w.under(Vec(5, y, -0.5f)));
}

TEST_F(WaterMeshTest, UnderASlopedSurfaceWithinItsDepth) {
  for (Bool quad : {false, true}) {
    MeshBase shape;
    Square(shape, 0, 4, quad);  // the surface rises from 0 at x = 0 to 4 at x = 10
    WaterMesh w;
    ASSERT_TRUE(w.create(shape, false, 1, nullptr));
    EXPECT_FALSE(w.flat());
    Flt below = 0;
    ASSERT_TRUE(w.under(Vec(5, 1.5f, 2), &below)) << quad;
    EXPECT_FLOAT_EQ(below, 0.5f);
    EXPECT_FALSE(w.under(Vec(5, 2.5f, 2)));   // above the surface there, below the box top
    EXPECT_FALSE(w.under(Vec(5, 0.9f, 2)));   // deeper than depth below the surface
    EXPECT_TRUE(w.under(Vec(0, -0.5f, 10)));  // a corner
  }
  WaterMesh empty;
  EXPECT_FALSE(empty.under(Vec(0, 0, 0)));
  MeshBase none;
  EXPECT_FALSE(empty.create(none, true, 1, nullptr));
  EXPECT_TRUE(Empty(empty));
}

TEST_F(WaterMeshTest, FileRoundTripAndBadFiles) {
  XNTest::TempFolder dir;
  UInt mode = WaterMtrls.mode(CACHE_DUMMY_ALWAYS);
  {
    MeshBase shape;
    Square(shape, 0, 4, false);
    WaterMesh w;
    ASSERT_TRUE(w.create(shape, false, 2.5f, WaterMtrlPtr(XNTest::Name(dir / "m/water.wmtrl"))));
    Str path = XNTest::Name(dir.path + "/");
    Bytes bytes = XNTest::SavedBytes(w, path);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 0);  // a river
    std::string text(bytes.end() - 13, bytes.end());
    EXPECT_EQ(text.substr(2), "water.wmtrl");  // the name relative to the folder, last
    EXPECT_EQ(text[0], 'm');

    WaterMesh back;
    File f(bytes.data(), Int(bytes.size()));
    ASSERT_TRUE(back.load(f, path));
    EXPECT_FALSE(back.lake);
    EXPECT_EQ(back.depth, 2.5f);
    EXPECT_EQ(back.box.max, w.box.max);
    EXPECT_EQ(back.shape.triCount, 2);
    EXPECT_EQ(back.render.vtxs(), w.render.vtxs());
    EXPECT_EQ(back.material.get(), w.material.get());
    Flt below = 0;
    EXPECT_TRUE(back.under(Vec(5, 1.5f, 2), &below));
    EXPECT_EQ(XNTest::SavedBytes(back, path), bytes);

    Bytes version = bytes;
    version[0] = 1;
    File v(version.data(), Int(version.size()));
    EXPECT_FALSE(back.load(v, path));
    EXPECT_TRUE(Empty(back));
    for (size_t n = 0; n < bytes.size(); n += 3) {
      File cut(bytes.data(), Int(n));
      back.create(shape, true, 3, nullptr);
      EXPECT_FALSE(back.load(cut, path)) << n;
      EXPECT_TRUE(Empty(back));
    }
  }
  WaterMtrls.delayRemoveNow();
  WaterMtrls.mode(mode);
}
}  // namespace
