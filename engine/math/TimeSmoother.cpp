/*
 * Keeps a time-weighted average in a ring of eight slot sums. update adds value times time to the
 * current slot, moves on as slots fill and ends in averageOr, which divides the sums by the time
 * covered. skip shrinks only that covered time, so average then divides the same sums by less.
 */
#include "math/TimeSmoother.h"

#include <algorithm>
#include <cmath>

namespace XN {
TimeSmoother::TimeSmoother(Flt window) { this->window(window); }

void TimeSmoother::window(Flt seconds) { window_ = seconds > 0 ? seconds : 0; }

Flt TimeSmoother::update(Flt value, Flt dt) {
  Flt t = slotTime();
  if (t == 0) return value;
  if (!(dt > 0)) dt = 0;
  sums_[slot_] += std::min(dt, t - current_) * value;
  Flt e = current_ + dt;
  current_ = e;
  // The slot boundaries passed, counted in Flt: a long dt passes more than an Int holds.
  Flt passed = std::trunc(e * (1 / t));
  // With slots of 0.125 s, 0.1 s already spent and a dt of 0.3, passed is 3: two whole slots are
  // filled and 0.025 s opens the next.
  if (passed > 0) {
    full_ = Byte(std::min(full_ + passed, 7.0f));
    current_ = e - passed * t;
    for (Int i = Int(std::min(passed - 1, 7.0f)); i > 0; i--) {
      slot_ = (slot_ + 1) & 7;
      sums_[slot_] = t * value;  // a whole slot at this value
    }
    slot_ = (slot_ + 1) & 7;
    // Assigned, not added, so the sum left from the ring's previous round is dropped.
    sums_[slot_] = current_ * value;
  }
  return averageOr(value);
}

Flt TimeSmoother::updateDelta(Flt delta, Flt dt) { return update(dt ? delta / dt : 0, dt); }

TimeSmoother &TimeSmoother::skip(Flt seconds) {
  Flt t = slotTime();
  if (t != 0 && seconds > 0) {
    Flt b = std::max(0.0f, (current_ - seconds) / t + full_);
    full_ = Byte(std::trunc(b));
    current_ = (b - full_) * t;
  }
  return *this;
}

Flt TimeSmoother::average() const { return slotTime() == 0 ? 0 : averageOr(0); }

Flt TimeSmoother::averageOr(Flt empty) const {
  Flt t = slotTime(), g = current_ * (1 / t) + full_;
  if (g == 0) return empty;
  Flt sum = 0;
  for (Int i = 7; i >= 0; i--) sum += sums_[i];
  return (1 / t) * sum / g;
}
}  // namespace XN
