#pragma once
// Averages a value over a fixed span of time (mouse and touch speeds), so that frames of
// different length weigh by their duration. The span is split into eight slots; each keeps the
// sum of value times the time spent in it.
#include "base/Types.h"

namespace XN {
class TimeSmoother {
 public:
  // A window of 0 or less (or NaN) is 0: every update then returns its value unchanged.
  explicit TimeSmoother(Flt window);

  // Sets the span of time averaged, in seconds; negative values (and NaN) become 0.
  void window(Flt seconds);
  // Records value held for dt seconds (a negative or NaN dt counts as 0) and returns the
  // average over the window: over the time covered so far while it is shorter than the window.
  Flt update(Flt value, Flt dt);
  // update(delta / dt, dt), with 0 as the value when dt is 0.
  Flt updateDelta(Flt delta, Flt dt);
  // Counts seconds less of the time covered (never below none); the sums stay. Negative (and
  // NaN) seconds skip nothing. Returns the smoother, so that average can follow.
  TimeSmoother &skip(Flt seconds);
  // The average over the time covered, without recording anything; 0 when the window or the
  // time covered is 0.
  Flt average() const;

 private:
  Flt slotTime() const { return window_ * 0.125f; }
  // (1/t)*(the eight sums, added from the last down)/g with g the slots' worth of time covered;
  // empty when g is 0.
  Flt averageOr(Flt empty) const;

  Byte slot_ = 0;  // the current slot, 0 to 7
  Byte full_ = 0;  // completed slots counted, at most 7
  Flt sums_[8] = {};
  Flt window_ = 0;
  Flt current_ = 0;  // time already spent in the current slot
};
}  // namespace XN
