#pragma once
// Arithmetic of segments: every operation applies to both end points. Transforms by a frame of
// the segment's precision (in place or as a copy), uniform scaling, translation by a vector, and
// for the float segments component-wise scaling. Divisions multiply by reciprocals: one for a
// scalar, one per component for a vector (a zero divisor gives infinities, as the division
// would). Pure functions; any thread.
#include <concepts>
#include <utility>

#include "math/Edge.h"
#include "math/VecOps.h"

namespace XN {
template <typename E> concept EdgeType = std::same_as<E, Edge2> || std::same_as<E, Edge> || std::same_as<E, EdgeD2> || std::same_as<E, EdgeD>;
template <EdgeType E> using EdgePoint = std::remove_cvref_t<decltype(std::declval<E &>().p[0])>;
template <typename E> concept FloatEdgeType = EdgeType<E> && std::same_as<VecComp<EdgePoint<E>>, Flt>;

// Both ends times m (Matrix3 or Matrix for float segments, MatrixD3 or MatrixD for double ones;
// the 2-D segments use the x and y parts of the axes and of the position).
template <EdgeType E, typename M>
  requires FrameFor<M, EdgePoint<E>>
E &operator*=(E &e, const M &m) {
  e.p[0] *= m;
  e.p[1] *= m;
  return e;
}
template <EdgeType E, typename M>
  requires FrameFor<M, EdgePoint<E>>
E operator*(E e, const M &m) {
  return e *= m;
}

template <EdgeType E> E operator*(const E &e, VecComp<EdgePoint<E>> scale) { return E{{e.p[0] * scale, e.p[1] * scale}}; }
template <EdgeType E> E operator/(const E &e, VecComp<EdgePoint<E>> scale) { return e * (1 / scale); }
template <EdgeType E> E operator+(const E &e, const EdgePoint<E> &move) { return E{{e.p[0] + move, e.p[1] + move}}; }
template <EdgeType E> E operator-(const E &e, const EdgePoint<E> &move) { return E{{e.p[0] - move, e.p[1] - move}}; }

template <FloatEdgeType E> E operator*(const E &e, const EdgePoint<E> &scale) { return E{{e.p[0] * scale, e.p[1] * scale}}; }
template <FloatEdgeType E> E operator/(const E &e, const EdgePoint<E> &scale) {
  EdgePoint<E> inverse = scale;
  VecTraits<EdgePoint<E>>::each([](Flt &c) { c = 1 / c; }, inverse);
  return e * inverse;
}
}  // namespace XN
