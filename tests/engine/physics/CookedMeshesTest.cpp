#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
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

// The two shapes' boxes in the frame, exactly.
void CookedMeshesSameBox(const btCollisionShape &shape, const btCollisionShape &bullet, const btTransform &frame) {
  btVector3 lo, hi, bullet_lo, bullet_hi;
  shape.getAabb(frame, lo, hi);
  bullet.getAabb(frame, bullet_lo, bullet_hi);
  for (Int a = 0; a < 3; a++) {
    EXPECT_EQ(lo[a], bullet_lo[a]) << a;
    EXPECT_EQ(hi[a], bullet_hi[a]) << a;
  }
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
      CookedMeshesSameBox(*shape, bullet, frame);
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

namespace {
// The triangles a query reports, sorted.
struct CookedMeshesHits : btTriangleCallback {
  std::vector<Int> found;
  void processTriangle(btVector3 *, int, int index) override { found.push_back(index); }
  std::vector<Int> sorted() {
    std::sort(found.begin(), found.end());
    return found;
  }
};

// A grid of n x n cells as two triangles each, hilly with a flat strip (flat leaf boxes) and a
// cliff, its vertices numbered from the far corner; the triangles in rows, or scattered (as a
// simplified mesh lists them) when mixed.
void CookedMeshesGrid(Int n, Bool mixed, std::vector<Vec> &points, std::vector<Int> &indices) {
  for (Int i = 0; i < (n + 1) * (n + 1); i++) {
    Flt x = Flt(i % (n + 1)), z = Flt(i / (n + 1));
    points.push_back(Vec(x * 1.5f - 20, z < n / 3 ? 2 : std::sin(x * 0.3f) * std::cos(z * 0.2f) * 6 + (x > n / 2 ? 9 : 0), z));
  }
  std::reverse(points.begin(), points.end());
  for (Int z = 0; z < n; z++)
    for (Int x = 0; x < n; x++) {
      Int a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
      indices.insert(indices.end(), {a, b, d, a, d, c});
    }
  if (!mixed) return;
  Int count = Int(indices.size() / 3);
  UInt k = 1;
  for (Int t = 0; t < count; t++) {
    k = k * 1103515245u + 12345u;
    Int other = Int((k >> 8) % UInt(count));
    for (Int c = 0; c < 3; c++) std::swap(indices[t * 3 + c], indices[other * 3 + c]);
  }
}

// The shape's angles between neighbouring triangles are those Bullet works out for its own shape
// over the same triangles, bit for bit: the same triangles listed, each with the same flags and
// three angles.
void CookedMeshesSameEdges(const btBvhTriangleMeshShape &shape, btBvhTriangleMeshShape &bullet, Int triangles) {
  btTriangleInfoMap own_edges;
  btGenerateInternalEdgeInfo(&bullet, &own_edges);
  const btTriangleInfoMap *edges = shape.getTriangleInfoMap();
  ASSERT_NE(edges, nullptr);
  ASSERT_EQ(edges->size(), own_edges.size());
  for (Int t = 0; t < triangles; t++) {
    const btTriangleInfo *mine = edges->find(btHashInt(t)), *theirs = own_edges.find(btHashInt(t));
    ASSERT_EQ(mine == nullptr, theirs == nullptr) << t;
    if (!theirs) continue;
    EXPECT_EQ(mine->m_flags, theirs->m_flags) << t;
    EXPECT_EQ(std::memcmp(&mine->m_edgeV0V1Angle, &theirs->m_edgeV0V1Angle, 4), 0) << t << ": " << mine->m_edgeV0V1Angle << " " << theirs->m_edgeV0V1Angle;
    EXPECT_EQ(std::memcmp(&mine->m_edgeV1V2Angle, &theirs->m_edgeV1V2Angle, 4), 0) << t << ": " << mine->m_edgeV1V2Angle << " " << theirs->m_edgeV1V2Angle;
    EXPECT_EQ(std::memcmp(&mine->m_edgeV2V0Angle, &theirs->m_edgeV2V0Angle, 4), 0) << t << ": " << mine->m_edgeV2V0Angle << " " << theirs->m_edgeV2V0Angle;
  }
}
}  // namespace

// A triangle mesh's tree has Bullet's own tree's layout (the same nodes in the same order, the
// same leaves and subtree headers, each node's box inside Bullet's), so box and ray queries find
// the same triangles, and it carries the same angles between neighbouring triangles as Bullet
// works out for its own shape: from one triangle to thousands, in rows and scattered, 16- and
// 32-bit indices.
TEST(CookedMeshes, TriangleTreeMatchesBulletsOwn) {
  for (Int n : {0, 1, 2, 5, 40, -40})
    for (Bool bits16 : {true, false}) {
      SCOPED_TRACE(testing::Message() << n << " cells (negative: scattered), 16-bit " << bits16);
      std::vector<Vec> points;
      std::vector<Int> indices;
      if (n)
        CookedMeshesGrid(std::abs(n), n < 0, points, indices);
      else
        points = {Vec(1, 2, 3), Vec(4, 2, 3), Vec(1, 2, 7)}, indices = {0, 1, 2};
      std::vector<UShort> short_indices(indices.begin(), indices.end());
      OutputStream out;
      ASSERT_TRUE(WriteCookedMesh(points.data(), Int(points.size()), bits16 ? CPtr(short_indices.data()) : CPtr(indices.data()), Int(indices.size() / 3), bits16, out));
      XN::InputStream in(out.data, out.size);
      Backend::TriangleMesh *mesh = Backend::TriangleMesh::Create(in);
      ASSERT_NE(mesh, nullptr);
      auto *shape = static_cast<btBvhTriangleMeshShape *>(mesh->shape());
      btTriangleIndexVertexArray array(Int(indices.size() / 3), indices.data(), 12, Int(points.size()), &points[0].x, 12);
      btBvhTriangleMeshShape bullet(&array, true, true);
      CookedMeshesSameBox(*shape, bullet, btTransform::getIdentity());
      btOptimizedBvh &tree = *shape->getOptimizedBvh(), &own = *bullet.getOptimizedBvh();
      ASSERT_TRUE(tree.isQuantized());
      ASSERT_EQ(tree.getQuantizedNodeArray().size(), own.getQuantizedNodeArray().size());
      for (Int i = 0; i < own.getQuantizedNodeArray().size(); i++) {
        const btQuantizedBvhNode &a = tree.getQuantizedNodeArray()[i], &b = own.getQuantizedNodeArray()[i];
        ASSERT_EQ(a.m_escapeIndexOrTriangleIndex, b.m_escapeIndexOrTriangleIndex) << i;
        for (Int k = 0; k < 3; k++) {
          if (b.isLeafNode()) {
            EXPECT_EQ(a.m_quantizedAabbMin[k], b.m_quantizedAabbMin[k]) << i;
            EXPECT_EQ(a.m_quantizedAabbMax[k], b.m_quantizedAabbMax[k]) << i;
          }
          EXPECT_GE(a.m_quantizedAabbMin[k], b.m_quantizedAabbMin[k]) << i;
          EXPECT_LE(a.m_quantizedAabbMax[k], b.m_quantizedAabbMax[k]) << i;
        }
      }
      ASSERT_EQ(tree.getSubtreeInfoArray().size(), own.getSubtreeInfoArray().size());
      for (Int i = 0; i < own.getSubtreeInfoArray().size(); i++) {
        EXPECT_EQ(tree.getSubtreeInfoArray()[i].m_rootNodeIndex, own.getSubtreeInfoArray()[i].m_rootNodeIndex);
        EXPECT_EQ(tree.getSubtreeInfoArray()[i].m_subtreeSize, own.getSubtreeInfoArray()[i].m_subtreeSize);
      }

      Int found = 0;
      for (Int q = 0; q < 12; q++) {
        btVector3 at(Flt(q * 5 % 37) - 22, Flt(q % 5) * 2 - 1, Flt(q * 7 % 41)), size(0.3f + q % 4 * 2, 0.5f + q % 3, 0.2f + q % 5);
        CookedMeshesHits mine, bullets;
        shape->processAllTriangles(&mine, at - size, at + size);
        bullet.processAllTriangles(&bullets, at - size, at + size);
        EXPECT_EQ(mine.sorted(), bullets.sorted()) << "box " << q;
        btVector3 from(at.x(), 30, at.z()), to(at.x() + size.x() * 3, -30, at.z() - size.z());
        CookedMeshesHits mine_ray, bullets_ray;
        shape->performRaycast(&mine_ray, from, to);
        bullet.performRaycast(&bullets_ray, from, to);
        EXPECT_EQ(mine_ray.sorted(), bullets_ray.sorted()) << "ray " << q;
        found += Int(mine.found.size() + mine_ray.found.size());
      }
      if (std::abs(n) == 40) {
        EXPECT_GT(found, 0);
      }

      CookedMeshesSameEdges(*shape, bullet, Int(indices.size() / 3));
      if (n) {
        EXPECT_EQ(shape->getTriangleInfoMap()->size(), Int(indices.size() / 3));  // every triangle of a grid has a neighbour
      }
      mesh->release();
    }
}

namespace {
// A mesh for the edge data: positions and 3 indices per triangle.
struct CookedMeshesOdd {
  const char *name;
  std::vector<Vec> points;
  std::vector<Int> indices;
};

// The 12 x 12 grid with every triangle given corners of its own (copies at equal positions, the
// corner at the origin once as -0), every third one wound the other way.
CookedMeshesOdd CookedMeshesUnwelded() {
  CookedMeshesOdd odd{"every triangle with corners of its own, windings mixed", {}, {}};
  std::vector<Vec> grid;
  std::vector<Int> tris;
  CookedMeshesGrid(12, true, grid, tris);
  for (size_t k = 0; k < tris.size(); k += 3) {
    Int c[3] = {tris[k], tris[k + 1], tris[k + 2]};
    if (k % 9 == 0) std::swap(c[1], c[2]);
    for (Int i : c) {
      odd.indices.push_back(Int(odd.points.size()));
      odd.points.push_back(grid[size_t(i)]);
    }
  }
  Int o = Int(odd.points.size());  // two triangles meeting at the origin, once as -0
  odd.points.insert(odd.points.end(), {Vec(-0.0f, 0, -0.0f), Vec(0, 0, 0), Vec(0, 0.5f, -1), Vec(1, 0.3f, 0), Vec(0.2f, -0.4f, 1)});
  odd.indices.insert(odd.indices.end(), {o, o + 2, o + 3, o + 1, o + 3, o + 4});
  return odd;
}

// Six triangles hinged on one edge at different angles (each edge of the hinge shared by all),
// over a scattered 6 x 6 grid, so that the tree's leaf order decides whose angle stands.
CookedMeshesOdd CookedMeshesHinge() {
  CookedMeshesOdd odd{"six triangles on one edge", {}, {}};
  CookedMeshesGrid(6, true, odd.points, odd.indices);
  Int a = Int(odd.points.size());
  odd.points.push_back(Vec(30, 1, 30));
  odd.points.push_back(Vec(30, 1, 33));
  for (Int k = 0; k < 6; k++) {
    Flt turn = 0.4f + Flt(k) * 1.1f;
    odd.points.push_back(Vec(30 + std::cos(turn) * 2, 1 + std::sin(turn) * 2, 31 + Flt(k) * 0.2f));
    if (k % 2)
      odd.indices.insert(odd.indices.end(), {a, a + 1, a + 2 + k});
    else
      odd.indices.insert(odd.indices.end(), {a + 1, a + 2 + k, a});
  }
  return odd;
}
}  // namespace

// The edge data of meshes beyond plain grids matches Bullet's own bit for bit: corners joined by
// position (copies, -0), windings mixed, edges of more than two triangles, triangles listed twice
// (in either winding), degenerate ones (no area, two equal corners, a sliver under Bullet's
// area threshold) beside real neighbours, and corners closer than Bullet's joining distance
// without being equal.
TEST(CookedMeshes, EdgeDataMatchesBulletsOwnOnOddMeshes) {
  std::vector<CookedMeshesOdd> meshes = {CookedMeshesUnwelded(), CookedMeshesHinge()};
  {
    CookedMeshesOdd twice{"triangles listed twice", {}, {}};
    CookedMeshesGrid(5, false, twice.points, twice.indices);
    for (Int t : {3, 7, 20}) twice.indices.insert(twice.indices.end(), {twice.indices[size_t(t * 3)], twice.indices[size_t(t * 3 + 2)], twice.indices[size_t(t * 3 + 1)]});
    for (Int t : {11, 12}) twice.indices.insert(twice.indices.end(), {twice.indices[size_t(t * 3 + 1)], twice.indices[size_t(t * 3 + 2)], twice.indices[size_t(t * 3)]});
    meshes.push_back(twice);
  }
  {
    CookedMeshesOdd flat{"degenerate triangles", {}, {}};
    CookedMeshesGrid(5, false, flat.points, flat.indices);
    Int a = flat.indices[0], b = flat.indices[1], c = flat.indices[2];
    Int middle = Int(flat.points.size()), sliver = middle + 1, copy = middle + 2;
    flat.points.push_back((flat.points[size_t(a)] + flat.points[size_t(b)]) * 0.5f);
    flat.points.push_back(flat.points[size_t(a)] + Vec(0, 0, 1e-5f));
    flat.points.push_back(flat.points[size_t(b)]);
    flat.indices.insert(flat.indices.end(), {a, b, middle, b, a, sliver, a, b, copy, a, c, c});
    meshes.push_back(flat);
  }
  for (Flt apart : {5e-5f, 9e-5f, 2e-4f}) {
    CookedMeshesOdd close{"two corners close together", {}, {}};
    CookedMeshesGrid(5, true, close.points, close.indices);
    close.points.push_back(close.points[size_t(close.indices[4])] + Vec(apart * 0.6f, 0, apart * 0.8f));
    close.indices[4] = Int(close.points.size()) - 1;
    meshes.push_back(close);
  }
  for (const CookedMeshesOdd &odd : meshes)
    for (Bool bits16 : {true, false}) {
      SCOPED_TRACE(testing::Message() << odd.name << ", 16-bit " << bits16);
      std::vector<UShort> short_indices(odd.indices.begin(), odd.indices.end());
      OutputStream out;
      Int triangles = Int(odd.indices.size() / 3);
      ASSERT_TRUE(WriteCookedMesh(odd.points.data(), Int(odd.points.size()), bits16 ? CPtr(short_indices.data()) : CPtr(odd.indices.data()), triangles, bits16, out));
      XN::InputStream in(out.data, out.size);
      Backend::TriangleMesh *mesh = Backend::TriangleMesh::Create(in);
      ASSERT_NE(mesh, nullptr);
      std::vector<Int> indices = odd.indices;
      std::vector<Vec> points = odd.points;
      btTriangleIndexVertexArray array(triangles, indices.data(), 12, Int(points.size()), &points[0].x, 12);
      btBvhTriangleMeshShape bullet(&array, true, true);
      CookedMeshesSameEdges(*static_cast<btBvhTriangleMeshShape *>(mesh->shape()), bullet, triangles);
      EXPECT_GT(static_cast<btBvhTriangleMeshShape *>(mesh->shape())->getTriangleInfoMap()->size(), triangles / 2);
      mesh->release();
    }
}
