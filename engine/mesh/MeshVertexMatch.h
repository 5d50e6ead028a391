#pragma once
// Whether one vertex of a mesh may stand for another: the test the duplicate map and the weld
// share. Positions must agree within pos_eps per coordinate (x and y only when flat); of the
// components named in flag that the mesh has (position and duplicate map never), normals,
// tangents and binormals need a dot product of at least nrm_cos, second positions, texture
// coordinates and sizes agree within 3.5e-5, colours, materials, bones, weights and vertex
// flags exactly; with material_overlap and materials present, the two 32-bit material words
// also share a set bit. Reads the mesh only; indices must be below its vertexCount.
#include <cmath>
#include <cstring>

#include "mesh/MeshBase.h"

namespace XN {
struct VertexMatch {
  const MeshBase &m;
  UInt flag;  // the compared components the mesh has
  Flt pos_eps, nrm_cos;
  Bool flat, overlap;

  VertexMatch(const MeshBase &mesh, UInt compare, Flt pos_eps, Flt nrm_cos, Bool flat = false, Bool material_overlap = false);

  // The component tests, for callers that compare values held outside a mesh as a search here
  // would: normals, tangents and binormals; second positions, texture coordinates and sizes.
  static Bool DirectionsMatch(const Vec &a, const Vec &b, Flt nrm_cos) { return Dot(a, b) >= nrm_cos; }
  static Bool ValuesNear(Flt a, Flt b) { return std::fabs(a - b) <= ValueEps; }

  Bool operator()(Int a, Int b) const { return positionsMatch(a, b) && valuesMatch(a, b); }
  Bool positionsMatch(Int a, Int b) const;
  // Every compared component but the position: the whole test for two vertices known to stand
  // at one finite position. Inline: the duplicate searches call it in their inner loops.
  Bool valuesMatch(Int a, Int b) const {
    if (!directions(normal_, a, b) || !directions(tangent_, a, b) || !directions(binormal_, a, b)) return false;
    if (position2_ && !(ValuesNear(position2_[a].x, position2_[b].x) && ValuesNear(position2_[a].y, position2_[b].y) && ValuesNear(position2_[a].z, position2_[b].z)))
      return false;
    for (const Vec2 *u : uv_)
      if (u && !(ValuesNear(u[a].x, u[b].x) && ValuesNear(u[a].y, u[b].y))) return false;
    if (size_ && !ValuesNear(size_[a], size_[b])) return false;
    if (!same(weights_, a, b) || !same(bones_, a, b) || !same(material_, a, b) || !same(color_, a, b) || !same(vertex_flag_, a, b)) return false;
    return !overlap || (word(m.material[a]) & word(m.material[b])) != 0;
  }

 private:
  static constexpr Flt ValueEps = 3.5e-5f;  // second positions, texture coordinates and sizes

  template <typename T> static Bool same(const T *array, Int a, Int b) { return !array || std::memcmp(&array[a], &array[b], sizeof(T)) == 0; }
  Bool directions(const Vec *array, Int a, Int b) const { return !array || DirectionsMatch(array[a], array[b], nrm_cos); }
  static UInt word(const VecB4 &v) { return UInt(v.x) | UInt(v.y) << 8 | UInt(v.z) << 16 | UInt(v.w) << 24; }

  // The arrays compared (null when not compared), chosen once for every call.
  const Vec *normal_, *tangent_, *binormal_, *position2_;
  const Vec2 *uv_[3];
  const Flt *size_;
  const VecB4 *weights_, *bones_, *material_;
  const Color *color_;
  const Byte *vertex_flag_;
};
}  // namespace XN
