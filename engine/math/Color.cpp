#include "math/Color.h"

namespace XN {
namespace {
Byte UnitToByte(Flt v) {
  Flt unit = v >= 1 ? 1.0f : v <= 0 ? 0.0f : v;  // a NaN fails both tests and stays NaN
  Flt scaled = unit * 255;
  // Half away from zero; after saturation only a NaN fails the test, and it becomes 0.
  return scaled >= 0 ? Byte(scaled + 0.5f) : 0;
}
}  // namespace

Color::Color(const Vec4 &v) : r(UnitToByte(v.x)), g(UnitToByte(v.y)), b(UnitToByte(v.z)), a(UnitToByte(v.w)) {}
Color::Color(const Vec &v) : r(UnitToByte(v.x)), g(UnitToByte(v.y)), b(UnitToByte(v.z)), a(255) {}
}  // namespace XN
