#pragma once
// Whether one vertex of a mesh may stand for another: the test the duplicate map and the weld
// share. Positions must agree within pos_eps per coordinate (x and y only when flat); of the
// components named in flag that the mesh has (position and duplicate map never), normals,
// tangents and binormals need a dot product of at least nrm_cos, second positions, texture
// coordinates and sizes agree within 3.5e-5, colours, materials, bones, weights and vertex
// flags exactly; with material_overlap and materials present, the two 32-bit material words
// also share a set bit. Reads the mesh only; indices must be below its vertexCount.
#include "mesh/MeshBase.h"

namespace XN {
struct VertexMatch {
  const MeshBase &m;
  UInt flag;  // the compared components the mesh has
  Flt pos_eps, nrm_cos;
  Bool flat, overlap;

  VertexMatch(const MeshBase &mesh, UInt compare, Flt pos_eps, Flt nrm_cos, Bool flat = false, Bool material_overlap = false);

  Bool operator()(Int a, Int b) const { return positionsMatch(a, b) && valuesMatch(a, b); }
  Bool positionsMatch(Int a, Int b) const;
  // Every compared component but the position: the whole test for two vertices known to stand
  // at one finite position.
  Bool valuesMatch(Int a, Int b) const;

 private:
  // The arrays compared (null when not compared), chosen once for every call.
  const Vec *normal_, *tangent_, *binormal_, *position2_;
  const Vec2 *uv_[3];
  const Flt *size_;
  const VecB4 *weights_, *bones_, *material_;
  const Color *color_;
  const Byte *vertex_flag_;
};
}  // namespace XN
