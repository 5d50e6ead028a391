#pragma once
// One level of detail of a mesh: its parts and the distance from which it is drawn. The level
// owns its parts; parts move between slots by move construction, never as bytes. Not shared
// between threads while it changes.
#include <vector>

#include "mesh/MeshPart.h"

namespace XN {
struct AnimatedSkeleton;
struct Ball;
struct Mesh;
struct Plane;
struct Skeleton;
struct Tube;

struct MeshLod {
  Flt dist = 0;  // squared level-of-detail measure from which this level is chosen
  std::vector<MeshPart> parts;

  MeshLod() = default;
  MeshLod(MeshLod &&) noexcept = default;
  MeshLod &operator=(MeshLod &&) noexcept = default;

  Int partCount() const { return Int(parts.size()); }
  MeshLod &del();
  MeshLod &create(Int parts);  // that many default parts, dist 0
  // A copy of src keeping the geometry arrays in flag_and; src being this level keeps only them.
  MeshLod &create(const MeshLod &src, UInt flag_and = 0xFFFFFFFF);
  void copyParams(const MeshLod &src);

  MeshLod &add(const MeshBase &geometry);  // a part with a full copy of it, no buffers
  MeshLod &add(const MeshPart &part);
  // Copies of src's parts appended (src being this level duplicates its parts).
  MeshLod &add(const MeshLod &src, const Mesh *src_mesh = nullptr, const Mesh *dest_mesh = nullptr);

  // The part operations over every part, last part first (setRender () without vertex-cache
  // order, uncompressed).
  MeshLod &setBase(Bool only_if_empty = false);
  MeshLod &setRender(Bool optimize);
  MeshLod &setRender();
  MeshLod &delBase();
  MeshLod &delRender();
  MeshLod &setAutoTanBin();

  // Techniques of every part for the level index lod_index.
  MeshLod &setShader(Int lod_index);
  // Parts with several materials sort their slots by material name (descending, empty last);
  // then the parts are chained so each next part shares the most materials with the one before.
  MeshLod &sortByMaterials();
  // Every part simplified together (MeshBase::simplify's settings) into dest, or this level when
  // null; coinciding parts share their vertices. A fraction at or below 0 makes dest a full
  // copy. Another dest first takes this level's distance, part count and part settings (its
  // buffers freed); this level keeps its parts' settings and buffers (rebuilding them is the
  // caller's). Parts left without triangles are removed.
  MeshLod &simplify(Flt fraction, Flt max_error, Flt uv_tolerance, Flt color_tolerance, Flt material_tolerance, Flt normal_angle,
                    Bool keep_border, Flt border_penalty, SIMPLIFY_MODE mode, MeshLod *dest = nullptr);

  // The part forms of mesh/MeshPartTransform.cpp run on every part, the last first
  // (mesh/MeshLodTransform.cpp). The transforms also multiply dist, a squared distance, by the
  // square of their scale (the scale vector's largest absolute component, the matrix's
  // Matrix3::maxScale, the first matrix's for animate); scaleDist does only that.
  MeshLod &move(const Vec &move);
  MeshLod &scale(const Vec &scale);
  MeshLod &scaleMove(const Vec &scale, const Vec &move);
  MeshLod &texMove(const Vec2 &move, Byte uv_index);
  MeshLod &texScale(const Vec2 &scale, Byte uv_index);
  MeshLod &texRotate(Flt angle, Byte uv_index);
  MeshLod &transform(const Matrix3 &matrix);
  MeshLod &transform(const Matrix &matrix);
  MeshLod &animate(const Memp<Matrix> &matrices);
  MeshLod &animate(const AnimatedSkeleton &skel);  // with skel's root and bone matrices (getMatrixes)
  MeshLod &boneRemap(const Memp<Byte> &remap);
  MeshLod &scaleDist(Flt scale);

