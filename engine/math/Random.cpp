#include "math/Random.h"

#include "math/ScalarMath.h"
#include "math/VecGeometry.h"

namespace XN {
void Random::fix() {
  if (!state[0] && !state[1]) state[0] = 1;
}

// xorshift128+ with the shift triple 23, 17, 26.
ULong Random::next64() {
  ULong x = state[0], y = state[1];
  state[0] = y;
  x ^= x << 23;
  state[1] = x ^ y ^ (x >> 17) ^ (y >> 26);
  return state[1] + y;
}

Flt Random::flt() {
  // 2^-32 + 2^-64 (bits 0x3DF0000000100000), the double nearest 1/4294967295: one exact
  // conversion, one double product, one rounding to Flt.
  constexpr Dbl scale = 0x1.0000000100000p-32;
  return Flt(Dbl(next()) * scale);
}

namespace {
// The index of a curve value among count slots, kept inside 0..count-1 whatever the curve gave.
UInt CurveSlot(UInt count, Flt curve_value) {
  Flt slots = Flt(count), v = curve_value * slots;
  if (!(v > 0)) return 0;
  return v < slots ? UInt(v) : count - 1;
}
}  // namespace

UInt Random::below(UInt n, CurveFunc curve) { return n ? CurveSlot(n, flt(curve)) : 0; }
UInt Random::below(UInt n, CurveUserFunc curve, Ptr user) { return n ? CurveSlot(n, flt(curve, user)) : 0; }
Int Random::range(Int min, Int max, CurveFunc curve) { return Int(UInt(min) + below(UInt(max) - UInt(min) + 1, curve)); }
Int Random::range(Int min, Int max, CurveUserFunc curve, Ptr user) {
  return Int(UInt(min) + below(UInt(max) - UInt(min) + 1, curve, user));
}

Flt PowCurve(Flt x, Flt power) { return power >= 1 ? Pow(x, power) : 1 - Pow(1 - x, 1 / power); }

Flt Random::fltPow(Flt power) { return PowCurve(flt(), power); }
UInt Random::belowPow(UInt n, Flt power) { return n ? CurveSlot(n, fltPow(power)) : 0; }
Int Random::rangePow(Int min, Int max, Flt power) { return Int(UInt(min) + belowPow(UInt(max) - UInt(min) + 1, power)); }

// Each component is its own statement, so the order of the draws is fixed.
Vec2 Random::vec2() {
  Flt x = flt();
  Flt y = flt();
  return Vec2(x, y);
}
Vec2 Random::vec2(Flt max) {
  Flt y = flt(max);
  Flt x = flt(max);
  return Vec2(x, y);
}
Vec2 Random::vec2(Flt min, Flt max) {
  Flt y = range(min, max);
  Flt x = range(min, max);
  return Vec2(x, y);
}
Vec Random::vec() {
  Flt x = flt();
  Flt y = flt();
  Flt z = flt();
  return Vec(x, y, z);
}
Vec Random::vec(Flt max) {
  Flt z = flt(max);
  Flt y = flt(max);
  Flt x = flt(max);
  return Vec(x, y, z);
}
Vec Random::vec(Flt min, Flt max) {
  Flt z = range(min, max);
  Flt y = range(min, max);
  Flt x = range(min, max);
  return Vec(x, y, z);
}

namespace {
// The unit dir turned by the polar angle a toward the azimuth b about it.
Vec DirAround(const Vec &dir, Flt a, Flt b) {
  Vec p = PerpN(dir), q = Cross(dir, p);
  Flt sin_a, cos_a, sin_b, cos_b;
  SinCos(sin_a, cos_a, a);
  SinCos(sin_b, cos_b, b);
  return (q * cos_b + p * sin_b) * sin_a + dir * cos_a;
}
}  // namespace

Vec Random::dir(const Vec &dir, Flt angle) {
  Flt a = flt() * angle;
  Flt b = flt() * PI2;
  return DirAround(dir, a, b);
}
Vec Random::dir(const Vec &dir, Flt min_angle, Flt max_angle) {
  Flt a = min_angle + flt() * (max_angle - min_angle);
  Flt b = flt() * PI2;
  return DirAround(dir, a, b);
}
}  // namespace XN
