/*
 * Averages integer vectors component by component through two scalar helpers, one giving floats
 * and one giving rounded integers.
 */
#include "math/VecAverage.h"

namespace XN {
namespace {
Flt HalfSum(Int a, Int b) { return (Flt(a) + Flt(b)) * 0.5f; }
Int RoundedHalfSum(Int a, Int b) {
  Long s = Long(a) + b;
  // Integer division truncates toward zero, so a step outward first rounds halves away from it: 3
  // becomes 4 and gives 2, while 4 becomes 5 and still gives 2.
  s += s >= 0 ? 1 : -1;
  return Int(s / 2);
}
}  // namespace

Vec2 AvgF(const VecI2 &a, const VecI2 &b) { return Vec2(HalfSum(a.x, b.x), HalfSum(a.y, b.y)); }
Vec AvgF(const VecI &a, const VecI &b) { return Vec(HalfSum(a.x, b.x), HalfSum(a.y, b.y), HalfSum(a.z, b.z)); }
Vec4 AvgF(const VecI4 &a, const VecI4 &b) {
  return Vec4(HalfSum(a.x, b.x), HalfSum(a.y, b.y), HalfSum(a.z, b.z), HalfSum(a.w, b.w));
}

VecI2 AvgI(const VecI2 &a, const VecI2 &b) { return VecTraits<VecI2>::map(RoundedHalfSum, a, b); }
VecI AvgI(const VecI &a, const VecI &b) { return VecTraits<VecI>::map(RoundedHalfSum, a, b); }
VecI4 AvgI(const VecI4 &a, const VecI4 &b) { return VecTraits<VecI4>::map(RoundedHalfSum, a, b); }
}  // namespace XN
