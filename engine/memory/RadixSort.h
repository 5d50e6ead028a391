#pragma once
// A stable sort by 64-bit unsigned keys (least significant digit first, a byte per pass), for
// arrays whose order comes from numbers: RadixKey maps a number to a key that sorts as the
// number does. The caller owns both arrays; nothing is allocated.
#include <bit>
#include <utility>

#include "base/Types.h"

namespace XN {
// Keys in the order of the numbers: key(a) < key(b) exactly when a < b, and numbers that compare
// equal give equal keys (-0 and +0; a denormal and zero where the thread's mode takes denormal
// inputs for zero, as its comparisons then do). A NaN gets a key of its own, past the infinity
// of its sign.
inline ULong RadixKey(Dbl x) {
  ULong bits = std::bit_cast<ULong>(x + 0.0);  // -0 + 0 is +0
  return bits ^ (ULong(Long(bits) >> 63) | (ULong(1) << 63));  // negatives reversed below the positives
}
inline UInt RadixKey(Flt x) {
  UInt bits = std::bit_cast<UInt>(x + 0.0f);
  return bits ^ (UInt(Int(bits) >> 31) | (UInt(1) << 31));
}

// Sorts the count elements of items by key(element) (a ULong), smallest first, elements of equal
// keys keeping their order. spare holds count elements of working space; the sorted elements
// end in items or in spare, whichever is returned (items when count < 2), the other array left
// holding the elements in some order. A byte of the key that is the same in every element takes
// no pass (keys made from single numbers held as doubles skip three). key is called once per
// element, then twice per element and pass: best a field of the element.
template <typename T, typename Key> T *RadixSort(T *items, T *spare, Int count, Key key) {
  if (count < 2) return items;
  ULong any = 0, all = ~ULong(0);
  for (Int i = 0; i < count; i++) {
    ULong k = key(items[i]);
    any |= k;
    all &= k;
  }
  const ULong varying = any ^ all;  // the bits that differ between two keys
  for (Int shift = 0; shift < 64; shift += 8) {
    if (!((varying >> shift) & 0xFF)) continue;
    Int start[256] = {};  // the count of each byte value, then where its run starts
    for (Int i = 0; i < count; i++) start[(key(items[i]) >> shift) & 0xFF]++;
    for (Int b = 0, sum = 0; b < 256; b++) {
      Int n = start[b];
      start[b] = sum;
      sum += n;
    }
    for (Int i = 0; i < count; i++) spare[start[(key(items[i]) >> shift) & 0xFF]++] = items[i];
    std::swap(items, spare);
  }
  return items;
}
}  // namespace XN
