#pragma once
// The quicksort behind every Sort of memory/Sort.h, as a template over an element order, so
// callers with a fixed element type can sort with an inlined comparison (SortTyped). The order
// offers compare(i, j) and comparePivot(i), three-way results of the elements at positions i and
// j or of element i and the pivot; setPivot(i), which takes element i as the pivot;
// exchange(i, j).
#include <utility>

#include "memory/Memt.h"

namespace XN {
// Ranges up to this many elements (last - first) are finished by insertion: for elements
// compared through calls; plain numbers use a limit of their own.
constexpr Int ElmInsertionLimit = 16;

struct SortRange {
  Int first, last;  // inclusive
};

template <typename Elms> void InsertionSort(Elms &e, Int first, Int last) {
  for (Int k = first + 1; k <= last; k++)
    for (Int j = k; j > first && e.compare(j - 1, j) > 0; j--) e.exchange(j - 1, j);
}

// Quicksort with an explicit stack of ranges: the median of the first, middle and last elements
// is the pivot, and ranges up to the insertion limit (last - first) are finished by insertion.
// Of the two parts of a partition the larger is pushed first, so the smaller is taken next and
// the stack never holds more than about log2(elms) ranges.
template <typename Elms> void QuickSort(Elms &e, Int elms, Int insertion_limit) {
  if (elms < 2) return;
  if (elms - 1 <= insertion_limit) {  // one short range: insertion alone, without the stack
    InsertionSort(e, 0, elms - 1);
    return;
  }
  Memt<SortRange, 8192 * Int(sizeof(SortRange))> stack;
  stack.New() = {0, elms - 1};
  while (stack.elms()) {
    SortRange r = stack.last();
    stack.removeLast();
    if (r.last - r.first <= insertion_limit) {
      InsertionSort(e, r.first, r.last);
      continue;
    }
    Int mid = Int((UInt(r.first) + UInt(r.last)) / 2);
    if (e.compare(r.first, r.last) > 0) e.exchange(r.first, r.last);
    if (e.compare(r.first, mid) > 0) e.exchange(r.first, mid);
    if (e.compare(mid, r.last) > 0) e.exchange(mid, r.last);
    e.setPivot(mid);
    Int i = r.first, j = r.last;
    while (i <= j) {
      while (e.comparePivot(i) < 0) i++;
      while (e.comparePivot(j) > 0) j--;
      if (i <= j) e.exchange(i++, j--);
    }
    SortRange low{r.first, j}, high{i, r.last};
    Bool has_low = r.first < j, has_high = i < r.last;
    if (has_low && has_high && j - r.first < r.last - i) std::swap(low, high);
    if (has_low) stack.New() = low;
    if (has_high) stack.New() = high;
  }
}

// Elements of type T in a plain array, compared by compare(const T &a, const T &b) (three-way,
// as ElmCompare): the same order as Sort(data, elms, sizeof(T), compare) gives, without calls
// through function pointers.
template <typename T, typename Compare> class TypedElms {
 public:
  TypedElms(T *data, Compare compare) : data_(data), compare_(compare) {}
  Int compare(Int i, Int j) const { return compare_(data_[i], data_[j]); }
  Int comparePivot(Int i) const { return compare_(data_[i], pivot_); }
  void setPivot(Int i) { pivot_ = data_[i]; }
  void exchange(Int i, Int j) { std::swap(data_[i], data_[j]); }

 private:
  T *data_;
  Compare compare_;
  T pivot_{};
};

template <typename T, typename Compare> void SortTyped(T *data, Int elms, Compare compare) {
  TypedElms<T, Compare> e(data, compare);
  QuickSort(e, elms, ElmInsertionLimit);
}
}  // namespace XN
