// The level and mesh forms of the part geometry edits: every part of a level (the last first),
// every level of a mesh (the last first), with the levels' distances and the mesh's box and
// level-of-detail centre following the transforms.
#include "math/Matrix.h"
#include "mesh/MeshEach.h"

namespace XN {
// dist holds a square, so the factor is squared too: a level chosen from distance 10 has dist 100,
// and a scale of 3 makes it 900, which is distance 30. The sign of scale has no effect.
MeshLod &MeshLod::scaleDist(Flt scale) {
  dist *= scale * scale;
  return *this;
}

// A shift changes no size, so dist is left alone.
MeshLod &MeshLod::move(const Vec &move) {
  return ForPartsLastFirst(*this, [&](MeshPart &p) { p.move(move); });
}
// One number has to stand for three axes, and the largest stretch is taken: a scale of (1, -2,
// 0.5) counts as 2 and multiplies dist by 4.
MeshLod &MeshLod::scale(const Vec &scale) {
  ForPartsLastFirst(*this, [&](MeshPart &p) { p.scale(scale); });
  return scaleDist(MeshScaleFactor(scale));
}
MeshLod &MeshLod::scaleMove(const Vec &scale, const Vec &move) {
  ForPartsLastFirst(*this, [&](MeshPart &p) { p.scaleMove(scale, move); });
  return scaleDist(MeshScaleFactor(scale));
}
MeshLod &MeshLod::texMove(const Vec2 &move, Byte uv_index) {
  return ForPartsLastFirst(*this, [&](MeshPart &p) { p.texMove(move, uv_index); });
}
MeshLod &MeshLod::texScale(const Vec2 &scale, Byte uv_index) {
  return ForPartsLastFirst(*this, [&](MeshPart &p) { p.texScale(scale, uv_index); });
}
MeshLod &MeshLod::texRotate(Flt angle, Byte uv_index) {
  return ForPartsLastFirst(*this, [&](MeshPart &p) { p.texRotate(angle, uv_index); });
}
MeshLod &MeshLod::transform(const Matrix3 &matrix) {
  ForPartsLastFirst(*this, [&](MeshPart &p) { p.transform(matrix); });
  return scaleDist(matrix.maxScale());
}
MeshLod &MeshLod::transform(const Matrix &matrix) {
  ForPartsLastFirst(*this, [&](MeshPart &p) { p.transform(matrix); });
  return scaleDist(matrix.maxScale());
}
// The early return also guards the read of matrices[0] below. Only that first matrix affects dist;
// scaling in the others changes vertices but not the distance.
MeshLod &MeshLod::animate(const Memp<Matrix> &matrices) {
  if (matrices.elms() <= 0) return *this;
  ForPartsLastFirst(*this, [&](MeshPart &p) { p.animate(matrices); });
  return scaleDist(matrices[0]->maxScale());
}
MeshLod &MeshLod::boneRemap(const Memp<Byte> &remap) {
  return ForPartsLastFirst(*this, [&](MeshPart &p) { p.boneRemap(remap); });
}

Mesh &Mesh::move(const Vec &move) {
  ForLodsLastFirst(*this, [&](MeshLod &l) { l.move(move); });
  box.min += move, box.max += move, lodCenter += move;
  return *this;
}
Mesh &Mesh::scale(const Vec &scale) {
  ForLodsLastFirst(*this, [&](MeshLod &l) { l.scale(scale); });
  box.min *= scale, box.max *= scale, lodCenter *= scale;
  return *this;
}
// The offset is added after scaling and is not scaled itself: with scale 2 and move 3, a box
// corner at 1 goes to 5. The box and lodCenter follow by the same formula, without a pass over the
// vertices.
Mesh &Mesh::scaleMove(const Vec &scale, const Vec &move) {
  ForLodsLastFirst(*this, [&](MeshLod &l) { l.scaleMove(scale, move); });
  box.min = box.min * scale + move, box.max = box.max * scale + move, lodCenter = lodCenter * scale + move;
  return *this;
}
Mesh &Mesh::texMove(const Vec2 &move, Byte uv_index) {
  return ForLodsLastFirst(*this, [&](MeshLod &l) { l.texMove(move, uv_index); });
}
Mesh &Mesh::texScale(const Vec2 &scale, Byte uv_index) {
  return ForLodsLastFirst(*this, [&](MeshLod &l) { l.texScale(scale, uv_index); });
}
Mesh &Mesh::texRotate(Flt angle, Byte uv_index) {
  return ForLodsLastFirst(*this, [&](MeshLod &l) { l.texRotate(angle, uv_index); });
}
Mesh &Mesh::transform(const Matrix3 &matrix) {
  ForLodsLastFirst(*this, [&](MeshLod &l) { l.transform(matrix); });
  box *= matrix;
  lodCenter *= matrix;
  return *this;
}
Mesh &Mesh::transform(const Matrix &matrix) {
  ForLodsLastFirst(*this, [&](MeshLod &l) { l.transform(matrix); });
  box *= matrix;
  lodCenter *= matrix;
  return *this;
}
Mesh &Mesh::animate(const Memp<Matrix> &matrices) {
  if (matrices.elms() <= 0) return *this;
  ForLodsLastFirst(*this, [&](MeshLod &l) { l.animate(matrices); });
  // Bones can move vertices in different ways, so no single matrix could carry the old box along.
  // It is set anew, which has to wait until every level is animated.
  setBox();
  return *this;
}
Mesh &Mesh::fit(const Box &target) {
  Vec s = BoxFitScale(box, target);
  // The offset puts the scaled minimum on the target's: a box from 1 to 3 fitted to 10 to 14 with
  // scale 2 needs 10 - 1 * 2 = 8, giving 10 and 14. It is computed before scaleMove changes box.
  return scaleMove(s, target.min - box.min * s);
}
}  // namespace XN
