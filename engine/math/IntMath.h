#pragma once
// Integer roots, logarithms, powers of two, cyclic wrapping and shifts by signed counts, without
// floating point. Plain functions of their arguments; any thread.
#include "base/Types.h"

namespace XN {
// The square root rounded to the nearest integer (2 gives 1, 3 gives 2, 4294967295 gives
// 65536); 0 for x <= 0. A 64-bit value whose rounded root is 2^32 (from 2^64 - 2^32 up) gives
// 4294967295, the largest UInt.
Int SqrtI(Int x);
UInt SqrtI(UInt x);
UInt SqrtI(Long x);
UInt SqrtI(ULong x);

// The square root by at most steps Newton iterations from 2^(BitHi(x)/2), stopping early when
// an iteration changes nothing; x below 2 is returned as it is.
UInt SqrtNewton(UInt x, Int steps);

// ceil(log2(x)): the bits an index below x needs (5 gives 3); 0 and 1 give 0.
Int CeilLog2(UInt x);

// True for powers of two, and for 0 (x and x - 1 share no bit).
constexpr Bool IsPow2(UInt x) { return !(x & (x - 1)); }
// The largest power of two not above x; 0 for 0.
UInt FloorPow2(UInt x);
// The nearer of the powers of two around x: p = FloorPow2(x), kept when x <= p + p/2 (so one
// and a half times a power goes down) or when p is 2^31, else 2p; 0 for 0.
UInt NearestPow2(UInt x);

// value wrapped cyclically into min..max (WrapInt(-1, 0, 9) is 9, WrapInt(10, 0, 9) is 0),
// computed in 64 bits so that no range overflows; min when max is min - 1.
Int WrapInt(Int value, Int min, Int max);

// Logical shifts by a signed count: ShiftLeft shifts left by a count from 0 to 31 and right by
// the magnitude of one from -1 to -31; any other count gives 0. ShiftRight is the mirror.
constexpr UInt ShiftLeft(UInt value, Int count) {
  return count >= 0 ? (count < 32 ? value << count : 0) : (count > -32 ? value >> -count : 0);
}
constexpr UInt ShiftRight(UInt value, Int count) {
  return count >= 0 ? (count < 32 ? value >> count : 0) : (count > -32 ? value << -count : 0);
}
}  // namespace XN
