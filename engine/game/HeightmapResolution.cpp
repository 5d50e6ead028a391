/*
 * Clamping first keeps the power even, so setting bit 0 adds one.
 */
#include "game/HeightmapResolution.h"

#include "math/IntMath.h"

namespace XN {
Int HeightmapResolution(Int request) {
  request = request < 2 ? 2 : request > 129 ? 129 : request;
  return Int(NearestPow2(UInt(request))) | 1;
}
}  // namespace XN
