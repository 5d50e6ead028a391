// The level and mesh forms of the part operations that have no form of their own elsewhere:
// exclude, keep, include and materials over every part, and the geometry edits that run on
// every part's base alone (the buffers are rebuilt by the caller). The mesh mirrors also mirror
// the mesh's box and level-of-detail centre.
#include <utility>

#include "math/Matrix.h"
#include "mesh/MeshEach.h"

namespace XN {
// Adds the arrays in flag to the part's own geometry. The buffers are only read here, so drawing
// does not change until setRender builds them again from base.
MeshPart &MeshPart::include(UInt flag) {
  // A part that holds only buffers first gets its geometry back from them, since base.include
  // would otherwise work on an empty base. This happens even when flag is 0. Afterwards the part
  // has a base, so the edits below that run on bases reach it too.
  if (!hasBase() && hasRender()) base.create(render);
  base.include(flag);
  return *this;
}

// Asks both buffers to release their data and leaves base alone. The mesh form goes through the
// level form to this one, so a change here affects whole meshes.
MeshPart &MeshPart::releaseBufferData() {
  render.vertexBuffer.releaseData();
  render.indexBuffer.releaseData();
  return *this;
}

MeshLod &MeshLod::releaseBufferData() {
  return ForPartsLastFirst(*this, [](MeshPart &p) { p.releaseBufferData(); });
}
// Goes through the part's exclude rather than the base's, so parts that hold only buffers are
// handed the flag as well, unlike in the geometry edits further down.
MeshLod &MeshLod::exclude(UInt flag) {
  return ForPartsLastFirst(*this, [&](MeshPart &p) { p.exclude(flag); });
}
// Keeping some arrays is excluding all the others: a flag_and of 0x5 calls exclude with
// 0xFFFFFFFA, and 0xFFFFFFFF calls it with 0, which names no array.
MeshLod &MeshLod::keep(UInt flag_and) { return exclude(~flag_and); }
MeshLod &MeshLod::include(UInt flag) {
  return ForPartsLastFirst(*this, [&](MeshPart &p) { p.include(flag); });
}
// The level does not know its own place in a mesh, so lod_index must be the index it really has
// there. The default of 0 fits only the first level; Mesh::setMaterial passes the right one.
MeshLod &MeshLod::setMaterial(const MaterialPtr &m, Int lod_index) {
  return ForPartsLastFirst(*this, [&](MeshPart &p) { p.setMaterial(m, lod_index); });
}

// Each base is worked on alone and sees only its own vertices and faces. Where two parts meet,
// their normals are therefore not smoothed together; weldVtxValues is the form that shares values
// across parts.
MeshLod &MeshLod::setNormals() {
  return ForBasesLastFirst(*this, [](MeshBase &b) { b.setNormals(); });
}
MeshLod &MeshLod::setFaceNormals() {
  return ForBasesLastFirst(*this, [](MeshBase &b) { b.setFaceNormals(); });
}
MeshLod &MeshLod::setTangents() {
  return ForBasesLastFirst(*this, [](MeshBase &b) { b.setTangents(); });
}
MeshLod &MeshLod::setBinormals() {
  return ForBasesLastFirst(*this, [](MeshBase &b) { b.setBinormals(); });
}
MeshLod &MeshLod::setEdgeNormals(Bool flag) {
  return ForBasesLastFirst(*this, [&](MeshBase &b) { b.setEdgeNormals(flag); });
}
MeshLod &MeshLod::setNormals2D(Bool flag) {
  return ForBasesLastFirst(*this, [&](MeshBase &b) { b.setNormals2D(flag); });
}
// The search stays within one base: vertices at the same place in different parts are not matched
// with each other.
MeshLod &MeshLod::setDuplicates(UInt flag, Flt pos_eps, Flt nrm_cos) {
  return ForBasesLastFirst(*this, [&](MeshBase &b) { b.setDuplicates(flag, pos_eps, nrm_cos); });
}
MeshLod &MeshLod::setDuplicatesXY(UInt flag, Flt pos_eps, Flt nrm_cos) {
  return ForBasesLastFirst(*this, [&](MeshBase &b) { b.setDuplicatesXY(flag, pos_eps, nrm_cos); });
}
MeshLod &MeshLod::setAdjacencies(Bool faces, Bool edges) {
  return ForBasesLastFirst(*this, [&](MeshBase &b) { b.setAdjacencies(faces, edges); });
}
// Changes the parts only. A level has no box or centre to mirror, and dist stays valid because
// mirroring keeps lengths. On a level that belongs to a mesh, call the mesh form, or the mesh's
// box and lodCenter stay on the old side.
MeshLod &MeshLod::mirrorX() {
  return ForBasesLastFirst(*this, [](MeshBase &b) { b.mirrorX(); });
}
MeshLod &MeshLod::mirrorY() {
  return ForBasesLastFirst(*this, [](MeshBase &b) { b.mirrorY(); });
}
MeshLod &MeshLod::mirrorZ() {
  return ForBasesLastFirst(*this, [](MeshBase &b) { b.mirrorZ(); });
}
MeshLod &MeshLod::mirrorXSwapYZ() {
  return ForBasesLastFirst(*this, [](MeshBase &b) { b.mirrorXSwapYZ(); });
}
MeshLod &MeshLod::reverse() {
  return ForBasesLastFirst(*this, [](MeshBase &b) { b.reverse(); });
}
// The same ball is used for every part, so the mapping is computed from one shape across the whole
// level and does not restart at each part.
MeshLod &MeshLod::texMap(const Ball &ball, Byte uv_index) {
  return ForBasesLastFirst(*this, [&](MeshBase &b) { b.texMap(ball, uv_index); });
}
MeshLod &MeshLod::texMap(const Matrix &matrix, Byte uv_index) {
  return ForBasesLastFirst(*this, [&](MeshBase &b) { b.texMap(matrix, uv_index); });
}
MeshLod &MeshLod::texMap(const Plane &plane, Byte uv_index) {
  return ForBasesLastFirst(*this, [&](MeshBase &b) { b.texMap(plane, uv_index); });
}
MeshLod &MeshLod::texMap(const Tube &tube, Byte uv_index) {
  return ForBasesLastFirst(*this, [&](MeshBase &b) { b.texMap(tube, uv_index); });
}
MeshLod &MeshLod::texMap(Flt scale, Byte uv_index) {
  return ForBasesLastFirst(*this, [&](MeshBase &b) { b.texMap(scale, uv_index); });
}
// Merges vertices inside each base only, so the number of parts stays the same and seams between
// parts remain. To merge across two parts, join them first, for which join has its own weld
// setting.
MeshLod &MeshLod::weldVtx(UInt flag, Flt pos_eps, Flt nrm_cos, Bool remove_degenerate_faces) {
  return ForBasesLastFirst(*this, [&](MeshBase &b) { b.weldVtx(flag, pos_eps, nrm_cos, remove_degenerate_faces); });
}
MeshLod &MeshLod::weldVtxXY(UInt flag, Flt pos_eps, Flt nrm_cos, Bool remove_degenerate_faces) {
  return ForBasesLastFirst(*this, [&](MeshBase &b) { b.weldVtxXY(flag, pos_eps, nrm_cos, remove_degenerate_faces); });
}
// Removing vertices can renumber those that stay, so build index lists or selections for splitVtxs
// after this call, not before it.
MeshLod &MeshLod::removeUnusedVtxs(Bool edges_use_vtxs) {
  return ForBasesLastFirst(*this, [&](MeshBase &b) { b.removeUnusedVtxs(edges_use_vtxs); });
}
MeshLod &MeshLod::removeInnerEdges() {
  return ForBasesLastFirst(*this, [](MeshBase &b) { b.removeInnerEdges(); });
}
MeshLod &MeshLod::thinIsolatedFaces(Flt keep_fraction) {
  return ForBasesLastFirst(*this, [&](MeshBase &b) { b.thinIsolatedFaces(keep_fraction); });
}
// Like the other edits that drop faces, this can leave a part with none, but the part itself stays
// in the level, so part indices held by a caller remain valid.
MeshLod &MeshLod::removeDegenerateFaces() {
  return ForBasesLastFirst(*this, [](MeshBase &b) { b.removeDegenerateFaces(); });
}
MeshLod &MeshLod::mergeCoplanarFaces(Flt face_cos, Flt nrm_cos, Bool border_only, Flt max_length) {
  return ForBasesLastFirst(*this, [&](MeshBase &b) { b.mergeCoplanarFaces(face_cos, nrm_cos, border_only, max_length); });
}
MeshLod &MeshLod::mergeCollinearEdges(Flt cos, Flt nrm_cos, Bool check_z) {
  return ForBasesLastFirst(*this, [&](MeshBase &b) { b.mergeCollinearEdges(cos, nrm_cos, check_z); });
}
MeshLod &MeshLod::removeDuplicateEdges() {
  return ForBasesLastFirst(*this, [](MeshBase &b) { b.removeDuplicateEdges(); });
}
// One call subdivides each base once, and a second call works on the finer result. dist is left
// alone, so the level is still chosen from the same distance.
MeshLod &MeshLod::subdivide() {
  return ForBasesLastFirst(*this, [](MeshBase &b) { b.subdivide(); });
}
MeshLod &MeshLod::quadToTri(Flt cos) {
  return ForBasesLastFirst(*this, [&](MeshBase &b) { b.quadToTri(cos); });
}
MeshLod &MeshLod::triToQuad(Flt cos) {
  return ForBasesLastFirst(*this, [&](MeshBase &b) { b.triToQuad(cos); });
}
MeshLod &MeshLod::edgesToWalls(Bool whole_u) {
  return ForBasesLastFirst(*this, [&](MeshBase &b) { b.edgesToWalls(whole_u); });
}
MeshLod &MeshLod::edgesToTris(Bool set_ids) {
  return ForBasesLastFirst(*this, [&](MeshBase &b) { b.edgesToTris(set_ids); });
}
// Each base is recentred with only its own coordinates in view, so two parts that share a texture
// layout can be shifted by different amounts.
MeshLod &MeshLod::texRecenter(Byte uv_index) {
  return ForBasesLastFirst(*this, [&](MeshBase &b) { b.texRecenter(uv_index); });
}
MeshLod &MeshLod::texFixWrap(Byte uv_index) {
  return ForBasesLastFirst(*this, [&](MeshBase &b) { b.texFixWrap(uv_index); });
}

Mesh &Mesh::releaseBufferData() {
  return ForLodsLastFirst(*this, [](MeshLod &l) { l.releaseBufferData(); });
}
Mesh &Mesh::exclude(UInt flag) {
  return ForLodsLastFirst(*this, [&](MeshLod &l) { l.exclude(flag); });
}
// The mask is inverted once, here, and travels down through exclude. Handing the inverted mask to
// MeshLod::keep instead would invert it back and drop the arrays meant to stay.
Mesh &Mesh::keep(UInt flag_and) { return exclude(~flag_and); }
// Gives a base to every part on every level that had only buffers, so memory use can grow by more
// than the arrays named in flag.
Mesh &Mesh::include(UInt flag) {
  return ForLodsLastFirst(*this, [&](MeshLod &l) { l.include(flag); });
}
Mesh &Mesh::setMaterial(const MaterialPtr &m) {
  // Written as a plain loop because the callback of ForLodsLastFirst gets the level without its
  // index, and the parts need that index. With three levels the calls pass 2, 1 and 0.
  for (Int i = lodCount() - 1; i >= 0; i--) lod(i).setMaterial(m, i);
  return *this;
}
Mesh &Mesh::setNormals() {
  return ForLodsLastFirst(*this, [](MeshLod &l) { l.setNormals(); });
}
Mesh &Mesh::setFaceNormals() {
  return ForLodsLastFirst(*this, [](MeshLod &l) { l.setFaceNormals(); });
}
Mesh &Mesh::setTangents() {
  return ForLodsLastFirst(*this, [](MeshLod &l) { l.setTangents(); });
}
Mesh &Mesh::setBinormals() {
  return ForLodsLastFirst(*this, [](MeshLod &l) { l.setBinormals(); });
}
Mesh &Mesh::setEdgeNormals(Bool flag) {
  return ForLodsLastFirst(*this, [&](MeshLod &l) { l.setEdgeNormals(flag); });
}
Mesh &Mesh::setNormals2D(Bool flag) {
  return ForLodsLastFirst(*this, [&](MeshLod &l) { l.setNormals2D(flag); });
}
Mesh &Mesh::setDuplicates(UInt flag, Flt pos_eps, Flt nrm_cos) {
  return ForLodsLastFirst(*this, [&](MeshLod &l) { l.setDuplicates(flag, pos_eps, nrm_cos); });
}
Mesh &Mesh::setDuplicatesXY(UInt flag, Flt pos_eps, Flt nrm_cos) {
  return ForLodsLastFirst(*this, [&](MeshLod &l) { l.setDuplicatesXY(flag, pos_eps, nrm_cos); });
}
Mesh &Mesh::setAdjacencies(Bool faces, Bool edges) {
  return ForLodsLastFirst(*this, [&](MeshLod &l) { l.setAdjacencies(faces, edges); });
}
Mesh &Mesh::mirrorX() {
  ForLodsLastFirst(*this, [](MeshLod &l) { l.mirrorX(); });
  // Negating x turns the old maximum into the new minimum, so the two ends trade places: x from 1
  // to 3 becomes -3 to -1. The new box is complete before it is assigned, so both corners are read
  // from the old one.
  box = Box(Vec(-box.max.x, box.min.y, box.min.z), Vec(-box.min.x, box.max.y, box.max.z));
  lodCenter.x = -lodCenter.x;
  return *this;
}
Mesh &Mesh::mirrorY() {
  ForLodsLastFirst(*this, [](MeshLod &l) { l.mirrorY(); });
  box = Box(Vec(box.min.x, -box.max.y, box.min.z), Vec(box.max.x, -box.min.y, box.max.z));
  lodCenter.y = -lodCenter.y;
  return *this;
}
Mesh &Mesh::mirrorZ() {
  // The levels never touch the mesh's box or lodCenter, so each mirror must update both itself,
  // and exactly once. The levels' dist values need no change.
  ForLodsLastFirst(*this, [](MeshLod &l) { l.mirrorZ(); });
  box = Box(Vec(box.min.x, box.min.y, -box.max.z), Vec(box.max.x, box.max.y, -box.min.z));
  lodCenter.z = -lodCenter.z;
  return *this;
}
Mesh &Mesh::mirrorXSwapYZ() {
  ForLodsLastFirst(*this, [](MeshLod &l) { l.mirrorXSwapYZ(); });
  lodCenter.changeHandedness();
  box.min.changeHandedness();
  box.max.changeHandedness();
  // The swaps put the corners back in order, min below max, and must come after both corners are
  // converted. They fit a changeHandedness that reverses the direction of the x and z results but
  // not of y; change the two together.
  std::swap(box.min.x, box.max.x);
  std::swap(box.min.z, box.max.z);
  return *this;
}
// Unlike the mirrors, this leaves box and lodCenter as they are.
Mesh &Mesh::reverse() {
  return ForLodsLastFirst(*this, [](MeshLod &l) { l.reverse(); });
}
Mesh &Mesh::texMap(const Ball &ball, Byte uv_index) {
  return ForLodsLastFirst(*this, [&](MeshLod &l) { l.texMap(ball, uv_index); });
}
Mesh &Mesh::texMap(const Matrix &matrix, Byte uv_index) {
  return ForLodsLastFirst(*this, [&](MeshLod &l) { l.texMap(matrix, uv_index); });
}
Mesh &Mesh::texMap(const Plane &plane, Byte uv_index) {
  return ForLodsLastFirst(*this, [&](MeshLod &l) { l.texMap(plane, uv_index); });
}
Mesh &Mesh::texMap(const Tube &tube, Byte uv_index) {
  return ForLodsLastFirst(*this, [&](MeshLod &l) { l.texMap(tube, uv_index); });
}
Mesh &Mesh::texMap(Flt scale, Byte uv_index) {
  return ForLodsLastFirst(*this, [&](MeshLod &l) { l.texMap(scale, uv_index); });
}
Mesh &Mesh::weldVtx(UInt flag, Flt pos_eps, Flt nrm_cos, Bool remove_degenerate_faces) {
  return ForLodsLastFirst(*this, [&](MeshLod &l) { l.weldVtx(flag, pos_eps, nrm_cos, remove_degenerate_faces); });
}
Mesh &Mesh::weldVtxXY(UInt flag, Flt pos_eps, Flt nrm_cos, Bool remove_degenerate_faces) {
  return ForLodsLastFirst(*this, [&](MeshLod &l) { l.weldVtxXY(flag, pos_eps, nrm_cos, remove_degenerate_faces); });
}
Mesh &Mesh::removeUnusedVtxs(Bool edges_use_vtxs) {
  return ForLodsLastFirst(*this, [&](MeshLod &l) { l.removeUnusedVtxs(edges_use_vtxs); });
}
Mesh &Mesh::removeInnerEdges() {
  return ForLodsLastFirst(*this, [](MeshLod &l) { l.removeInnerEdges(); });
}
// Levels are thinned one by one with the same fraction. The box is not measured again, so it keeps
// its earlier extent even when outer faces go.
Mesh &Mesh::thinIsolatedFaces(Flt keep_fraction) {
  return ForLodsLastFirst(*this, [&](MeshLod &l) { l.thinIsolatedFaces(keep_fraction); });
}
Mesh &Mesh::removeDegenerateFaces() {
  return ForLodsLastFirst(*this, [](MeshLod &l) { l.removeDegenerateFaces(); });
}
Mesh &Mesh::mergeCoplanarFaces(Flt face_cos, Flt nrm_cos, Bool border_only, Flt max_length) {
  return ForLodsLastFirst(*this, [&](MeshLod &l) { l.mergeCoplanarFaces(face_cos, nrm_cos, border_only, max_length); });
}
Mesh &Mesh::quadToTri(Flt cos) {
  return ForLodsLastFirst(*this, [&](MeshLod &l) { l.quadToTri(cos); });
}
Mesh &Mesh::triToQuad(Flt cos) {
  return ForLodsLastFirst(*this, [&](MeshLod &l) { l.triToQuad(cos); });
}
Mesh &Mesh::edgesToWalls(Bool whole_u) {
  return ForLodsLastFirst(*this, [&](MeshLod &l) { l.edgesToWalls(whole_u); });
}
Mesh &Mesh::edgesToTris(Bool set_ids) {
  return ForLodsLastFirst(*this, [&](MeshLod &l) { l.edgesToTris(set_ids); });
}
Mesh &Mesh::texRecenter(Byte uv_index) {
  return ForLodsLastFirst(*this, [&](MeshLod &l) { l.texRecenter(uv_index); });
}
Mesh &Mesh::texFixWrap(Byte uv_index) {
  return ForLodsLastFirst(*this, [&](MeshLod &l) { l.texFixWrap(uv_index); });
}
// Adds up the levels only, in Long as they report it, and gives 0 for a mesh without levels.
Long Mesh::memUsage() const {
  Long sum = 0;
  for (Int i = 0; i < lodCount(); i++) sum += lod(i).memUsage();
  return sum;
}
}  // namespace XN
