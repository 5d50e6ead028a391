// The mesh operations over every mesh of a group (the last first), and the counts summed over the
// meshes' first levels.
#include "mesh/MeshGroup.h"

namespace XN {
namespace {
// Runs f on each mesh from the last to the first and returns the group, so calls can be chained
// and take effect in the order written. An empty group is left as it is. The group box is not
// touched here, so a caller whose operation changes the extents has to call setBox.
template <typename F> MeshGroup &ForMeshesLastFirst(MeshGroup &group, F f) {
  for (Int i = group.meshCount() - 1; i >= 0; i--) f(group.meshes[size_t(i)]);
  return group;
}
// The cast makes count see the mesh as its MeshLod base, so further levels of detail add nothing
// to the sum. Two meshes with 3 and 5 faces give 8, an empty group gives 0.
template <typename F> Int SumFirstLevels(const MeshGroup &group, F count) {
  Int sum = 0;
  for (const Mesh &m : group.meshes) sum += count(static_cast<const MeshLod &>(m));
  return sum;
}
}  // namespace

MeshGroup &MeshGroup::delBase() {
  return ForMeshesLastFirst(*this, [](Mesh &m) { m.delBase(); });
}
MeshGroup &MeshGroup::delRender() {
  return ForMeshesLastFirst(*this, [](Mesh &m) { m.delRender(); });
}
MeshGroup &MeshGroup::exclude(UInt flag) {
  return ForMeshesLastFirst(*this, [&](Mesh &m) { m.exclude(flag); });
}
MeshGroup &MeshGroup::include(UInt flag) {
  return ForMeshesLastFirst(*this, [&](Mesh &m) { m.include(flag); });
}
// The same in-place reduction that create performs when the group is its own source.
MeshGroup &MeshGroup::keep(UInt flag_and) {
  return ForMeshesLastFirst(*this, [&](Mesh &m) { m.keep(flag_and); });
}
MeshGroup &MeshGroup::material(const MaterialPtr &material) {
  return ForMeshesLastFirst(*this, [&](Mesh &m) { m.setMaterial(material); });
}
MeshGroup &MeshGroup::setRender() {
  return ForMeshesLastFirst(*this, [](Mesh &m) { m.setRender(); });
}
MeshGroup &MeshGroup::setShader() {
  return ForMeshesLastFirst(*this, [](Mesh &m) { m.setShader(); });
}
MeshGroup &MeshGroup::setFaceNormals() {
  return ForMeshesLastFirst(*this, [](Mesh &m) { m.setFaceNormals(); });
}
// Each mesh works from its own faces only, so along a seam between two meshes the neighbour's
// faces have no influence on the normals.
MeshGroup &MeshGroup::setNormals() {
  return ForMeshesLastFirst(*this, [](Mesh &m) { m.setNormals(); });
}
// Duplicates are looked for inside one mesh at a time; equal vertices in two different meshes are
// not linked.
MeshGroup &MeshGroup::setDuplicates(UInt flag, Flt pos_eps, Flt nrm_cos) {
  return ForMeshesLastFirst(*this, [&](Mesh &m) { m.setDuplicates(flag, pos_eps, nrm_cos); });
}
// Also the last step of weldVtxValues, after positions have been welded across the meshes.
MeshGroup &MeshGroup::removeDegenerateFaces() {
  return ForMeshesLastFirst(*this, [](Mesh &m) { m.removeDegenerateFaces(); });
}
// Faces of different meshes are not merged, even when they lie in one plane and touch.
MeshGroup &MeshGroup::mergeCoplanarFaces(Flt face_cos, Flt nrm_cos, Bool border_only, Flt max_length) {
  return ForMeshesLastFirst(*this, [&](Mesh &m) { m.mergeCoplanarFaces(face_cos, nrm_cos, border_only, max_length); });
}
// Welds each mesh by itself, so vertices at the same place in two meshes stay separate. To bring
// values together across meshes use weldVtxValues, which collects the parts of all meshes first.
MeshGroup &MeshGroup::weldVtx(UInt flag, Flt pos_eps, Flt nrm_cos, Bool remove_degenerate_faces) {
  return ForMeshesLastFirst(*this, [&](Mesh &m) { m.weldVtx(flag, pos_eps, nrm_cos, remove_degenerate_faces); });
}
MeshGroup &MeshGroup::weldVtxXY(UInt flag, Flt pos_eps, Flt nrm_cos, Bool remove_degenerate_faces) {
  return ForMeshesLastFirst(*this, [&](Mesh &m) { m.weldVtxXY(flag, pos_eps, nrm_cos, remove_degenerate_faces); });
}
// Joins parts within each mesh and leaves the number of meshes as it was; merging two meshes is
// the work of join.
MeshGroup &MeshGroup::joinAll(Bool test_material, Bool test_draw_group, Bool test_name, Bool weld) {
  return ForMeshesLastFirst(*this, [&](Mesh &m) { m.joinAll(test_material, test_draw_group, test_name, weld); });
}
// The argument is fixed to false for every mesh, so callers of the group cannot choose it.
MeshGroup &MeshGroup::createEdgeFins() {
  return ForMeshesLastFirst(*this, [](Mesh &m) { m.createEdgeFins(false); });
}
// No common shift is worked out for the group; each mesh is handled without regard to the others.
MeshGroup &MeshGroup::texRecenter(Byte uv_index) {
  return ForMeshesLastFirst(*this, [&](Mesh &m) { m.texRecenter(uv_index); });
}
MeshGroup &MeshGroup::texFixWrap(Byte uv_index) {
  return ForMeshesLastFirst(*this, [&](Mesh &m) { m.texFixWrap(uv_index); });
}
MeshGroup &MeshGroup::quadToTri(Flt cos) {
  return ForMeshesLastFirst(*this, [&](Mesh &m) { m.quadToTri(cos); });
}
// Two triangles can form a quad only when they belong to the same mesh.
MeshGroup &MeshGroup::triToQuad(Flt cos) {
  return ForMeshesLastFirst(*this, [&](Mesh &m) { m.triToQuad(cos); });
}
// The sorting happens inside each mesh; the order of the meshes in the group, and so their
// indices, stays the same.
MeshGroup &MeshGroup::sortByMaterials() {
  return ForMeshesLastFirst(*this, [](Mesh &m) { m.sortByMaterials(); });
}
MeshGroup &MeshGroup::releaseBufferData() {
  return ForMeshesLastFirst(*this, [](Mesh &m) { m.releaseBufferData(); });
}
// The same ball is handed to every mesh and is not fitted to each one; the matrix, plane and tube
// forms below work alike.
MeshGroup &MeshGroup::texMap(const Ball &ball, Byte uv_index) {
  return ForMeshesLastFirst(*this, [&](Mesh &m) { m.texMap(ball, uv_index); });
}
MeshGroup &MeshGroup::texMap(const Matrix &matrix, Byte uv_index) {
  return ForMeshesLastFirst(*this, [&](Mesh &m) { m.texMap(matrix, uv_index); });
}
MeshGroup &MeshGroup::texMap(const Plane &plane, Byte uv_index) {
  return ForMeshesLastFirst(*this, [&](Mesh &m) { m.texMap(plane, uv_index); });
}
MeshGroup &MeshGroup::texMap(const Tube &tube, Byte uv_index) {
  return ForMeshesLastFirst(*this, [&](Mesh &m) { m.texMap(tube, uv_index); });
}
MeshGroup &MeshGroup::texMap(Flt scale, Byte uv_index) {
  return ForMeshesLastFirst(*this, [&](Mesh &m) { m.texMap(scale, uv_index); });
}
MeshGroup &MeshGroup::texMove(const Vec2 &move, Byte uv_index) {
  return ForMeshesLastFirst(*this, [&](Mesh &m) { m.texMove(move, uv_index); });
}
MeshGroup &MeshGroup::texScale(const Vec2 &scale, Byte uv_index) {
  return ForMeshesLastFirst(*this, [&](Mesh &m) { m.texScale(scale, uv_index); });
}
MeshGroup &MeshGroup::texRotate(Flt angle, Byte uv_index) {
  return ForMeshesLastFirst(*this, [&](Mesh &m) { m.texRotate(angle, uv_index); });
}

Int MeshGroup::edges() const {
  return SumFirstLevels(*this, [](const MeshLod &l) { return l.edges(); });
}
Int MeshGroup::faces() const {
  return SumFirstLevels(*this, [](const MeshLod &l) { return l.faces(); });
}
Int MeshGroup::quads() const {
  return SumFirstLevels(*this, [](const MeshLod &l) { return l.quads(); });
}
Int MeshGroup::tris() const {
  return SumFirstLevels(*this, [](const MeshLod &l) { return l.tris(); });
}
Int MeshGroup::trisTotal() const {
  return SumFirstLevels(*this, [](const MeshLod &l) { return l.trisTotal(); });
}
Int MeshGroup::vtxs() const {
  return SumFirstLevels(*this, [](const MeshLod &l) { return l.vtxs(); });
}
// A set bit means that at least one mesh has that data, not that all do: flags 1 and 4 give 5, and
// an empty group gives 0. Unlike the counts above, this asks the Mesh itself and not its MeshLod
// base.
UInt MeshGroup::flag() const {
  UInt f = 0;
  for (const Mesh &m : meshes) f |= m.flag();
  return f;
}
}  // namespace XN
