#pragma once
// A partition for QuickSortWith that makes exactly HoarePartition's exchanges without a branch
// on each comparison: SortTypedBlocks gives the same order as SortTyped, equal elements
// included, and is faster where the comparisons' outcomes are unpredictable (keys in no order).
// For orders whose comparePivot is cheap and has no side effects: the scans compare up to a
// block past the point where Hoare's would stop.
#include <algorithm>

#include "memory/SortCore.h"

namespace XN {
// Positions collected per block by each scan.
constexpr Int SortBlockSize = 64;

// Hoare's loop exchanges the k-th position from the left whose element is not before the pivot
// with the k-th from the right whose element is not after it, as long as the first lies left of
// the second; where they meet on one element that element stays, and where they do not the
// scans stop short of the last pair exchanged. Here each scan collects such positions a block
// at a time, adding each comparison's result to the count instead of branching on it, and the
// pairs are exchanged in turn. A scan reads only positions between the last pair exchanged,
// which no exchange has touched, so it sees the elements as Hoare's scans see them.
template <typename Elms> SortSplit BlockPartition(Elms &e, Int first, Int last) {
  Int left[SortBlockSize], right[SortBlockSize];
  Int left_at = 0, left_count = 0, right_at = 0, right_count = 0;
  Int next_left = first, next_right = last;          // the next positions each scan reads
  Int done_left = first - 1, done_right = last + 1;  // the last pair exchanged (none yet)
  for (;;) {
    while (left_at == left_count && next_left < done_right) {
      left_at = left_count = 0;
      for (Int end = std::min(next_left + SortBlockSize, done_right); next_left < end; next_left++) {
        left[left_count] = next_left;
        left_count += e.comparePivot(next_left) >= 0;
      }
    }
    while (right_at == right_count && next_right > done_left) {
      right_at = right_count = 0;
      for (Int end = std::max(next_right - SortBlockSize, done_left); next_right > end; next_right--) {
        right[right_count] = next_right;
        right_count += e.comparePivot(next_right) <= 0;
      }
    }
    // A scan that found nothing before the last pair would stop at that pair's element.
    Int l = left_at < left_count ? left[left_at] : done_right;
    Int r = right_at < right_count ? right[right_at] : done_left;
    if (l >= r) {
      if (l == r) return {r - 1, l + 1};
      return {std::max(r, done_left), std::min(l, done_right)};
    }
    e.exchange(l, r);
    done_left = l;
    done_right = r;
    left_at++;
    right_at++;
  }
}

// SortTyped's order (elements of type T in a plain array, three-way compare) by BlockPartition.
template <typename T, typename Compare> void SortTypedBlocks(T *data, Int elms, Compare compare) {
  TypedElms<T, Compare> e(data, compare);
  QuickSortWith(e, elms, ElmInsertionLimit, [](TypedElms<T, Compare> &elms_, Int first, Int last) { return BlockPartition(elms_, first, last); });
}
}  // namespace XN
