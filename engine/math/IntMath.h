#pragma once
// Integer roots and logarithms, without floating point.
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
}  // namespace XN
