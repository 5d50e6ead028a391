// File: compact forms of orientations. A rotation is stored as its three angles (Matrix3::angles)
// in steps of a turn, each rounded half away from zero and kept to its low bits, which wraps it
// into one turn; x, y and z are packed from bit 0 up into a little-endian value of 2, 3 or 4
// bytes. Reading turns about z, then x, then y, which rebuilds the rotation up to the step size.
// Scale and skew of the matrix are not stored.
#include "file/File.h"
#include "math/Matrix.h"
#include "math/Rounding.h"
#include "math/ScalarMath.h"

namespace XN {
namespace {
// For a turn of 2^bits steps, the steps per radian and the angle of one step: the Flt values of
// 2^bits / (2 pi) and (2 pi) / 2^bits, which the stored data was made with.
constexpr Flt StepsPerRadian(Int bits) { return Flt(Dbl(1u << bits) / PID2); }
constexpr Flt StepAngle(Int bits) { return Flt(PID2 / Dbl(1u << bits)); }
static_assert(StepsPerRadian(5) == 5.092958f && StepsPerRadian(6) == 10.185916f && StepsPerRadian(8) == 40.743664f &&
              StepsPerRadian(10) == 162.97466f && StepsPerRadian(11) == 325.9493f);
static_assert(StepAngle(5) == 0.19634955f && StepAngle(6) == 0.09817477f && StepAngle(8) == 0.024543693f &&
              StepAngle(10) == 0.0061359233f && StepAngle(11) == 0.0030679617f);

// The bits of x, y and z and the bytes they fill.
struct OrientLayout {
  Int bits[3];
  Int bytes;
};
constexpr OrientLayout Orient2Layout{{5, 6, 5}, 2}, Orient3Layout{{8, 8, 8}, 3}, Orient4Layout{{11, 11, 10}, 4};

// The angle in steps. The caller keeps the low bits, so a negative count wraps to the same place
// on the turn. A matrix holding a NaN gives NaN angles; they are stored as step 0.
UInt AngleSteps(Flt angle, Int bits) {
  Flt steps = angle * StepsPerRadian(bits);
  return IsNaN(steps) ? 0 : UInt(RoundInt(steps));
}

void PutOrient(File &f, const Matrix3 &orient, const OrientLayout &layout) {
  Vec a = orient.angles();
  const Flt angles[3] = {a.x, a.y, a.z};
  UInt packed = 0;
  for (Int i = 0, shift = 0; i < 3; shift += layout.bits[i++])
    packed |= (AngleSteps(angles[i], layout.bits[i]) & ((1u << layout.bits[i]) - 1)) << shift;
  Byte bytes[4] = {Byte(packed), Byte(packed >> 8), Byte(packed >> 16), Byte(packed >> 24)};
  f.put(bytes, layout.bytes);
}

void GetOrient(File &f, Matrix3 &orient, const OrientLayout &layout) {
  Byte bytes[4] = {};
  f.get(bytes, layout.bytes);
  UInt packed = bytes[0] | UInt(bytes[1]) << 8 | UInt(bytes[2]) << 16 | UInt(bytes[3]) << 24;
  Flt angles[3];
  for (Int i = 0, shift = 0; i < 3; shift += layout.bits[i++])
    angles[i] = Flt(packed >> shift & ((1u << layout.bits[i]) - 1)) * StepAngle(layout.bits[i]);
  orient.setRotateZ(angles[2]).rotateXY(angles[0], angles[1]);
}
}  // namespace

File &File::putOrient2(const Matrix3 &orient) {
  PutOrient(*this, orient, Orient2Layout);
  return *this;
}
File &File::putOrient3(const Matrix3 &orient) {
  PutOrient(*this, orient, Orient3Layout);
  return *this;
}
File &File::putOrient4(const Matrix3 &orient) {
  PutOrient(*this, orient, Orient4Layout);
  return *this;
}
File &File::getOrient2(Matrix3 &orient) {
  GetOrient(*this, orient, Orient2Layout);
  return *this;
}
File &File::getOrient3(Matrix3 &orient) {
  GetOrient(*this, orient, Orient3Layout);
  return *this;
}
File &File::getOrient4(Matrix3 &orient) {
  GetOrient(*this, orient, Orient4Layout);
  return *this;
}
}  // namespace XN
