#pragma once
// The vector types that texts can be built from (assigned, appended, concatenated): the float,
// double, integer and byte vectors of two, three and four components. Their text is the
// components' number texts in the order x, y, z, w, joined by ", ".
#include <concepts>

namespace XN {
struct Vec2;
struct Vec;
struct Vec4;
struct VecB;
struct VecB4;
struct VecD2;
struct VecD;
struct VecD4;
struct VecI2;
struct VecI;
struct VecI4;

template <typename T, typename... U> concept OneOf = (std::same_as<T, U> || ...);

template <typename V> concept TextVector = OneOf<V, Vec2, Vec, Vec4, VecB, VecB4, VecD2, VecD, VecD4, VecI2, VecI, VecI4>;
template <typename V> concept TextVector4 = OneOf<V, Vec4, VecB4, VecD4, VecI4>;

// f(component) for each component of v in the order x, y, z, w; first tells the first one.
template <TextVector V, typename F> void EachComponent(const V &v, F &&f) {
  f(v.x, true);
  f(v.y, false);
  if constexpr (requires { v.z; }) f(v.z, false);
  if constexpr (requires { v.w; }) f(v.w, false);
}
}  // namespace XN
