#pragma once
// Arithmetic of triangles: scaling every corner by a scalar (a division multiplies by one
// reciprocal) and moving every corner by a vector, as a copy or in place. The normal of a 3-D
// triangle is copied unchanged, also for negative scales. Pure functions; any thread.
#include <concepts>
#include <utility>

#include "geometry/Tri.h"
#include "math/VecOps.h"

namespace XN {
template <typename T> concept TriType = std::same_as<T, Tri2> || std::same_as<T, Tri> || std::same_as<T, TriD2> || std::same_as<T, TriD>;
template <TriType T> using TriPoint = std::remove_cvref_t<decltype(std::declval<T &>().p[0])>;
template <TriType T> using TriScalar = VecComp<TriPoint<T>>;

template <TriType T> T &operator*=(T &t, TriScalar<T> scale) {
  for (auto &p : t.p) p *= scale;
  return t;
}
template <TriType T> T &operator/=(T &t, TriScalar<T> scale) { return t *= 1 / scale; }
template <TriType T> T &operator+=(T &t, const TriPoint<T> &move) {
  for (auto &p : t.p) p += move;
  return t;
}
template <TriType T> T &operator-=(T &t, const TriPoint<T> &move) {
  for (auto &p : t.p) p -= move;
  return t;
}
template <TriType T> T operator*(T t, TriScalar<T> scale) { return t *= scale; }
template <TriType T> T operator/(T t, TriScalar<T> scale) { return t /= scale; }
template <TriType T> T operator+(T t, const TriPoint<T> &move) { return t += move; }
template <TriType T> T operator-(T t, const TriPoint<T> &move) { return t -= move; }
}  // namespace XN
