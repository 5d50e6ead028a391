#pragma once
// MeshGroup: a box and the meshes it owns (a grid of area meshes, loaded together), both empty
// after construction; del frees every mesh and zeroes the box. Meshes move in and out whole.
// Not shared between threads while it changes.
//
// File forms (mesh/MeshGroupFile.cpp): the body, version 2 written (box, var-uint mesh count,
// the mesh bodies), versions 0 to 2 read (version 1 reduces each mesh to its stored variation);
// "MSHG" and the body alone in a file. loadFile also takes a "MESH" file as a group of that one
// mesh with its box. Readers empty the group first and again on failure; loadAdd appends a
// file's meshes (growing the box) and leaves the group as it was when the file fails. The save
// by name keeps the previous file when it fails; loadOrExit stops with the mesh message.
#include <vector>

#include "geometry/Box.h"
#include "mesh/Mesh.h"

namespace XN {
struct CellGrid3D;

struct MeshGroup {
  Box box;
  std::vector<Mesh> meshes;

  MeshGroup() : box(Vec(0, 0, 0), Vec(0, 0, 0)) {}
  MeshGroup &del();
  Int meshCount() const { return Int(meshes.size()); }

  // Building (mesh/MeshGroupCreate.cpp). A copy of src keeping the geometry arrays of flag_and
  // (src being this group only drops the others). Cut along a grid: every part of src split
  // into one piece per cell holding its edges and faces (MeshBase::splitGrid), each piece a new
  // part with the source part's settings (no techniques, no buffers), the parts gathered into
  // one mesh per cell that got any, by cell number, each cell's parts in source order, a part's
  // cell that of its box's centre; then setBox(true). The mesh form lays a grid of cells (counts
  // below 2 as 1) over src's box and cuts its first level. src is not changed; the caller builds
  // the buffers and techniques (setRender, setShader).
  MeshGroup &create(const MeshGroup &src, UInt flag_and = 0xFFFFFFFF);
  MeshGroup &create(const MeshLod &src, const CellGrid3D &grid);
  MeshGroup &create(const Mesh &src, const VecI &cells);
  // box = the union of the boxes of the meshes whose first level has vertices (each mesh's box
  // recomputed first with set_meshes); false and the zero box without any.
  Bool setBox(Bool set_meshes);
  // Mesh i destroyed, the later ones moving down (then setBox(false) with set_box); an index
  // out of range does nothing.
  MeshGroup &remove(Int i, Bool set_box);
  // The mesh of the smaller index takes the parts of the other, which is removed (box kept);
  // nothing for equal indices or one out of range.
  MeshGroup &join(Int i, Int j);
  // box (both corners) and then every mesh moved, scaled per axis, or both.
  MeshGroup &move(const Vec &move);
  MeshGroup &scale(const Vec &scale);
  MeshGroup &scaleMove(const Vec &scale, const Vec &move);
  // Every mesh simplified with these settings (Mesh::simplify) in place, or into dest's mesh of
  // the same index (dest first taking this group's box and mesh count); returns the group
  // written.
  MeshGroup &simplify(Flt fraction, Flt max_error, Flt uv_tolerance, Flt color_tolerance, Flt material_tolerance, Flt normal_angle,
                      Bool keep_border, Flt border_penalty, SIMPLIFY_MODE mode, MeshGroup *dest = nullptr);
  // Vertices of the first levels of all meshes within pos_eps of one place (matched over box)
  // share positions (the place's first vertex's), normals, tangents and binormals (the
  // normalised sum) and second positions and texture coordinates (the mean), each array only
  // among the parts that have it; base only. With positions and remove_degenerate_faces,
  // removeDegenerateFaces on every level follows. nrm_cos is not used.
  MeshGroup &weldVtxValues(UInt flag, Flt pos_eps, Flt nrm_cos, Bool remove_degenerate_faces);

  // Culled drawing (mesh/MeshGroupDraw.cpp, main thread): with several meshes nothing unless
  // box under matrix may be seen (Frustum), then each mesh whose own box under matrix may be
  // seen is drawn with the mesh form; a group of one mesh tests only its mesh. The stencil
  // shadows test box against the light's volume (under matrix, which the matrix form sets, or
  // the current object matrix) and draw each mesh with the form without a matrix.
  void draw(const Matrix &matrix, const Vec &vel = Vec(0, 0, 0), const Vec &ang_vel = Vec(0, 0, 0), Bool use_velocity = false) const;
  void drawShadow(const Matrix &matrix) const;
  void drawStencilShadow() const;
  void drawStencilShadow(const Matrix &matrix) const;

  // The mesh operations of the same names on every mesh, the last first (mesh/MeshGroupForward.
  // cpp); the counts sum the first levels' counts and flag ORs their flag words. material
  // sets every part's material with its level's index; createEdgeFins does not join.
  MeshGroup &delBase();
  MeshGroup &delRender();
  MeshGroup &exclude(UInt flag);
  MeshGroup &include(UInt flag);
  MeshGroup &keep(UInt flag_and);
  MeshGroup &material(const MaterialPtr &material);
  MeshGroup &setRender();
  MeshGroup &setShader();
  MeshGroup &setFaceNormals();
  MeshGroup &setNormals();
  MeshGroup &setDuplicates(UInt flag, Flt pos_eps, Flt nrm_cos);
  MeshGroup &removeDegenerateFaces();
  MeshGroup &mergeCoplanarFaces(Flt face_cos, Flt nrm_cos, Bool border_only, Flt max_length);
  MeshGroup &weldVtx(UInt flag, Flt pos_eps, Flt nrm_cos, Bool remove_degenerate_faces);
  MeshGroup &weldVtxXY(UInt flag, Flt pos_eps, Flt nrm_cos, Bool remove_degenerate_faces);
  MeshGroup &joinAll(Bool test_material, Bool test_draw_group, Bool test_name, Bool weld);
  MeshGroup &createEdgeFins();
  MeshGroup &texRecenter(Byte uv_index);
  MeshGroup &texFixWrap(Byte uv_index);
  MeshGroup &quadToTri(Flt cos);
  MeshGroup &triToQuad(Flt cos);
  MeshGroup &sortByMaterials();
  MeshGroup &releaseBufferData();
  MeshGroup &texMap(const Ball &ball, Byte uv_index);
  MeshGroup &texMap(const Matrix &matrix, Byte uv_index);
  MeshGroup &texMap(const Plane &plane, Byte uv_index);
  MeshGroup &texMap(const Tube &tube, Byte uv_index);
  MeshGroup &texMap(Flt scale, Byte uv_index);
  MeshGroup &texMove(const Vec2 &move, Byte uv_index);
  MeshGroup &texScale(const Vec2 &scale, Byte uv_index);
  MeshGroup &texRotate(Flt angle, Byte uv_index);
  Int edges() const;
  Int faces() const;
  Int quads() const;
  Int tris() const;
  Int trisTotal() const;
  Int vtxs() const;
  UInt flag() const;

  Bool load(File &f, CChar *path);
  Bool saveData(File &f, CChar *path) const;
  Bool loadFile(File &f, CChar *path);
  Bool loadFile(const Str &name);
  Bool loadAdd(File &f, CChar *path);
  Bool save(File &f, CChar *path) const;
  Bool save(const Str &name) const;
  Bool loadOrExit(const Str &name);
};
}  // namespace XN
