#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "physics/CookedStream.h"
#include "physics/PhysStreams.h"
#include "physics/backend/CookedMeshes.h"

using namespace XN;

namespace {
// A stream that can only copy, as a file stream would.
struct CopyOnlyStream : Backend::InputStream {
  XN::InputStream bytes;
  CopyOnlyStream(CPtr data, Long size) : bytes(data, size) {}
  UInt read(Ptr dest, UInt count) override { return bytes.read(dest, count); }
};

// The points' hull stream with one polygon over the first three points: the shape reads only
// the positions.
void CookedMeshesHullStream(const std::vector<Vec> &points, OutputStream &out) {
  const CookedPolygon polygon{Vec(0, 0, 1), 0, 0, 3, 0};
  const Byte corners[3] = {0, Byte(points.size() > 1), Byte(points.size() > 2 ? 2 : 0)};
  ASSERT_TRUE(WriteCookedHull(points.data(), Int(points.size()), &polygon, 1, corners, 3, out));
}
}  // namespace

// A hull's shape holds the stream's points and the same box as Bullet's own shape made from them,
// exactly, whatever the point count (whole runs of four points and the tail) and with ties, signed
// zeros and negative coordinates; read in place or through a stream that only copies.
TEST(CookedMeshes, HullShapeMatchesBulletsOwn) {
  std::vector<std::vector<Vec>> sets;
  std::vector<Vec> sphere;
  for (Int i = 0; i < 256; i++) {
    Flt z = 1 - (i + 0.5f) / 128, r = std::sqrt(1 - z * z), a = i * 2.3999632f;
    sphere.push_back(Vec(r * std::cos(a) * 3 - 7, r * std::sin(a) * 0.5f + 2, z * 11));
  }
  sets.push_back(sphere);
  sets.push_back({Vec(-2, 5, 0.25f)});
  sets.push_back({Vec(-0.0f, 0, 1), Vec(0, -0.0f, -1), Vec(1, 1, -0.0f)});
  std::vector<Vec> ties;
  for (Int i = 0; i < 7; i++) ties.push_back(Vec(Flt(i % 2), -Flt(i % 3), Flt(i == 6) * 9));
  sets.push_back(ties);
  for (Int n : {4, 5, 8, 13}) sets.push_back(std::vector<Vec>(sphere.end() - n, sphere.end()));
  for (const std::vector<Vec> &points : sets)
    for (Bool in_place : {true, false}) {
      SCOPED_TRACE(testing::Message() << points.size() << " points, in place " << in_place);
      OutputStream out;
      CookedMeshesHullStream(points, out);
      XN::InputStream direct(out.data, out.size);
      CopyOnlyStream copying(out.data, out.size);
      Backend::ConvexMesh *mesh = Backend::ConvexMesh::Create(in_place ? static_cast<Backend::InputStream &>(direct) : copying);
      ASSERT_NE(mesh, nullptr);
      const auto *shape = static_cast<const btConvexHullShape *>(mesh->shape());
      btConvexHullShape bullet(&points[0].x, Int(points.size()), sizeof(Vec));
      ASSERT_EQ(shape->getNumPoints(), bullet.getNumPoints());
      for (Int i = 0; i < bullet.getNumPoints(); i++)
        EXPECT_EQ(std::memcmp(shape->getUnscaledPoints()[i].m_floats, bullet.getUnscaledPoints()[i].m_floats, 12), 0) << i;
      btTransform frame;
      frame.setIdentity();
      frame.setOrigin(btVector3(0.5f, -3, 8));
      btVector3 lo, hi, bullet_lo, bullet_hi;
      shape->getAabb(frame, lo, hi);
      bullet.getAabb(frame, bullet_lo, bullet_hi);
      for (Int a = 0; a < 3; a++) {
        EXPECT_EQ(lo[a], bullet_lo[a]) << a;
        EXPECT_EQ(hi[a], bullet_hi[a]) << a;
      }
      EXPECT_EQ(mesh->data().positions.elms(), Int(points.size()));
      mesh->release();
    }
}

// Reading in place gives the bytes from the position on and counts them all as read.
TEST(CookedMeshes, InputStreamReadsInPlace) {
  const Byte bytes[6] = {1, 2, 3, 4, 5, 6};
  XN::InputStream in(bytes, 6);
  Byte first[2];
  ASSERT_EQ(in.read(first, 2), 2u);
  const Byte *at = nullptr;
  Long size = -1;
  ASSERT_TRUE(in.readInPlace(at, size));
  EXPECT_EQ(at, bytes + 2);
  EXPECT_EQ(size, 4);
  EXPECT_EQ(in.position, 6);
  EXPECT_EQ(in.read(first, 2), 0u);
  ASSERT_TRUE(in.readInPlace(at, size));
  EXPECT_EQ(at, bytes + 6);
  EXPECT_EQ(size, 0);
  CopyOnlyStream copying(bytes, 6);
  EXPECT_FALSE(copying.readInPlace(at, size));
}
