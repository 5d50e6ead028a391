#pragma once
// A drawable model: level 0 (the mesh's own MeshLod) and extra levels of detail, the box and
// level-of-detail centre of level 0, the skeleton and draw-group enumeration it refers to
// (borrowed, not counted) and its variation list. The mesh owns its levels and the variation
// list. Meshes and levels move, they are never copied as bytes. Not shared between threads
// while it changes; shared meshes live in the "Mesh" cache (mesh/MeshPtr.h).
#include <vector>

#include "animation/BoneMap.h"
#include "geometry/Box.h"
#include "mesh/MeshLod.h"

namespace XN {
struct AnimatedSkeleton;
struct Matrix;
struct Matrix3;
struct Skeleton;

struct Mesh : MeshLod {  // level 0
  std::vector<MeshLod> lods;  // levels 1 .. L-1, by increasing dist
  Box box;                    // bounds of level 0, valid after setBox and the joining operations
  Vec lodCenter;              // where level-of-detail distances are measured from
  VariationList variationList;  // ids and names of variations 1 .. V-1
  BoneMap boneMap;              // the bone list the vertex bone bytes were built against

  Mesh() { zeroBounds(); }
  Mesh(Mesh &&) noexcept = default;
  Mesh &operator=(Mesh &&) noexcept = default;
  ~Mesh() { del(); }

  Int lodCount() const { return 1 + Int(lods.size()); }
  MeshLod &lod(Int i) { return i ? lods[size_t(i - 1)] : *this; }  // i < lodCount
  const MeshLod &lod(Int i) const { return i ? lods[size_t(i - 1)] : *this; }

  Mesh &del();
  Mesh &create(Int parts);
  Mesh &create(const Mesh &src, UInt flag_and = 0xFFFFFFFF);
  // Level 0 of num meshes joined into one level, parts in order, box the union of those with
  // vertices; null or num <= 0 empties the mesh. This mesh may be one of them.
  Mesh &create(const Mesh *meshes, Int num, UInt flag_and = 0xFFFFFFFF);
  void copyParams(const Mesh &src);

  Mesh &add(const Mesh &src);
  Mesh &add(const MeshBase &geometry);
  Mesh &add(const MeshPart &part);
  Mesh &remove(Int part, Bool set_box = true);  // a part of level 0

  Mesh &setLods(Int n);  // n levels (new ones empty with dist 0); n <= 0 empties the mesh
  MeshLod &newLod();
  MeshLod &newLod(Int i);
  Mesh &removeLod(Int i);
  Flt lodQuality(Int lod, Int base_lod) const;  // 0 for an index outside the levels

  Int getDrawLodIndex(const Matrix &matrix) const;
  const MeshLod &getDrawLod(const Matrix &matrix) const { return lod(getDrawLodIndex(matrix)); }

  // Drawing of the level getDrawLod picks for the matrix, for the skeleton's root matrix, or,
  // without either, for the current object matrix. Queued forms store the matrix in their
  // records; immediate forms make the matrix the single object matrix, or put the skeleton's
  // matrices into the shaders, first (without either they draw with the matrices set).
  void draw(const Matrix &matrix, const Vec &vel = Vec(0, 0, 0), const Vec &ang_vel = Vec(0, 0, 0), Bool early_z = false) const;
  void draw(const AnimatedSkeleton &skel) const;
  void drawPlain(const Matrix &matrix) const;
  void drawShadow(const Matrix &matrix) const;
  void drawShadow(const AnimatedSkeleton &skel) const;
  void drawBehind(const Color &visible, const Color &behind) const;
  void drawBehind(const Color &visible, const Color &behind, const Matrix &matrix) const;
  void drawBehind(const Color &visible, const Color &behind, const AnimatedSkeleton &skel) const;
  void drawOutline(const Color &color) const;
  void drawOutline(const Color &color, const Matrix &matrix) const;
  void drawOutline(const Color &color, const AnimatedSkeleton &skel) const;
  void drawBlend(const Vec4 *color = nullptr) const;
  void drawBlend(const Matrix &matrix, const Vec4 *color = nullptr) const;
  void drawBlend(const AnimatedSkeleton &skel, const Vec4 *color = nullptr) const;
  // Stencil shadows of the level, nothing when the light's volume misses the box: under the
  // matrix (set, camera inside the box decides the draw), the skeleton (set, camera never
  // inside), or the current object matrix (with several matrices in use the box is tested under
  // it and the camera is never inside).
  void drawStencilShadow() const;
  void drawStencilShadow(const Matrix &matrix) const;
  void drawStencilShadow(const AnimatedSkeleton &skel) const;

