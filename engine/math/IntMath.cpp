#include "math/IntMath.h"

#include "memory/Memory.h"

namespace XN {
namespace {
// Bit-pair square root: builds the root two bits of x at a time, leaving the remainder in x,
// then rounds up when the remainder exceeds the root (x > r*r + r means x >= (r + 1/2)^2).
ULong SqrtRound(ULong x) {
  ULong result = 0, bit = 1ull << 62;
  while (bit > x) bit >>= 2;
  while (bit) {
    if (x >= result + bit) {
      x -= result + bit;
      result += bit * 2;
    }
    bit >>= 2;
    result >>= 1;
  }
  return x > result ? result + 1 : result;
}
}  // namespace

UInt SqrtI(ULong x) {
  ULong root = SqrtRound(x);
  return root > 0xFFFFFFFFu ? 0xFFFFFFFFu : UInt(root);
}
UInt SqrtI(UInt x) { return UInt(SqrtRound(x)); }
UInt SqrtI(Long x) { return x <= 0 ? 0 : SqrtI(ULong(x)); }
Int SqrtI(Int x) { return x <= 0 ? 0 : Int(SqrtRound(ULong(x))); }

UInt SqrtNewton(UInt x, Int steps) {
  if (x < 2) return x;
  UInt r = 1u << (BitHi(x) / 2);
  for (; steps > 0; steps--) {
    UInt next = (r + x / r + 1) / 2;
    if (next == r) break;
    r = next;
  }
  return r;
}

Int CeilLog2(UInt x) { return BitHi(x) + (IsPow2(x) ? 0 : 1); }

UInt FloorPow2(UInt x) { return x ? 1u << BitHi(x) : 0; }

UInt NearestPow2(UInt x) {
  UInt p = FloorPow2(x);
  return p == 0x80000000u || p + p / 2 >= x ? p : p * 2;
}

Int WrapInt(Int value, Int min, Int max) {
  Long n = Long(max) - min + 1;
  if (!n) return min;
  Long r = (Long(value) - min) % n;  // the sign of the dividend
  return Int(r < 0 ? max + r + 1 : min + r);
}
}  // namespace XN
