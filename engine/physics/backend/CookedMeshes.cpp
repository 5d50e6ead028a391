// CookedMeshes: convex and triangle meshes from cooked streams, their shared Bullet shapes and
// the serialised tree.
#include "physics/backend/CookedMeshes.h"

#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletCollisionCommon.h>

#include <cstring>

#include "services/ErrorExit.h"
#include "memory/Memc.h"
#include "memory/Memory.h"
#include "physics/backend/BackendLock.h"
#include "physics/backend/CookedTree.h"
#include "physics/backend/MeshEdges.h"
#include "physics/backend/Streams.h"

namespace XN::Backend {
namespace {
// The geometry a triangle shape reads, made before the shape (a base listed first) and freed
// with it, the tree the shape uses and the angles between neighbouring triangles (the shape's
// triangle information, built by MeshEdges.h, which the contacts on its inner edges read:
// MeshContacts.h). The arrays carry the box the tree was built in, so the shape does not search
// the triangles for it again.
struct CookedArrays {
  CookedData data;
  btTriangleIndexVertexArray array;
  btOptimizedBvh *tree = nullptr;
  btTriangleInfoMap edges;
  explicit CookedArrays(CookedData &&src) : data(static_cast<CookedData &&>(src)) {
    btIndexedMesh mesh;
    mesh.m_numTriangles = data.triangles;
    mesh.m_triangleIndexBase = data.indices.data();
    mesh.m_triangleIndexStride = data.indices16 ? 6 : 12;
    mesh.m_numVertices = data.positions.elms();
    mesh.m_vertexBase = reinterpret_cast<const unsigned char *>(data.positions.data());
    mesh.m_vertexStride = 12;
    array.addIndexedMesh(mesh, data.indices16 ? PHY_SHORT : PHY_INTEGER);
    btVector3 lo, hi;
    tree = BuildCookedTree(data, lo, hi);
    if (tree) array.setPremadeAabb(lo, hi);
  }
  ~CookedArrays() { delete tree; }
};

class CookedMeshShape : CookedArrays, public btBvhTriangleMeshShape {
 public:
  explicit CookedMeshShape(CookedData &&src) : CookedArrays(static_cast<CookedData &&>(src)), btBvhTriangleMeshShape(&array, true, !tree) {
    if (tree) setOptimizedBvh(tree);  // else no triangles to build over: Bullet's own handling
    BuildMeshEdges(data, *this, edges);
  }
  const CookedData &geometry() const { return data; }
};

// The hull's parsed geometry (its polygons too) kept with the shape, so it lives as long as any
// actor uses the shape.
struct CookedHull {
  CookedData data;
};
// The smallest and largest coordinate on each axis of n >= 1 points: four points (twelve
// floats, three lanes of four) at a time, each float landing in a fixed lane, gathered per axis
// at the end.
void CookedHullBounds(const Vec *points, Int n, Flt (&lo)[3], Flt (&hi)[3]) {
  using BoundLanes = Flt __attribute__((vector_size(16)));
  const Flt *f = &points->x;
  for (Int a = 0; a < 3; a++) lo[a] = hi[a] = f[a];
  BoundLanes min[3], max[3];  // float l of a run in lane l % 4 of min[l / 4], axis l % 3
  for (Int l = 0; l < 12; l++) min[l / 4][l % 4] = max[l / 4][l % 4] = f[l % 3];
  Int i = 0;
  for (; i + 4 <= n; i += 4, f += 12)
    for (Int k = 0; k < 3; k++) {
      BoundLanes v;
      std::memcpy(&v, f + k * 4, 16);
      min[k] = v < min[k] ? v : min[k];
      max[k] = v > max[k] ? v : max[k];
    }
  for (Int l = 0; l < 12; l++) {
    Flt a = min[l / 4][l % 4], b = max[l / 4][l % 4];
    lo[l % 3] = a < lo[l % 3] ? a : lo[l % 3];
    hi[l % 3] = b > hi[l % 3] ? b : hi[l % 3];
  }
  for (; i < n; i++, f += 3)
    for (Int a = 0; a < 3; a++) {
      lo[a] = f[a] < lo[a] ? f[a] : lo[a];
      hi[a] = f[a] > hi[a] ? f[a] : hi[a];
    }
}

// Bullet's own constructor finds the cached box by six supporting-vertex searches over the
// points (most of the shape's cost); along an axis the supporting vertex is the one of the
// largest (smallest) coordinate, so the points' bounds give the same box, the margin added the
// same way.
class CookedHullShape : CookedHull, public btConvexHullShape {
 public:
  explicit CookedHullShape(CookedData &&src) : CookedHull{static_cast<CookedData &&>(src)} {
    const Vec *p = data.positions.data();
    Int n = data.positions.elms();
    m_unscaledPoints.resize(n);
    for (Int i = 0; i < n; i++) m_unscaledPoints[i] = btVector3(p[i].x, p[i].y, p[i].z);
    Flt lo[3], hi[3], m = getMargin();
    CookedHullBounds(p, n, lo, hi);
    setCachedLocalAabb(btVector3(lo[0] - m, lo[1] - m, lo[2] - m), btVector3(hi[0] + m, hi[1] + m, hi[2] + m));
  }
  const CookedData &geometry() const { return data; }
};

// Parses the stream's bytes where they lie when it can give them, else a copy of them all.
Bool ReadCooked(InputStream &in, CookedData &data) {
  const Byte *at;
  Long size;
  if (in.readInPlace(at, size)) return ParseCooked(at, size, data);
  Memc<Byte> bytes;
  return ReadAll(in, bytes) && ParseCooked(bytes.data(), bytes.elms(), data);
}
}  // namespace

void ShapeAddRef(btCollisionShape *shape) {
  if (!shape) return;
  SyncLocker lock(Lock());
  shape->setUserIndex(shape->getUserIndex() + 1);
}

void ShapeRelease(btCollisionShape *shape) {
  if (!shape) return;
  SyncLocker lock(Lock());
  Int n = shape->getUserIndex();
  if (n < 0) ErrorExit(u"btCollisionShape has <0 references");
  if (n > 0)
    shape->setUserIndex(n - 1);
  else
    delete shape;
}

Bool ReadAll(InputStream &in, Memc<Byte> &bytes) {
  bytes.clear();
  for (Int step = 16384;; step = bytes.elms() < 0x40000000 ? bytes.elms() : 0x40000000) {
    Int at = bytes.elms();
    if (Long(at) + step > 0x7FFFFFFF) return false;
    bytes.setNum(at + step);
    UInt n = in.read(bytes.data() + at, UInt(step));
    bytes.setNum(at + Int(n));
    if (Int(n) < step) return true;
  }
}

ConvexMesh *ConvexMesh::Create(InputStream &in) {
  CookedData data;
  return ReadCooked(in, data) ? Create(static_cast<CookedData &&>(data)) : nullptr;
}

ConvexMesh *ConvexMesh::Create(CookedData &&data) {
  if (data.type != 2) return nullptr;
  ConvexMesh *mesh = new ConvexMesh;
  mesh->shape_ = new CookedHullShape(static_cast<CookedData &&>(data));
  mesh->shape_->setUserIndex(0);  // no extra users yet (Bullet starts at -1)
  return mesh;
}

const CookedData &ConvexMesh::data() const { return static_cast<const CookedHullShape *>(shape_)->geometry(); }

void ConvexMesh::release() {
  ShapeRelease(shape_);
  delete this;
}

TriangleMesh *TriangleMesh::Create(InputStream &in) {
  CookedData data;
  return ReadCooked(in, data) ? Create(static_cast<CookedData &&>(data)) : nullptr;
}

TriangleMesh *TriangleMesh::Create(CookedData &&data) {
  if (data.type != 3) return nullptr;
  TriangleMesh *mesh = new TriangleMesh;
  mesh->shape_ = new CookedMeshShape(static_cast<CookedData &&>(data));
  mesh->shape_->setUserIndex(0);
  return mesh;
}

void TriangleMesh::release() {
  ShapeRelease(shape_);
  delete this;
}

const CookedData &TriangleMesh::data() const { return static_cast<const CookedMeshShape *>(shape_)->geometry(); }

Bool SerializeBvh(const Vec *positions, Int vertices, const VecI *tris, Int tri_count, Ptr &block, Int &size) {
  block = nullptr;
  size = 0;
  if (!positions || vertices <= 0 || !tris || tri_count <= 0) return false;
  SyncLocker lock(Lock());
  btTriangleIndexVertexArray array(tri_count, const_cast<int *>(&tris->x), 12, vertices, const_cast<btScalar *>(&positions->x), 12);
  btBvhTriangleMeshShape shape(&array, true, true);
  const btOptimizedBvh *bvh = shape.getOptimizedBvh();
  if (!bvh) return false;
  UInt bytes = bvh->calculateSerializeBufferSize();
  if (!bytes || bytes > 0x7FFFFFF0) return false;
  block = AllocAlign16(Int(bytes));
  if (!bvh->serializeInPlace(block, bytes, false)) {
    FreeAlign16(block);
    return false;
  }
  size = Int(bytes);
  return true;
}
}  // namespace XN::Backend
