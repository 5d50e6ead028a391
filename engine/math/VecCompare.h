#pragma once
// Three-way ordering and tolerant equality of vectors, colours and halves.
#include "base/Types.h"
#include "math/Constants.h"
#include "math/HalfConvert.h"
#include "math/VecOps.h"

namespace XN {
// -1, 0 or 1 by the first component, in field order, where a is less or greater than b; a
// component that is neither (equal, or a NaN on either side) passes the decision on. Integers
// compare signed, bytes unsigned, halves as the floats F32From16 gives. This is the order lists
// of typed values are sorted by.
template <typename T> Int CompareComponent(const T &a, const T &b) {
  if constexpr (std::same_as<T, Half>)
    return CompareComponent(F32From16(a), F32From16(b));
  else
    return a < b ? -1 : a > b ? 1 : 0;
}
inline Int Compare(const Half &a, const Half &b) { return CompareComponent(a, b); }
template <Vector V> Int Compare(const V &a, const V &b) {
  return VecTraits<V>::first([](const auto &p, const auto &q) { return CompareComponent(p, q); }, a, b);
}

// True when every component differs by at most eps (inclusive); a NaN difference is never
// within it. The default tolerance is EPS for float values and EPSD for double ones.
inline Bool Equal(Flt a, Flt b, Flt eps = EPS) { return std::fabs(a - b) <= eps; }
inline Bool Equal(Dbl a, Dbl b, Dbl eps = EPSD) { return std::fabs(a - b) <= eps; }
template <RealVector V> Bool Equal(const V &a, const V &b, VecComp<V> eps = std::same_as<VecComp<V>, Flt> ? EPS : EPSD) {
  return VecTraits<V>::all([eps](auto p, auto q) { return Equal(p, q, eps); }, a, b);
}
}  // namespace XN
