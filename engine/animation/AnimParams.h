#pragma once
// The sampling parameters of one animation at one time: its loop and linear flags, its length
// and the time, wrapped into [0, length) when the clip loops. A clip of length 3.5e-5 or less
// (or a length that is not a number) is sampled as not looping, so no time is divided by zero.
#include "base/Types.h"

namespace XN {
struct Animation;

constexpr Flt AnimShortest = 3.5e-5f;  // the longest clip length that is too short to loop

struct AnimParams {
  Bool loop, linear;
  Flt length, time;

  AnimParams(const Animation &anim, Flt time);
  // The values as given (the time not wrapped; a time past the length of a looping clip lies
  // across the seam).
  AnimParams(Bool loop, Bool linear, Flt length, Flt time) : loop(loop), linear(linear), length(length), time(time) {}
};
}  // namespace XN
