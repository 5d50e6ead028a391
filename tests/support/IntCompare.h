#pragma once
// The three-way order of two Int keys, in the form the engine's maps and sorts take.
#include "base/Types.h"

namespace XNTest {
inline XN::Int CompareInt(const XN::Int &a, const XN::Int &b) { return a < b ? -1 : a > b ? 1 : 0; }
}  // namespace XNTest
