/*
 * Steps, eases and limits values in place. The shorter overloads forward to those with separate
 * steps, and the vector forms of StepTo run the scalar one per component. SoftLimit returns the
 * compressed offset and also shortens the caller's own when it is too long; its scalar and vector
 * forms share SoftLength.
 */
#include "math/ValueStepping.h"

#include <cmath>

#include "math/Constants.h"
#include "math/ScalarMath.h"

namespace XN {
namespace {
// A NaN v fails both tests and comes back as it is.
Flt Clamp(Flt v, Flt lo, Flt hi) { return v >= hi ? hi : v <= lo ? lo : v; }
}  // namespace

void StepBool(Flt &value, Bool on, Flt step) { StepBool(value, on, step, step); }
void StepBool(Flt &value, Bool on, Flt up, Flt down) { value = Clamp(on ? value + up : value - down, 0, 1); }
void StepBool(Flt &value, Bool on, Bool instant, Flt step) { StepBool(value, on, instant, step, step); }
void StepBool(Flt &value, Bool on, Bool instant, Flt up, Flt down) {
  if (instant)
    value = on ? 1.0f : 0.0f;
  else
    StepBool(value, on, up, down);
}

void StepDir(Flt &value, Int dir, Flt step) { StepDir(value, dir, step, step); }
void StepDir(Flt &value, Int dir, Flt change, Flt back) {
  if (dir) {
    value = Clamp(value + Flt(dir) * change, -1, 1);
    return;
  }
  Flt sign = value > 0 ? 1.0f : value < 0 ? -1.0f : 0.0f;
  if (!sign) return;
  value -= sign * back;
  // From 0.05 with back 0.1 the value becomes -0.05; its product with the old sign is negative, so
  // it ends at 0 instead of swinging about it.
  if (!(value * sign > 0)) value = 0;  // reached or passed 0
}

void StepTo(Flt &value, Flt target, Flt step) { StepTo(value, target, step, step); }
void StepTo(Flt &value, Flt target, Flt up, Flt down) {
  if (value > target) {
    value -= down;
    if (value < target) value = target;
  } else if (value < target) {
    value += up;
    if (value > target) value = target;
  }
}
void StepTo(Vec2 &value, const Vec2 &target, Flt step) {
  StepTo(value.x, target.x, step);
  StepTo(value.y, target.y, step);
}
void StepTo(Vec &value, const Vec &target, Flt step) {
  StepTo(value.x, target.x, step);
  StepTo(value.y, target.y, step);
  StepTo(value.z, target.z, step);
}

namespace {
// Powers of one base multiply, so two short frames leave the same distance as one long one, up to
// rounding. From 10 towards 2 with base 0.5 and time 2: 8 * 0.25 + 2 = 4.
template <typename T> void Approach(T &value, const T &target, Flt base, Flt time) { value = (value - target) * Pow(base, time) + target; }
}  // namespace

void ApproachExp(Flt &value, Flt target, Flt base, Flt time) { Approach(value, target, base, time); }
void ApproachExp(Vec2 &value, const Vec2 &target, Flt base, Flt time) { Approach(value, target, base, time); }
void ApproachExp(Vec &value, const Vec &target, Flt base, Flt time) { Approach(value, target, base, time); }

namespace {
constexpr Flt TwoByPi = 0.63661977f;

// The limited length of an offset of length l (above 0); shortens l to max*pi/2 when it is
// beyond it and reports that through cut.
Flt SoftLength(Flt &l, Flt max, Bool &cut) {
  // For max 2 and l 4, 4 * 0.6366 is above 2, so l becomes about 3.14 and the result 2. Without
  // the cut the sine would fall again past its peak.
  cut = l * TwoByPi > max;
  if (cut) l = max * PI_2;
  return max * Sin(l / max);
}

template <typename V> V SoftLimitVector(V &offset, Flt max) {
  if (!(max > 0)) return offset = V();  // value-initialised: the zero vector
  V dir = offset;
  Flt l = dir.normalize();
  if (l == 0) return dir;
  Bool cut;
  Flt length = SoftLength(l, max, cut);
  // Written only when cut, so an offset within the limit picks up no rounding from being rebuilt.
  if (cut) offset = dir * l;
  return dir * length;
}
}  // namespace

Flt SoftLimit(Flt &offset, Flt max) {
  if (!(max > 0)) return offset = 0;
  Flt l = std::fabs(offset);
  if (l == 0) return offset;
  Bool cut;
  Flt length = SoftLength(l, max, cut);
  if (cut) offset = offset < 0 ? -l : l;
  return offset < 0 ? -length : length;
}

Vec2 SoftLimit(Vec2 &offset, Flt max) { return SoftLimitVector(offset, max); }
Vec SoftLimit(Vec &offset, Flt max) { return SoftLimitVector(offset, max); }
}  // namespace XN
