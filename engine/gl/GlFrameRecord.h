#pragma once
// GlFrameRecord: what one frame asked of the GL device. The draws it issued and the primitives
// they drew; the render-state setter calls that changed a state and went on to the device
// (issued) and those the render-state cache answered alone, the value unchanged (skipped); and
// the GL calls of every kind, which only a running call counter feeds (GlCounter.h; 0 while none
// runs). The device keeps the record of the last presented frame and of the frame so far
// (GlDevice.h).
#include "base/Types.h"

namespace XN {
struct GlFrameRecord {
  Long draws = 0, primitives = 0;
  Long statesIssued = 0, statesSkipped = 0;
  Long calls = 0;

  // The counts from start to this record (both running totals).
  GlFrameRecord since(const GlFrameRecord &start) const {
    return {draws - start.draws, primitives - start.primitives, statesIssued - start.statesIssued,
            statesSkipped - start.statesSkipped, calls - start.calls};
  }
};
}  // namespace XN
