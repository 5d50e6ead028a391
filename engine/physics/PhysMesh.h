#pragma once
// PhysMesh: the shared cooked form of a convex hull or a static triangle mesh, holding up to
// four representations of the same geometry: the source MeshBase (base), the cooked stream
// (cooked, physics/CookedStream.h), a serialised Bullet tree (bvh) and the backend's meshes
// (convex, tri_mesh) made from the stream.
//
// bvh is a cache that is never trusted: a blob read from a file is kept as bytes (kind 1) or
// skipped (other kinds) and is never deserialised; the backend always builds its tree from the
// geometry. setData with bullet stores this build's serialised tree under kind 2 (pointer-sized
// layout).
//
// Ownership and threads: parts hold references (refs, changed atomically); New registers a mesh
// with refs 1 and the last release deletes it; the live count is kept under its own lock. The
// fields change under the physics lock (taken here for writing); a backend mesh is made outside
// it from the stream parsed under it, so several meshes cook their trees at once, and is set
// under it (dropped when another thread set one meanwhile); backend meshes are released under
// it. A mesh is changed by one thread at a time; parts change shared meshes only through copies.
//
// Failure: a negative count stops the program with "PhysMesh has <0 references"; cooking
// without the physics object stops with "PhysPart.createConvex\nPhysics hasn't been created" or
// "PhysPart.createMesh\nPhysics hasn't been created".
#include "geometry/Box.h"
#include "memory/Mems.h"

namespace XN {
struct Color;
struct MeshBase;
namespace Backend {
class ConvexMesh;
class TriangleMesh;
}

enum PHYS_TYPE : Byte { PHYS_NONE, PHYS_SHAPE, PHYS_CONVEX, PHYS_MESH };
enum PHYS_BVH_KIND : Byte { PHYS_BVH_NONE = 0, PHYS_BVH_READ = 1, PHYS_BVH_NATIVE = 2 };

struct PhysMesh {
  Int type = 0;  // PHYS_CONVEX or PHYS_MESH, 0 while empty
  Int refs = 0;
  Box box{Vec(0, 0, 0), Vec(0, 0, 0)};
  MeshBase *base = nullptr;  // owned
  Mems<Byte> cooked;
  Ptr bvh = nullptr;  // 16-byte aligned block (AllocAlign16)
  Int bvh_size = 0;
  Byte bvh_kind = PHYS_BVH_NONE;
  Backend::ConvexMesh *convex = nullptr;
  Backend::TriangleMesh *tri_mesh = nullptr;

  // A new registered mesh with refs 1; free it with release.
  static PhysMesh *New();
  // Drops one reference; the last deletes the mesh (del, then freed).
  void release();
  // Releases the backend meshes and frees base, cooked and bvh; fields zeroed (refs stays).
  void del();

  // From base when present, else from the backend mesh's bounds.
  void setBox();
  // Cooks src (positions, triangles and quads) into cooked when cooked is empty, by type: a
  // hull from src's faces when mesh_is_hull and they close a convex hull, else (or when they do
  // not) from its points alone; a mesh as it is. True when cooked exists afterwards.
  Bool cook(const MeshBase &src, Bool mesh_is_hull, Bool keep_face_remap = false);
  // With the physics object: the backend mesh from cooked (cooking it first when empty); then,
  // with the application flag 0x80000, freeHelperData. True when the backend mesh exists.
  Bool createSdkObjects();
  // See PhysPart::setData.
  Bool setData(Bool keep_base, Bool keep_cooked, Bool bullet, Bool *changed);
  // Frees bvh; with backend meshes also base and cooked, else (with cooked) base.
  void freeHelperData();
  // This mesh (empty, registered) made a deep copy of src: type, box, base, cooked and bvh;
  // without base and cooked but with backend meshes the base is read back from those and cooked.
  void copy(const PhysMesh &src);
  // Replaces cooked data not in a current form: dropped when base exists, else parsed into a
  // new base (then cooked anew and, once the backend mesh exists, the base freed again); data
  // that does not parse stays. Then the backend mesh is made when possible.
  void convertOld();
  // The geometry of base, else of the backend mesh, else of cooked; false when none.
  Bool toMesh(MeshBase &mesh) const;
  // bvh replaced by a copy of size bytes of kind 1 or 2; other kinds leave it empty.
  void setBvh(CPtr data, Int size, Byte kind);

  // Debug drawing through the immediate drawing layer (main thread): lines along every triangle
  // and quad edge of base when present (with fill its triangles and quads filled), else along
  // the backend hull's polygons or mesh's triangles, else nothing.
  void draw(const Color &color, Bool fill = false) const;

  PhysMesh() = default;
  PhysMesh(const PhysMesh &) = delete;
  PhysMesh &operator=(const PhysMesh &) = delete;
  ~PhysMesh() { del(); }
};

// Registered meshes alive.
Int PhysMeshes();
}  // namespace XN
