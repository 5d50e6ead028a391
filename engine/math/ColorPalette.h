#pragma once
// A small palette for telling indexed things apart (debug drawing of parts, bones, areas).
#include "base/Types.h"
#include "math/Color.h"

namespace XN {
// Entry i modulo 9, taken as the non-negative remainder (so -1 gives the last entry) of: red,
// green, blue, yellow, cyan, purple, orange, azure, brown.
Color ColorI(Int i);
}  // namespace XN
