#pragma once
// Smooths a noisy per-frame quantity (frame time, mouse and touch movement) by averaging its
// last few samples, plainly or weighted towards the newest.
#include "base/Types.h"

namespace XN {
class SampleSmoother {
 public:
  // Modes: 0 none, 1 the average of the last 2 samples, 2 of the last 4, 3 of the last 8, 4
  // weighted over the last 2, 5 weighted over the last 4, 6 weighted over the last 8. A mode of
  // 7 or more is taken as 6; any other stored value (a negative one keeps its low 8 bits)
  // behaves as 0. The history starts all 0.
  constexpr explicit SampleSmoother(Int mode) : mode_(StoredMode(mode)) {}

  // Records a sample and returns the smoothed value. The weighted modes weigh a sample of age k
  // (0 the newest) in a ring of n by BlendSmoothCube(k/n): for n = 4 by 1, 0.84375, 0.5 and
  // 0.15625.
  Flt update(Flt value);
  // Every history entry becomes value.
  void init(Flt value);
  // Sets the mode and returns the previous one. A new mode fills the whole history with its
  // first entry; the same mode again changes nothing.
  Int mode(Int mode);
  Int mode() const { return mode_; }

 private:
  static constexpr Byte StoredMode(Int mode) { return Byte(mode < 6 ? mode : 6); }

  Byte mode_ = 0;
  Byte pos_ = 0;  // ring position of the next sample
  Flt history_[8] = {};
};
}  // namespace XN
