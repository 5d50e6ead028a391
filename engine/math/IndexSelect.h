#pragma once
// The index (0 for the first argument) of the largest or the smallest of two to four values.
// Among equal extremes the earliest argument wins (MaxI(5, 5) is 0, MinI(3, 1, 1) is 1). The
// comparisons form a short tournament; MinI is MaxI with every comparison reversed.
#include <concepts>

#include "base/Types.h"

namespace XN {
template <typename T> concept IndexSelectable = std::same_as<T, Int> || std::same_as<T, Flt> || std::same_as<T, Dbl>;

// The tournament, over "x beats y" (better) and "x is at least as good as y" (atLeast).
template <typename Order> struct IndexTournament {
  template <typename T> static Int pick(T a, T b) { return Order::better(b, a) ? 1 : 0; }
  template <typename T> static Int pick(T a, T b, T c) {
    if (Order::atLeast(a, c)) return Order::better(b, a) ? 1 : 0;
    return Order::atLeast(b, c) ? 1 : 2;
  }
  template <typename T> static Int pick(T a, T b, T c, T d) {
    if (Order::atLeast(a, d)) {
      if (Order::atLeast(a, c)) return Order::better(b, a) ? 1 : 0;
      return Order::better(c, b) ? 2 : 1;
    }
    if (Order::atLeast(b, d)) return Order::better(c, b) ? 2 : 1;
    return Order::better(d, c) ? 3 : 2;
  }
};
struct LargestFirst {
  template <typename T> static Bool better(T x, T y) { return x > y; }
  template <typename T> static Bool atLeast(T x, T y) { return x >= y; }
};
struct SmallestFirst {
  template <typename T> static Bool better(T x, T y) { return x < y; }
  template <typename T> static Bool atLeast(T x, T y) { return x <= y; }
};

template <IndexSelectable T> Int MaxI(T a, T b) { return IndexTournament<LargestFirst>::pick(a, b); }
template <IndexSelectable T> Int MaxI(T a, T b, T c) { return IndexTournament<LargestFirst>::pick(a, b, c); }
template <IndexSelectable T> Int MaxI(T a, T b, T c, T d) { return IndexTournament<LargestFirst>::pick(a, b, c, d); }
template <IndexSelectable T> Int MinI(T a, T b) { return IndexTournament<SmallestFirst>::pick(a, b); }
template <IndexSelectable T> Int MinI(T a, T b, T c) { return IndexTournament<SmallestFirst>::pick(a, b, c); }
template <IndexSelectable T> Int MinI(T a, T b, T c, T d) { return IndexTournament<SmallestFirst>::pick(a, b, c, d); }
}  // namespace XN
