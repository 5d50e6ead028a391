#include "math/SampleSmoother.h"

#include "math/Easing.h"

namespace XN {
Flt SampleSmoother::update(Flt value) {
  if (mode_ < 1 || mode_ > 6) return history_[0] = value;
  Bool weighted = mode_ >= 4;
  Int n = 2 << ((mode_ - 1) % 3);  // ring size 2, 4 or 8
  // The position may lie beyond a ring made smaller by a change of mode.
  Int pos = pos_ % n;
  history_[pos] = value;
  pos_ = Byte((pos + 1) % n);
  if (!weighted) {
    Flt sum = 0;
    for (Int i = 0; i < n; i++) sum += history_[i];
    return sum * (1 / Flt(n));
  }
  Flt sum = 0, weights = 0;
  for (Int k = n - 1; k >= 0; k--) {
    Flt w = BlendSmoothCube(Flt(k) / Flt(n));
    sum += history_[(pos - k + n) % n] * w;
    weights += w;
  }
  return sum / weights;
}

void SampleSmoother::init(Flt value) {
  for (Flt &h : history_) h = value;
}

Int SampleSmoother::mode(Int mode) {
  Int previous = mode_;
  Byte next = StoredMode(mode);
  if (next != mode_) {
    mode_ = next;
    init(history_[0]);
  }
  return previous;
}
}  // namespace XN
