#pragma once
// Helpers that move a value a little each frame: towards on (1) or off (0), by a direction and
// back to 0 when idle, towards a target without overshooting it, or exponentially; and a soft
// limit of an offset. Each changes only the value passed to it.
#include "base/Types.h"
#include "math/Vec.h"
#include "math/Vec2.h"

namespace XN {
// value += up when on, else value -= down; then clamped to [0, 1]. The forms with instant set
// value to exactly 1 (on) or 0 (off) when instant is true and otherwise step.
void StepBool(Flt &value, Bool on, Flt step);
void StepBool(Flt &value, Bool on, Flt up, Flt down);
void StepBool(Flt &value, Bool on, Bool instant, Flt step);
void StepBool(Flt &value, Bool on, Bool instant, Flt up, Flt down);

// A dir other than 0 moves value by dir*change (2 moves two steps), clamped to [-1, 1]; dir 0
// moves it back towards 0 by back and stops at exactly 0 rather than passing it.
void StepDir(Flt &value, Int dir, Flt step);
void StepDir(Flt &value, Int dir, Flt change, Flt back);

// value moves towards target by up when rising and by down when falling, landing on target
// rather than passing it; equal (or NaN) values do not move. The vector forms step each
// component separately by the same step.
void StepTo(Flt &value, Flt target, Flt step);
void StepTo(Flt &value, Flt target, Flt up, Flt down);
void StepTo(Vec2 &value, const Vec2 &target, Flt step);
void StepTo(Vec &value, const Vec &target, Flt step);

// value = (value - target)*Pow(base, time) + target: base is the share of the distance left
// after one unit of time (0 lands on target at once).
void ApproachExp(Flt &value, Flt target, Flt base, Flt time);
void ApproachExp(Vec2 &value, const Vec2 &target, Flt base, Flt time);
void ApproachExp(Vec &value, const Vec &target, Flt base, Flt time);

// offset compressed smoothly into length max: a result of length max*sin(l/max) along offset,
// l being offset's length, so small offsets pass almost unchanged and max*pi/2 reaches max. An
// offset longer than that is first shortened to max*pi/2 in place. A zero offset gives zero;
// a max of 0 or less (or NaN) allows no offset: offset and result become zero.
Flt SoftLimit(Flt &offset, Flt max);
Vec2 SoftLimit(Vec2 &offset, Flt max);
Vec SoftLimit(Vec &offset, Flt max);
}  // namespace XN
