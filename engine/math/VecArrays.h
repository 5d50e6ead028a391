#pragma once
// In-place operations over arrays of vectors (passed as a pointer to the first element and a
// count) and the bounds of arrays. Mirroring a mesh negates one axis of its positions and
// reverses the winding of its edge, triangle and quad indices with these. The in-place helpers
// do nothing for a null pointer or a count of 0 or less.
#include <concepts>

#include "base/Types.h"
#include "math/Matrix.h"
#include "math/ScalarMath.h"
#include "math/Vec.h"
#include "math/Vec2.h"
#include "math/Vec4.h"

namespace XN {
template <typename V> concept PlanarOrSpatialReal = std::same_as<V, Vec2> || std::same_as<V, Vec> || std::same_as<V, VecD2> || std::same_as<V, VecD>;
template <typename V> concept PlanarOrSpatialFlt = std::same_as<V, Vec2> || std::same_as<V, Vec>;

// f on each of the num elements from v.
template <typename T, typename F> void EachElement(T *v, Int num, F f) {
  if (v)
    for (Int i = 0; i < num; i++) f(v[i]);
}

// Each vector normalised (zero vectors stay).
template <PlanarOrSpatialReal V> void Normalize(V *v, Int num) {
  EachElement(v, num, [](V &e) { e.normalize(); });
}
// The same for float vectors, each one exactly as Vec::normalize makes it, four at a time.
void Normalize(Vec *v, Int num);
// Into out (num vectors) the x, y and z of num rows normalised as Normalize does; w is not read.
// With change_handedness each is stored turned as ChangeHandedness turns it. Nothing for a null
// pointer.
void NormalizeXYZ(Vec *out, const Vec4 *in, Int num, Bool change_handedness = false);
// Every component's sign flipped.
template <PlanarOrSpatialReal V> void Negate(V *v, Int num) {
  EachElement(v, num, [](V &e) { e.negate(); });
}
inline void NegateX(Vec2 *v, Int num) {
  EachElement(v, num, [](Vec2 &e) { e.x = -e.x; });
}
// The same for spatial vectors, four at a time.
void NegateX(Vec *v, Int num);
template <PlanarOrSpatialFlt V> void NegateY(V *v, Int num) {
  EachElement(v, num, [](V &e) { e.y = -e.y; });
}
void NegateZ(Vec *v, Int num);
// Reversed winding: an edge's x and y swapped, a triangle's x and z, a quad's x with w and y
// with z.
void ReverseOrder(VecI2 *v, Int num);
void ReverseOrder(VecI *v, Int num);
void ReverseOrder(VecI4 *v, Int num);
// (x, y, z) becomes (-x, z, -y).
void ChangeHandedness(Vec *v, Int num);
// Each vector times the frame (the 2-D forms use the 2-D part of the matrix).
template <PlanarOrSpatialFlt V> void Transform(V *v, const Matrix3 &m, Int num) {
  EachElement(v, num, [&m](V &e) { e *= m; });
}
template <PlanarOrSpatialFlt V> void Transform(V *v, const Matrix &m, Int num) {
  EachElement(v, num, [&m](V &e) { e *= m; });
}

template <typename V> concept BoundedVector = PlanarOrSpatialReal<V> || std::same_as<V, Vec4> || std::same_as<V, VecD4>;

// Component-wise bounds: min and max start as the first point; for each following point each
// component above max's becomes max's, else one below min's becomes min's. False (min and max
// untouched) for a null pointer or num below 1.
template <BoundedVector V> Bool MinMax(const V *point, Int num, V &min, V &max) {
  if (!point || num < 1) return false;
  min = max = point[0];
  // min never exceeds max, so a component above max's cannot be below min's: the two tests are
  // independent.
  for (Int i = 1; i < num; i++) {
    max = VecTraits<V>::map([](auto hi, auto p) { return p > hi ? p : hi; }, max, point[i]);
    min = VecTraits<V>::map([](auto lo, auto p) { return p < lo ? p : lo; }, min, point[i]);
  }
  return true;
}

// The bounds of num values (num is not negative; 0 leaves min and max untouched): both start
// as the first value; each following one below min becomes min, else one above max becomes max.
template <RealScalar T> void MinMax(const T *value, Int num, T &min, T &max) {
  if (!value || num < 1) return;
  min = max = value[0];
  for (Int i = 1; i < num; i++) {
    if (value[i] < min)
      min = value[i];
    else if (value[i] > max)
      max = value[i];
  }
}
// The indexes of the smallest and the largest of num values; equal values keep the earlier
// index. num 0 leaves both untouched.
template <RealScalar T> void MinMaxI(const T *value, Int num, Int &min_index, Int &max_index) {
  if (!value || num < 1) return;
  min_index = max_index = 0;
  for (Int i = 1; i < num; i++) {
    if (value[i] < value[min_index])
      min_index = i;
    else if (value[i] > value[max_index])
      max_index = i;
  }
}
}  // namespace XN