  // Part operations over every part, the last first (mesh/MeshLodForward.cpp): exclude, keep
  // and include as the part forms do; setMaterial with the given level index.
  MeshLod &exclude(UInt flag);
  MeshLod &keep(UInt flag_and);
  MeshLod &include(UInt flag);
  MeshLod &setMaterial(const MaterialPtr &m, Int lod_index = 0);
  MeshLod &releaseBufferData();
  // Geometry edits of every part's base, the last part first (see MeshBase). Parts holding only
  // buffers are not touched, and no buffer is rebuilt nor technique chosen: the caller runs
  // setRender and setShader before the parts are drawn again.
  MeshLod &setNormals();
  MeshLod &setFaceNormals();
  MeshLod &setTangents();
  MeshLod &setBinormals();
  MeshLod &setEdgeNormals(Bool flag);
  MeshLod &setNormals2D(Bool flag);
  MeshLod &setDuplicates(UInt flag, Flt pos_eps, Flt nrm_cos);
  MeshLod &setDuplicatesXY(UInt flag, Flt pos_eps, Flt nrm_cos);
  MeshLod &setAdjacencies(Bool faces, Bool edges);
  MeshLod &mirrorX();
  MeshLod &mirrorY();
  MeshLod &mirrorZ();
  MeshLod &mirrorXSwapYZ();
  MeshLod &reverse();
  MeshLod &texMap(const Ball &ball, Byte uv_index);
  MeshLod &texMap(const Matrix &matrix, Byte uv_index);
  MeshLod &texMap(const Plane &plane, Byte uv_index);
  MeshLod &texMap(const Tube &tube, Byte uv_index);
  MeshLod &texMap(Flt scale, Byte uv_index);
  MeshLod &weldVtx(UInt flag, Flt pos_eps, Flt nrm_cos, Bool remove_degenerate_faces);
  MeshLod &weldVtxXY(UInt flag, Flt pos_eps, Flt nrm_cos, Bool remove_degenerate_faces);
  MeshLod &removeUnusedVtxs(Bool edges_use_vtxs);
  MeshLod &removeInnerEdges();
  MeshLod &thinIsolatedFaces(Flt keep_fraction);
  MeshLod &removeDegenerateFaces();
  MeshLod &mergeCoplanarFaces(Flt face_cos, Flt nrm_cos, Bool border_only, Flt max_length);
  MeshLod &mergeCollinearEdges(Flt cos, Flt nrm_cos, Bool check_z);
  MeshLod &removeDuplicateEdges();
  MeshLod &subdivide();
  MeshLod &quadToTri(Flt cos);
  MeshLod &triToQuad(Flt cos);
  MeshLod &edgesToWalls(Bool whole_u);
  MeshLod &edgesToTris(Bool set_ids);
  MeshLod &texRecenter(Byte uv_index);
  MeshLod &texFixWrap(Byte uv_index);

