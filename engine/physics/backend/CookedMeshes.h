#pragma once
// The backend's meshes made from cooked streams (physics/CookedStream.h) and their Bullet
// collision shapes: a ConvexMesh is a btConvexHullShape over the hull's points, a TriangleMesh a
// btBvhTriangleMeshShape (quantised bounds, its tree built by CookedTree.h) over a
// btTriangleIndexVertexArray of the mesh's own arrays, in the stream's triangle order (face
// numbers are the caller's). Both
// shapes keep the parsed geometry, which the engine reads back (MeshBase conversions, debug
// drawing of the actors using the shapes).
//
// Shared shapes: a shape carries a count of extra users (Bullet's user index, which a shared
// shape must start at 0: the meshes here set it; Bullet's own default is -1). ShapeAddRef
// adds one; ShapeRelease drops one, deleting the shape (and for a triangle mesh the arrays it
// reads) at 0, and stops the program with "btCollisionShape has <0 references" on a negative
// count. The mesh object itself holds the first use: its release is a ShapeRelease of its shape
// and the freeing of the record, so actors holding the shape keep it alive.
//
// Threads: Create makes a new shape that nothing else sees yet, touching nothing shared (Bullet
// allocates through the engine's thread-safe allocator), so it takes no lock and meshes are
// made on several threads at once, a triangle mesh's tree included. The other calls take the
// backend lock; callers hold the physics lock for writing around release. Create returns null
// on data the parser refuses and on parsed data of the other type.
#include "base/Types.h"
#include "memory/Memc.h"
#include "physics/CookedStream.h"

class btCollisionShape;

namespace XN::Backend {
struct InputStream;

void ShapeAddRef(btCollisionShape *shape);
void ShapeRelease(btCollisionShape *shape);  // null is ignored

class ConvexMesh {
 public:
  static ConvexMesh *Create(InputStream &in);
  static ConvexMesh *Create(CookedData &&data);  // data taken over
  void release();

  const CookedData &data() const;  // the hull's geometry (lives with the shape)
  btCollisionShape *shape() const { return shape_; }

 private:
  ConvexMesh() = default;
  ~ConvexMesh() = default;
  btCollisionShape *shape_ = nullptr;
};

class TriangleMesh {
 public:
  static TriangleMesh *Create(InputStream &in);
  static TriangleMesh *Create(CookedData &&data);  // data taken over
  void release();

  const CookedData &data() const;  // the geometry the shape reads (lives with the shape)
  btCollisionShape *shape() const { return shape_; }

 private:
  TriangleMesh() = default;
  ~TriangleMesh() = default;
  btCollisionShape *shape_ = nullptr;
};

// Reads all bytes of a stream; false when it holds more than 2 GiB.
Bool ReadAll(InputStream &in, Memc<Byte> &bytes);

// The serialised bounding-volume tree of the triangles (16-byte aligned block from
// AllocAlign16, native layout of this build): false (block null) when Bullet builds none.
Bool SerializeBvh(const Vec *positions, Int vertices, const VecI *tris, Int tri_count, Ptr &block, Int &size);
}  // namespace XN::Backend
