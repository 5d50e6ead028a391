/*
 * Sampling parameters taken from a clip; floor wraps negative times upwards, so -0.5 in length 2
 * gives 1.5.
 */
#include "animation/AnimParams.h"

#include <cmath>

#include "animation/Animation.h"

namespace XN {
AnimParams::AnimParams(const Animation &anim, Flt t)
    : loop(anim.loop() && anim.length > AnimShortest), linear(anim.linear()), length(anim.length), time(t) {
  if (loop) {
    Flt x = t / length;
    time = (x - std::floor(x)) * length;
  }
}
}  // namespace XN
