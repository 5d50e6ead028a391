#pragma once
// The resolution rule of terrain heightmaps: a requested vertex count per side becomes a power of
// two plus one from 3 to 129. The request is clamped to 2..129 and rounded to the nearer power of
// two (NearestPow2: one and a half times a power rounds down), plus one: 1..3 give 3, 4..6 give
// 5, 7..12 give 9, 13..24 give 17, 25..48 give 33, 49..96 give 65, 97 and above give 129.
// Pure; any thread.
#include "base/Types.h"

namespace XN {
Int HeightmapResolution(Int request);
}  // namespace XN
