/*
 * Makes frame records by subtracting the totals saved at the frame's start from the present ones,
 * so the counters themselves run on.
 */
#include "gl/GlDevice.h"

#include "graphics/Display.h"

namespace XN {
GlDevice GlDev;

GlFrameRecord GlDevice::totals() const {
  GlFrameRecord all = counted;
  all.statesIssued = D.stateCalls.issued;
  all.statesSkipped = D.stateCalls.skipped;
  return all;
}

GlFrameRecord GlDevice::frameSoFar() const { return totals().since(start_); }

void GlDevice::frameEnd() {
  const GlFrameRecord now = totals();
  frame_ = now.since(start_);
  start_ = now;
}
}  // namespace XN
