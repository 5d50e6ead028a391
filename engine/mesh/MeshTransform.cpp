// MeshBase transforms in place: moves and scales, fitting into a box, matrices, mirrors, turning
// inside out and baking a skinned pose.
#include <algorithm>
#include <utility>

#include "geometry/Box.h"
#include "math/Matrix.h"
#include "math/VecArrays.h"
#include "mesh/MeshBase.h"

namespace XN {
namespace {
// The position arrays and the direction arrays of a record, with their counts.
struct VecArray {
  // Null when the record lacks the array, even though count is still filled in.
  Vec *data;
  Int count;
};
void PositionArrays(MeshBase &m, VecArray (&out)[2]) {
  out[0] = {m.position, m.vertexCount};
  out[1] = {m.position2, m.vertexCount};
}
// The order of the entries matters: reverse() switches off tangents, binormals and edge normals by
// their index here.
void DirectionArrays(MeshBase &m, VecArray (&out)[6]) {
  out[0] = {m.normal, m.vertexCount};
  out[1] = {m.tangent, m.vertexCount};
  out[2] = {m.binormal, m.vertexCount};
  out[3] = {m.edgeNormal, m.edgeCount};
  out[4] = {m.triNormal, m.triCount};
  out[5] = {m.quadNormal, m.quadCount};
}
template <Int N, typename F> void ForEach(const VecArray (&arrays)[N], F f) {
  for (const VecArray &a : arrays)
    if (a.data)
      for (Int i = 0; i < a.count; i++) f(a.data[i]);
}

// An axis thinner than the threshold gets scale 0 instead of a division by almost nothing; fit()
// then puts all of that axis at the target's minimum.
Flt FitAxis(Flt from_min, Flt from_max, Flt to_min, Flt to_max) {
  Flt size = from_max - from_min;
  return size >= 3.5e-5f ? (to_max - to_min) / size : 0;
}

void ReverseWindings(MeshBase &m) {
  ReverseOrder(m.edgeVertices, m.edgeCount);
  ReverseOrder(m.triVertices, m.triCount);
  ReverseOrder(m.quadVertices, m.quadCount);
}

// A mirror of every vector array (flip of the array and its count), then the windings reversed
// and explicit binormals where the frame was told by tangents alone.
template <typename F> MeshBase &Mirror(MeshBase &m, F flip) {
  VecArray pos[2], dir[6];
  PositionArrays(m, pos);
  DirectionArrays(m, dir);
  // Unlike ForEach, this passes absent arrays on as well, so a flip has to accept null data.
  for (const VecArray &a : pos) flip(a.data, a.count);
  for (const VecArray &a : dir) flip(a.data, a.count);
  // Mirroring turns the apparent order of corners around, so the windings are reversed to keep
  // each face on its former side.
  ReverseWindings(m);
  if (m.tangent && !m.binormal) m.setBinormals();
  return m;
}

template <typename M> void TransformRecord(MeshBase &mesh, const M &matrix) {
  VecArray pos[2], dir[6];
  PositionArrays(mesh, pos);
  DirectionArrays(mesh, dir);
  ForEach(pos, [&](Vec &v) { v *= matrix; });
  // Takes only the 3x3 part, since directions must not be moved. The scale is inverted so that
  // normals stay perpendicular to their surfaces when the axes scale differently: under a scale of
  // (2, 1, 1) a normal along (1, 1, 0) has to lean to (0.5, 1, 0).
  Matrix3 axes = matrix;
  axes.inverseScale();
  ForEach(dir, [&](Vec &v) {
    v *= axes;
    v.normalize();
  });
}
}  // namespace

// Each axis is fitted by itself, so proportions are not kept.
Vec BoxFitScale(const Box &from, const Box &to) {
  return Vec(FitAxis(from.min.x, from.max.x, to.min.x, to.max.x), FitAxis(from.min.y, from.max.y, to.min.y, to.max.y),
             FitAxis(from.min.z, from.max.z, to.min.z, to.max.z));
}

MeshBase &MeshBase::move(const Vec &move) { return scaleMove(Vec(1, 1, 1), move); }
MeshBase &MeshBase::scale(const Vec &scale) { return scaleMove(scale, Vec(0, 0, 0)); }

// Scales about the origin first and moves afterwards, so move is not scaled. Only the two position
// arrays change; transform() is the one that also turns directions.
MeshBase &MeshBase::scaleMove(const Vec &scale, const Vec &move) {
  VecArray pos[2];
  PositionArrays(*this, pos);
  ForEach(pos, [&](Vec &v) { v = v * scale + move; });
  return *this;
}

MeshBase &MeshBase::fit(const Box &box) {
  Box b;
  getBox(b);
  Vec s = BoxFitScale(b, box);
  // Cancels where the scale sends the old minimum. Fitting 2..4 into 0..10 gives s = 5 and a move
  // of 0 - 5 * 2 = -10, so 2 lands on 0 and 4 on 10.
  return scaleMove(s, box.min - s * b.min);
}

MeshBase &MeshBase::transform(const Matrix3 &matrix) {
  TransformRecord(*this, matrix);
  return *this;
}
MeshBase &MeshBase::transform(const Matrix &matrix) {
  TransformRecord(*this, matrix);
  return *this;
}

MeshBase &MeshBase::mirrorX() { return Mirror(*this, [](Vec *v, Int num) { NegateX(v, num); }); }
MeshBase &MeshBase::mirrorY() { return Mirror(*this, [](Vec *v, Int num) { NegateY(v, num); }); }
MeshBase &MeshBase::mirrorZ() { return Mirror(*this, NegateZ); }
MeshBase &MeshBase::mirrorXSwapYZ() { return Mirror(*this, ChangeHandedness); }

MeshBase &MeshBase::reverse() {
  VecArray dir[6];
  DirectionArrays(*this, dir);
  dir[1].data = dir[2].data = nullptr;  // tangents and binormals stay
  // Entry 3 holds the edge normals; they keep their direction when the record has edge flags.
  if (edgeFlag) dir[3].data = nullptr;
  ForEach(dir, [](Vec &v) { v = -v; });
  ReverseWindings(*this);
  if (tangent && !binormal) setBinormals();
  return *this;
}

// Turns one face and its own normal; vertex normals stay, as other faces may share them. An index
// past the end changes nothing, and neither does -1, whose low 31 bits exceed any possible quad
// index.
MeshBase &MeshBase::reverse(Int face) {
  if (face < 0) {  // bit 31: a quad
    Int q = face & 0x7FFFFFFF;
    if (q < quadCount && quadVertices) {
      VecI4 &v = quadVertices[q];
      v = VecI4(v.w, v.z, v.y, v.x);
      if (quadNormal) quadNormal[q] = -quadNormal[q];
    }
  } else if (face < triCount && triVertices) {
    // Exchanging two corners is enough to reverse a triangle, and the middle one keeps its place.
    std::swap(triVertices[face].x, triVertices[face].z);
    if (triNormal) triNormal[face] = -triNormal[face];
  }
  return *this;
}

MeshBase &MeshBase::animate(const Memp<Matrix> &matrices) {
  Int n = matrices.elms();
  if (n <= 0 || !bones || !weights) return *this;
  // A bone index beyond the given matrices falls back to the first one, which the check above
  // guarantees to exist.
  auto matrix_of = [&](Byte b) -> const Matrix & { return *matrices[b < n ? b : 0]; };
  for (Int i = 0; i < vertexCount; i++) {
    const VecB4 &b = bones[i], &w = weights[i];
    Flt wt[4];
    // 0.003921569 is 1/255. Bytes 128, 64 and 0 give about 0.502, 0.251 and 0, leaving 0.247 for
    // the fourth bone.
    wt[0] = w.x * 0.003921569f;
    wt[1] = w.y * 0.003921569f;
    wt[2] = w.z * 0.003921569f;
    wt[3] = 1 - (wt[0] + wt[1] + wt[2]);  // the fourth byte is not read: the weights sum to 1
    const Matrix *m[4] = {&matrix_of(b.x), &matrix_of(b.y), &matrix_of(b.z), &matrix_of(b.w)};
    for (Vec *p : {position, position2})
      if (p) {
        Vec sum(0, 0, 0);
        for (Int k = 0; k < 4; k++) {
          // Every bone starts from the unposed vector, so p[i] is overwritten only once all four
          // results are summed.
          Vec v = p[i];
          v *= *m[k];
          sum += v * wt[k];
        }
        p[i] = sum;
      }
    for (Vec *d : {normal, tangent, binormal})
      if (d) {
        Vec sum(0, 0, 0);
        for (Int k = 0; k < 4; k++) {
          Vec v = d[i];
          v *= static_cast<const Matrix3 &>(*m[k]);
          sum += v * wt[k];
        }
        // A weighted mean of differently turned directions comes out shorter than its parts, so
        // the length is restored.
        sum.normalize();
        d[i] = sum;
      }
  }
  return *this;
}
}  // namespace XN
