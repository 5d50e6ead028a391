// File: compact forms of floats. Every value is rounded half away from zero into a fixed
// number of bits; out-of-range values (and not-a-number) are clamped before rounding so no
// conversion leaves the integer range. The constants are the single-precision values the
// stored data was made with: changing one changes saved files.
#include <cmath>

#include "file/File.h"
#include "math/Rounding.h"
#include "math/Vec.h"

namespace XN {
// x rounded half away from zero and clamped to [low, high]; not-a-number gives low.
static Int RoundClamped(Flt x, Int low, Int high) {
  if (!(x > Flt(low))) return low;
  if (x >= Flt(high)) return high;
  Int r = RoundInt(x);
  return r > high ? high : r;
}

// The angle as steps of a turn: steps_per_radian = steps / (2 pi); reduced to one turn first.
static UInt AngleSteps(Flt angle, Flt steps_per_radian, Int steps) {
  Flt turns = angle * 0.15915494f;  // 1 / (2 pi)
  Flt fraction = turns - std::floor(turns);
  return UInt(RoundClamped(fraction * 6.2831855f * steps_per_radian, 0, steps)) & UInt(steps - 1);
}

// Three little-endian bytes of a 24-bit value and back.
static void Put24(File &f, UInt v) {
  Byte bytes[3] = {Byte(v), Byte(v >> 8), Byte(v >> 16)};
  f.put(bytes, 3);
}
static UInt Get24(File &f) {
  Byte bytes[3];
  f.get(bytes, 3);
  return bytes[0] | UInt(bytes[1]) << 8 | UInt(bytes[2]) << 16;
}

// A stored Byte or UShort times the value of one step.
template <typename T> static Flt GetSteps(File &f, Flt step) {
  T v;
  f.get(v);
  return Flt(v) * step;
}

File &File::putAngle8(const Flt &angle) {
  put(Byte(AngleSteps(angle, 40.743664f, 256)));
  return *this;
}
File &File::putAngle16(const Flt &angle) {
  put(UShort(AngleSteps(angle, 10430.378f, 65536)));
  return *this;
}
File &File::getAngle8(Flt &angle) {
  angle = GetSteps<Byte>(*this, 0.024543693f);  // 2 pi / 256
  return *this;
}
File &File::getAngle16(Flt &angle) {
  angle = GetSteps<UShort>(*this, 0.0000958738f);  // 2 pi / 65536
  return *this;
}

// x and y in x_bits and y_bits (centred on the middle value), then the sign of z in the top bit.
static UInt PackDir(const Vec &dir, Int x_bits, Int y_bits) {
  Int x_half = 1 << (x_bits - 1), y_half = 1 << (y_bits - 1);
  UInt x = UInt(RoundClamped(dir.x * Flt(x_half - 1) + Flt(x_half), 0, 2 * x_half - 1));
  UInt y = UInt(RoundClamped(dir.y * Flt(y_half - 1) + Flt(y_half), 0, 2 * y_half - 1));
  return x | y << x_bits | UInt(dir.z < 0) << (x_bits + y_bits);
}
static Vec UnpackDir(UInt v, Int x_bits, Int y_bits, Flt x_step, Flt y_step) {
  Int x_half = 1 << (x_bits - 1), y_half = 1 << (y_bits - 1);
  Vec dir;
  dir.x = Flt(Int(v & ((1u << x_bits) - 1)) - x_half) * x_step;
  dir.y = Flt(Int(v >> x_bits & ((1u << y_bits) - 1)) - y_half) * y_step;
  dir.z = SqrtS(1 - dir.x * dir.x - dir.y * dir.y);
  if (v >> (x_bits + y_bits) & 1) dir.z = -dir.z;
  dir.normalize();
  return dir;
}

File &File::putDir2(const Vec &dir) {
  put(UShort(PackDir(dir, 8, 7)));
  return *this;
}
File &File::putDir3(const Vec &dir) {
  Put24(*this, PackDir(dir, 12, 11));
  return *this;
}
File &File::getDir2(Vec &dir) {
  UShort v;
  get(v);
  dir = UnpackDir(v, 8, 7, 0.007874016f, 0.015873017f);  // 1 / 127, 1 / 63
  return *this;
}
File &File::getDir3(Vec &dir) {
  dir = UnpackDir(Get24(*this), 12, 11, 0.0004885198f, 0.0009775171f);  // 1 / 2047, 1 / 1023
  return *this;
}

File &File::putUnit8(const Flt &value) {
  put(Byte(RoundClamped(value * 255, 0, 255)));
  return *this;
}
File &File::putUnit16(const Flt &value) {
  put(UShort(RoundClamped(value * 65535, 0, 65535)));
  return *this;
}
File &File::getUnit8(Flt &value) {
  value = GetSteps<Byte>(*this, 0.003921569f);  // 1 / 255
  return *this;
}
File &File::getUnit16(Flt &value) {
  value = GetSteps<UShort>(*this, 0.000015259022f);  // 1 / 65535
  return *this;
}

constexpr Int Flt24Zero = 0x800000;  // the stored value of 0

File &File::putFlt24(const Flt &value) {
  Put24(*this, UInt(RoundClamped(value * 100, -Flt24Zero, Flt24Zero - 1) + Flt24Zero));
  return *this;
}
File &File::getFlt24(Flt &value) {
  value = Flt(Int(Get24(*this)) - Flt24Zero) * 0.01f;
  return *this;
}
}  // namespace XN
