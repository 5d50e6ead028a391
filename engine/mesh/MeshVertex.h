#pragma once
// MeshVertex: every per-vertex component of a MeshBase in one value, so geometry can be cut,
// split, simplified and welded one whole vertex at a time: read from and written to a record by
// index, blended between two or three vertices, averaged and transformed. A plain value; any
// thread.
#include "math/Color.h"
#include "math/Vec.h"
#include "math/Vec2.h"
#include "math/Vec4.h"

namespace XN {
struct MeshBase;
struct Matrix;
struct Matrix3;

struct MeshVertex {
  Vec position{0, 0, 0};
  Vec normal{0, 0, 0};
  Vec tangent{0, 0, 0};
  Vec binormal{0, 0, 0};
  Vec position2{0, 0, 0};
  Vec2 uv0{0, 0}, uv1{0, 0}, uv2{0, 0};
  Color color{255, 255, 255, 255};
  VecB4 material{0, 0, 0, 0};
  VecB4 bones{0, 0, 0, 0};
  VecB4 weights{0, 0, 0, 0};
  Flt size = 0;

  MeshVertex &reset() { return *this = MeshVertex(); }  // all zero, colour white
  // Reset, then vertex i's components from every array mesh has; out of range stays reset.
  MeshVertex &from(const MeshBase &mesh, Int i);
  // Every component into the arrays mesh has at vertex i (and i into its duplicate map);
  // vertex flags are not touched; out of range writes nothing.
  const MeshVertex &to(MeshBase &mesh, Int i) const;

  // The blend of a and b at t (0 gives a): positions, texture coordinates and size linear;
  // normal, tangent and binormal linear then normalised (a zero sum stays zero); colour and
  // material per channel rounded and clamped; bone influences of both packed by
  // PackBoneWeights with weights scaled by 1 - t and t.
  MeshVertex &lerp(const MeshVertex &a, const MeshVertex &b, Flt t);
  // The mean: as lerp at 1/2, except colour and material (a + b + 1) >> 1 per channel and bone
  // weights packed unscaled; directions are the normalised sum.
  MeshVertex &avg(const MeshVertex &a, const MeshVertex &b);
  // The blend of three with weights w.x, w.y, w.z (not renormalised), as lerp: directions
  // normalised, colour and material a*w.x + b*w.y + c*w.z rounded and clamped per channel, the
  // twelve bone influences packed with weights scaled by their vertex's weight.
  MeshVertex &barycentric(const MeshVertex &a, const MeshVertex &b, const MeshVertex &c, const Vec &w);
  // Positions through matrix (orientation and translation), directions through orient; nothing
  // is normalised again.
  MeshVertex &transform(const Matrix &matrix, const Matrix3 &orient);
};
}  // namespace XN