  // File forms (mesh/MeshDataFile.cpp). loadData / saveData: the mesh body, version 6 written
  // (box, lodCenter, the levels, bone map, variation list, then the skeleton and draw-group
  // enumeration as compact references: identifiers, or byte 255 and the name relative to path
  // when the cache name encodes none); versions 0 to 6 read, references resolved through the
  // "Material", "Skeleton" and "Enum" caches relative to path (the skeleton and enumeration not
  // counted, assigned with their side effects), the techniques chosen again per level when there
  // are several. load reads a magic: "MESH" the body; "MSHB" or "MSHR" one part with that
  // geometry or those buffers; "MSHL" level 0; "MSHG" the group's meshes joined into level 0;
  // anything else (also "MSHP") fails. By name (the "Mesh" cache's loader): archives first, then
  // the disk, path the file's folder. Readers empty the mesh first and again on any failure; the
  // save by name keeps the previous file when it fails; loadOrExit stops with the mesh message.
  Bool loadData(File &f, CChar *path);
  Bool saveData(File &f, CChar *path) const;
  Bool load(File &f, CChar *path);
  Bool load(const Str &name);
  Bool save(File &f, CChar *path) const;
  Bool save(const Str &name) const;
  Bool loadOrExit(const Str &name);

  // box and lodCenter from level 0 (getBox); false and zero without a part that counts.
  Bool setBox(Bool skip_marked = false);
  // Sets the enumeration and rebuilds every part's drawMask from its drawGroupId; a part whose
  // id is not found gets mask 1 when reset, else keeps its mask.
  Mesh &drawGroupEnum(const Enum *e, Bool reset = true);
  const Enum *drawGroupEnum() const { return draw_group_enum_; }

  // The variation list: V = count + 1 variations, variation 0 the default with neither id nor
  // name. Indices outside 1 .. V-1 give 0 / null and change nothing.
  Int variations() const { return variationList.count() + 1; }
  // max(count, 1) variations: added ones get random ids and empty names; parts with more than
  // count variations are cut, parts with fewer stay as they are.
  Mesh &variations(Int count);
  UInt variationID(Int i) const;
  CChar8 *variationName(Int i) const;
  Mesh &variationName(Int i, const Str8 &name);
  // 0 for a null or empty name or the id 0; else the highest index with that name (without
  // case) or id; -1 when none.
  Int variationFind(CChar8 *name) const;
  Int variationFind(UInt id) const;
  // The list edit, and the same edit on every part of every level (each first given exactly V
  // variations).
  Mesh &variationRemove(Int i);
  Mesh &variationMove(Int from, Int to);
  Mesh &variationKeep(Int i);  // bakes variation i into every part; V becomes 1
  // Appends, in src's order, a variation (random id) for each named variation of src whose name
  // this mesh lacks.
  Mesh &includeVariations(const Mesh &src);

  // The level forms run on every level, the last first, and box and lodCenter follow
  // (mesh/MeshLodTransform.cpp): moved, scaled per component (a negative component leaves min
  // above max), transformed (the box of the eight transformed corners), recomputed from level 0
  // after animate. fit scales and moves the mesh so that its box becomes box; an axis on which
  // the box spans less than 3.5e-5 is pressed onto box.min.
  Mesh &move(const Vec &move);
  Mesh &scale(const Vec &scale);
  Mesh &scaleMove(const Vec &scale, const Vec &move);
  Mesh &texMove(const Vec2 &move, Byte uv_index);
  Mesh &texScale(const Vec2 &scale, Byte uv_index);
  Mesh &texRotate(Flt angle, Byte uv_index);
  Mesh &transform(const Matrix3 &matrix);
  Mesh &transform(const Matrix &matrix);
  Mesh &animate(const Memp<Matrix> &matrices);
  Mesh &animate(const AnimatedSkeleton &skel);  // with skel's root and bone matrices (getMatrixes)
  Mesh &fit(const Box &box);

  // Techniques of every part of every level, each level with its own index.
  Mesh &setShader();
  Mesh &sortByMaterials();
  // The part operations over every level, last level first.
  Mesh &setBase(Bool only_if_empty = false);
  Mesh &setRender(Bool optimize = true);
  Mesh &delBase();
  Mesh &delRender();
  Mesh &setAutoTanBin();
  // The importers' clean-up: every part's vertex colours are dropped (MeshBase::exclude) when
  // every vertex has red, green and blue all at least 253 (alpha is not looked at); a part with
  // any other colour keeps them. The geometry only: the parts' buffers are not rebuilt.
  Mesh &excludeWhiteVtxColor();

