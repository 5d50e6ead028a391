#pragma once
// Direction codes: 0 Right (+x), 1 Left (-x), 2 Up (+y), 3 Down (-y), 4 Forward (+z), 5 Back
// (-z); axis codes: 0 x, 1 y, 2 z.
#include "base/Types.h"

namespace XN {
enum DirCode : Int { DIR_RIGHT, DIR_LEFT, DIR_UP, DIR_DOWN, DIR_FORWARD, DIR_BACK };

// The axis of a direction: 2 and 3 give 1, 4 and 5 give 2, anything else (0, 1 and codes out of
// range) gives 0.
constexpr Int DirToAxis(Int dir) { return dir == DIR_UP || dir == DIR_DOWN ? 1 : dir == DIR_FORWARD || dir == DIR_BACK ? 2 : 0; }
// "Right", "Left", "Up", "Down", "Forward", "Back"; null for any other code.
CChar8 *DirToText(Int dir);
}  // namespace XN