  // Joining (mesh/MeshPartJoin.cpp). join: part b merged into part a and removed (nothing when
  // a = b or either is not a part); with weld the merged geometry is welded and its buffers
  // rebuilt. joinAll: the parts agreeing in every tested property (all of them when nothing is
  // tested; material slots and variations, draw group, name without case) merged into one, the
  // groups listed as their last members come from the last part to the first (A, B, A' gives
  // A+A', B); merged parts take their last member's settings without techniques, are welded
  // when asked, get buffers when any part had them and keep geometry only when any part had it.
  // createEdgeFins: the last part whose material has alpha removed, the parts joined by draw
  // group when asked, then every part's base turned into fins, its materials cleared, one
  // variation left and its buffers rebuilt.
  MeshLod &join(Int a, Int b, Bool weld);
  MeshLod &joinAll(Bool test_material, Bool test_draw_group, Bool test_name, Bool weld);
  MeshLod &createEdgeFins(Bool join);
  // Splitting (mesh/MeshLodSplit.cpp): the chosen elements of part's base move into a new part
  // inserted after it, with part's settings but no techniques and no buffers (part's buffers are
  // not rebuilt); the new part, or null when part is not a part, or the selection is empty or
  // takes a whole group (every selected triangle, or every vertex, ...). Index lists ignore
  // indices outside their group; a face reference is a triangle index, or a quad index with bit
  // 31 set. splitBone: the faces using bone (null without bone bytes), the new part named after
  // skel's bone when given.
  MeshPart *splitBone(Int part, Int bone, const Skeleton *skel);
  MeshPart *splitFaces(Int part, const Memp<Bool> &edge_is, const Memp<Bool> &tri_is, const Memp<Bool> &quad_is);
  MeshPart *splitFaces(Int part, const Memp<Int> &edges, const Memp<Int> &tris, const Memp<Int> &quads);
  MeshPart *splitFaces(Int part, const Memp<Int> &faces);
  MeshPart *splitVtxs(Int part, const Memp<Bool> &vtx_is);
  MeshPart *splitVtxs(Int part, const Memp<Int> &vtxs);
  // Across parts (mesh/MeshLodWeldValues.cpp), on base only: the vertices of every part within
  // pos_eps of one place share values: positions the place's first vertex's; normals, tangents
  // and binormals the normalised sum; second positions, texture coordinates and sizes the mean.
  // Each array is shared only among the parts that have it. With positions and
  // remove_degenerate_faces, removeDegenerateFaces follows. nrm_cos is not used.
  // zeroSeamAlpha: every vertex of a place where normals differ (a dot product below 0.995, or
  // a part without normals) gets colour alpha 0, its part a white colour array first when it
  // has none; parts without normals are never coloured. Nothing without a position box.
  MeshLod &weldVtxValues(UInt flag, Flt pos_eps, Flt nrm_cos, Bool remove_degenerate_faces);
  MeshLod &zeroSeamAlpha();

  // The part draws over every part (shadows from the last part to the first); see MeshPart.
  void draw(const Matrix &matrix, const Vec &vel = Vec(0, 0, 0), const Vec &ang_vel = Vec(0, 0, 0), Bool early_z = false) const;
  void drawPlain(const Matrix &matrix) const;
  void drawShadow(const Matrix &matrix) const;
  void draw(const AnimatedSkeleton &skel) const;
  void drawShadow(const AnimatedSkeleton &skel) const;
  void drawBehind(const Color &visible, const Color &behind) const;
  void drawOutline(const Color &color) const;
  void drawBlend(const Vec4 *color = nullptr) const;
  void drawStencilShadow(Bool inside) const;

  // The debug drawings of every part's base (see MeshBase).
  void draw2D(const Color &vertex_color, const Color &edge_color, const Color &face_color, Flt vertex_radius, Flt edge_width) const;
  void drawNormals2D(Flt length, const Color &edge_color, const Color &vertex_color) const;
  void drawNormals(Flt length, const Color &face_color, const Color &normal_color, const Color &tangent_color, const Color &binormal_color) const;

  // File forms (mesh/MeshPartFile.cpp): the level body (byte 0, Int32 part count, dist, the part
  // bodies) and the level form of mesh version 1 (count and old parts, no dist); "MSHL" and the
  // body alone in a file (null path). Readers empty the level first and again on failure.
  Bool load(File &f, CChar *path);
  Bool loadVersion1(File &f, CChar *path);
  Bool save(File &f, CChar *path) const;
  Bool loadFile(File &f);
  Bool saveFile(File &f) const;

  MeshPart &New();
  MeshPart &NewAt(Int i);  // i clamped to 0 .. partCount
  MeshLod &remove(Int i);  // out-of-range indices do nothing

  // Union of the parts' boxes, leaving out PART_MARKED parts when skip_marked; false and the
  // zero box without any.
  Bool getBox(Box &box, Bool skip_marked = false) const;
  Int vtxs() const;
  Int tris() const;
  Int trisTotal() const;
  Int faces() const;
  Int edges() const;
  Int quads() const;
  Long memUsage() const;
  UInt flag() const;  // OR of the parts' flags(): the arrays of their geometry or buffers
  Flt area(Vec *center = nullptr) const;
};
}  // namespace XN