  // The level forms over every level, the last first (mesh/MeshLodForward.cpp); setMaterial
  // gives each level its own index. The mirrors also mirror box and lodCenter (mirrorXSwapYZ
  // turns both corners to (-x, z, -y), then orders x and z again); the buffers keep the old
  // vertices until setRender. memUsage is the sum of the levels'.
  Mesh &exclude(UInt flag);
  Mesh &keep(UInt flag_and);
  Mesh &include(UInt flag);
  Mesh &setMaterial(const MaterialPtr &m);
  // Run by load after every successful read when the application flag 0x40000 is set.
  Mesh &releaseBufferData();
  Mesh &setNormals();
  Mesh &setFaceNormals();
  Mesh &setTangents();
  Mesh &setBinormals();
  Mesh &setEdgeNormals(Bool flag);
  Mesh &setNormals2D(Bool flag);
  Mesh &setDuplicates(UInt flag, Flt pos_eps, Flt nrm_cos);
  Mesh &setDuplicatesXY(UInt flag, Flt pos_eps, Flt nrm_cos);
  Mesh &setAdjacencies(Bool faces, Bool edges);
  Mesh &mirrorX();
  Mesh &mirrorY();
  Mesh &mirrorZ();
  Mesh &mirrorXSwapYZ();
  Mesh &reverse();
  Mesh &texMap(const Ball &ball, Byte uv_index);
  Mesh &texMap(const Matrix &matrix, Byte uv_index);
  Mesh &texMap(const Plane &plane, Byte uv_index);
  Mesh &texMap(const Tube &tube, Byte uv_index);
  Mesh &texMap(Flt scale, Byte uv_index);
  Mesh &weldVtx(UInt flag, Flt pos_eps, Flt nrm_cos, Bool remove_degenerate_faces);
  Mesh &weldVtxXY(UInt flag, Flt pos_eps, Flt nrm_cos, Bool remove_degenerate_faces);
  Mesh &removeUnusedVtxs(Bool edges_use_vtxs);
  Mesh &removeInnerEdges();
  Mesh &thinIsolatedFaces(Flt keep_fraction);
  Mesh &removeDegenerateFaces();
  Mesh &mergeCoplanarFaces(Flt face_cos, Flt nrm_cos, Bool border_only, Flt max_length);
  Mesh &quadToTri(Flt cos);
  Mesh &triToQuad(Flt cos);
  Mesh &edgesToWalls(Bool whole_u);
  Mesh &edgesToTris(Bool set_ids);
  Mesh &texRecenter(Byte uv_index);
  Mesh &texFixWrap(Byte uv_index);
  Long memUsage() const;
  // On every level (join and the splits work on level 0).
  Mesh &joinAll(Bool test_material, Bool test_draw_group, Bool test_name, Bool weld);
  Mesh &createEdgeFins(Bool join);
  Mesh &weldVtxValues(UInt flag, Flt pos_eps, Flt nrm_cos, Bool remove_degenerate_faces);
  Mesh &zeroSeamAlpha();

  // Every level simplified (MeshLod::simplify), the last first, into dest or this mesh; another
  // dest first takes this mesh's parameters and level count. A level left without parts is
  // removed as removeLod does. Buffers and techniques are not rebuilt.
  Mesh &simplify(Flt fraction, Flt max_error, Flt uv_tolerance, Flt color_tolerance, Flt material_tolerance, Flt normal_angle, Bool keep_border,
                 Flt border_penalty, SIMPLIFY_MODE mode, Mesh *dest = nullptr);
  Skeleton *skeleton() const { return skeleton_; }
  // Binds the mesh to skel. Null, or a skeleton without bones and points, only sets the pointer;
  // a bone map that already describes skel stays; otherwise the vertex bone bytes of every part
  // are remapped by name from the bone map to skel (an empty bone map takes skel's bones as they
  // are) and the bone map becomes skel's bone list.
  Mesh &skeleton(Skeleton *skel);
  void clearSkeleton();  // no skeleton, empty bone map; vertices keep their bone bytes
  // Bone bytes of every part renumbered (MeshPart::boneRemap); the bone map too when asked.
  Mesh &boneRemap(const Memp<Byte> &old_to_new, Bool remap_bone_map = true);
  Bool renameBone(CChar8 *src, CChar8 *dest) { return boneMap.rename(src, dest); }

 private:
  Skeleton *skeleton_ = nullptr;            // borrowed
  const Enum *draw_group_enum_ = nullptr;   // borrowed

  void zeroBounds();
  void setCenter() { lodCenter = (box.min + box.max) * 0.5f; }
};
}  // namespace XN
