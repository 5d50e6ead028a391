#pragma once
// PhysPart: one piece of collision geometry: a simple Shape (type PHYS_SHAPE), a convex hull
// (PHYS_CONVEX) or a static triangle mesh (PHYS_MESH). Hulls and meshes are cooked into a
// reference-counted PhysMesh (physics/PhysMesh.h) that actors share.
//
// Cooking: a hull takes the mesh's positions (at most 256 hull vertices): with mesh_is_hull the
// mesh's own faces when they close a convex hull within tolerance, else the hull of its points;
// flat or collinear points, or non-finite positions, fail. A triangle mesh keeps the mesh's
// triangles in their order (quads split in two after them: (x, y, w), (w, y, z)), 16-bit
// indices up to 65536 vertices. A mesh without vertices (hull or mesh) or without faces (mesh)
// leaves the part empty and succeeds.
//
// Failure: the forms that return the part stop the program with "PhysPart::createConvex" or
// "PhysPart.createMesh"; the Try forms return false and leave the part empty. transform stops
// with those texts when re-cooking fails; mirroring ignores the result.
//
// The file form (PhysPartFile.cpp): "PHSP" and the part body (version 4 written: version, type,
// density, then the shape, or the mesh box, the MeshBase body when kept, the cooked bytes and
// the bvh blob); versions 0 to 4 read; load also takes "PHSB" (the same body) and "PHYS" (a
// whole physics body, its first part kept, none giving an empty part). Stored sizes and counts
// are checked against the bytes left before anything is allocated. Loaded hulls and meshes have
// older cooked data converted and their backend meshes made (with the physics object). Another
// magic, version or type, a shape kind of 14 or more or a short read: false, part empty. The
// save by name writes a sibling "name@new" and renames it over name only when every byte went,
// so a failed save keeps the previous file.
//
// Ownership: the part holds one reference of its mesh; assignment deep-copies (a new mesh of its
// own). Threads: a part is changed by one thread at a time; the physics object must exist for
// cooking (otherwise the program stops with the "Physics hasn't been created" texts).
#include "geometry/Shape.h"
#include "physics/PhysMesh.h"

namespace XN {
struct Ball;
struct Capsule;
struct Color;
class File;
struct Matrix;
struct Matrix3;
struct MeshLod;
struct OBox;
class Str;
struct Tube;

// The merge of a level's visible parts that cooking takes: positions and faces only.
MeshBase &PhysCookMerge(MeshBase &mesh, const MeshLod &lod);

struct PhysPart {
  Flt density = 0;  // 1 for triangle meshes
  Shape shape;      // shape parts
  PHYS_TYPE type = PHYS_NONE;
  PhysMesh *mesh = nullptr;  // hulls and meshes; one reference held

  PhysPart() = default;
  PhysPart(const PhysPart &src) { *this = src; }
  PhysPart &operator=(const PhysPart &src);
  ~PhysPart() { del(); }
  explicit PhysPart(const Box &box, Flt density = 1) { create(Shape(box), density); }
  explicit PhysPart(const OBox &obox, Flt density = 1);
  explicit PhysPart(const Ball &ball, Flt density = 1);
  explicit PhysPart(const Capsule &capsule, Flt density = 1);
  explicit PhysPart(const Tube &tube, Flt density = 1);
  explicit PhysPart(const Shape &shape, Flt density = 1) { create(shape, density); }

  // A shape part (the mesh released).
  PhysPart &create(const Shape &shape, Flt density = 1);
  PhysPart &createConvex(const MeshBase &mesh, Flt density = 1, Bool mesh_is_hull = false);
  PhysPart &createConvex(const MeshLod &lod, Flt density = 1, Bool mesh_is_hull = false);
  Bool createConvexTry(const MeshBase &mesh, Flt density = 1, Bool mesh_is_hull = false);
  Bool createConvexTry(const MeshLod &lod, Flt density = 1, Bool mesh_is_hull = false);
  // keep_face_remap is accepted for callers: triangles always keep their order here.
  PhysPart &createMesh(const MeshBase &mesh, Bool keep_face_remap = false);
  PhysPart &createMesh(const MeshLod &lod, Bool keep_face_remap = false);
  Bool createMeshTry(const MeshBase &mesh, Bool keep_face_remap = false);
  Bool createMeshTry(const MeshLod &lod, Bool keep_face_remap = false);
  PhysPart &del();

  // The shape's box for shape parts, the mesh's for hulls and meshes; else the zero box, false.
  Bool getBox(Box &box) const;
  Flt volume() const;  // shape parts: the shape's; else 0
  Flt area() const;

  // Shape parts transform their shape; hulls and meshes rebuild their geometry, transform it
  // and cook again.
  PhysPart &transform(const Matrix3 &matrix);
  PhysPart &transform(const Matrix &matrix);
  PhysPart &mirrorX();
  PhysPart &mirrorY();
  PhysPart &mirrorZ();

  // Debug drawing: shape parts as their shape's outline, hulls and meshes as their mesh
  // (PhysMesh::draw); main thread.
  void draw(const Color &color) const;

  // Which representations the mesh keeps (hulls and meshes; others succeed at once): bullet
  // forces keep_base, neither asked means keep_base. Missing base is read back from the
  // backend mesh, with smooth vertex normals made; asked cooked is cooked; with bullet a triangle mesh gets its serialised tree
  // (kind 2); then what was not asked goes (base only when cooked exists, cooked only when base
  // exists, bvh without bullet). Works on a copy of the mesh, so meshes shared with other parts
  // stay. changed (when given) tells whether anything changed; true when what exists matches
  // what was asked.
  Bool setData(Bool keep_base, Bool keep_cooked, Bool bullet, Bool *changed = nullptr);
  PhysPart &freeHelperData();

  // The part body alone (also inside "PHYS" bodies).
  Bool saveData(File &f) const;
  Bool loadData(File &f);
  // "PHSP" and the body.
  Bool save(File &f) const;
  Bool load(File &f);
  Bool save(const Str &name) const;
  Bool load(const Str &name);
  // load, stopping the program with "Can't load Physical Body \"name\"" when it fails.
  void loadOrExit(const Str &name);

  // Exchanges the two parts' contents (the mesh references with them).
  PhysPart &swap(PhysPart &other);
};
}  // namespace XN
