#pragma once
// One in-place sort and one binary search for every array and container of the engine. The
// sort is a non-recursive quicksort (median of three, explicit stack of ranges) that finishes
// short ranges with insertion sort; it is not stable. The containers' sort and binarySearch
// members call these with their storage.
#include "base/Types.h"

namespace XN {
class _Memb;
class _Memx;
class _Meml;

// A three-way element compare: negative when a sorts before b, 0 when equal, positive after.
// Made from an untyped function over element addresses, or from a typed function over element
// references (Int Compare(C Str &a, C Str &b)); a search compare takes the element first and
// the searched value second, so its two types may differ.
class ElmCompare {
 public:
  ElmCompare(Int (*compare)(CPtr a, CPtr b)) : fn_(reinterpret_cast<Fn>(compare)), call_(callRaw) {}
  template <typename A, typename B>
  ElmCompare(Int (*compare)(const A &a, const B &b)) : fn_(reinterpret_cast<Fn>(compare)), call_(callTyped<A, B>) {}

  Int operator()(CPtr a, CPtr b) const { return call_(fn_, a, b); }

 private:
  using Fn = void (*)();
  static Int callRaw(Fn fn, CPtr a, CPtr b) { return reinterpret_cast<Int (*)(CPtr, CPtr)>(fn)(a, b); }
  template <typename A, typename B> static Int callTyped(Fn fn, CPtr a, CPtr b) {
    return reinterpret_cast<Int (*)(const A &, const B &)>(fn)(*static_cast<const A *>(a), *static_cast<const B *>(b));
  }

  Fn fn_;
  Int (*call_)(Fn fn, CPtr a, CPtr b);
};

// Sorting; fewer than 2 elements do nothing and call no compare.
void Sort(Ptr data, Int elms, Int elm_size, ElmCompare compare);  // exchanges element bytes
void Sort(_Memb &memb, ElmCompare compare);                       // exchanges element bytes
void Sort(_Memx &memx, ElmCompare compare);  // reorders the valid order; elements stay in place
void Sort(_Meml &meml, ElmCompare compare);  // relinks the nodes; elements stay in place
void Sort(Int *values, Int elms);            // ascending
void Sort(Flt *values, Int elms);            // ascending by <
void Sort(Dbl *values, Int elms);            // ascending by <

// Binary search over sorted elements: true with index at an element that compares equal (any
// one of several), else false with index at the position that keeps the order on insertion
// (0 for no elements, elms past all of them).
Bool BinarySearch(CPtr data, Int elms, Int elm_size, CPtr value, Int &index, ElmCompare compare);
Bool BinarySearch(const _Memb &memb, CPtr value, Int &index, ElmCompare compare);
Bool BinarySearch(const _Memx &memx, CPtr value, Int &index, ElmCompare compare);
Bool BinarySearch(const _Meml &meml, CPtr value, Int &index, ElmCompare compare);

// The element of a sorted array that compares equal to value, or null.
template <typename T> T *BinaryFind(const T *data, Int elms, const T &value, ElmCompare compare) {
  Int index;
  return BinarySearch(data, elms, Int(sizeof(T)), &value, index, compare) ? const_cast<T *>(data) + index : nullptr;
}
}  // namespace XN
