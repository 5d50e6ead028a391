#pragma once
// The resolution rule of the shape drawings: a negative count asks for the shape's default, and
// a count below the least the drawing can show is raised to it.
#include "base/Types.h"

namespace XN {
constexpr Int DrawResolution(Int asked, Int default_count, Int least) {
  return asked < 0 ? default_count : asked < least ? least : asked;
}
}  // namespace XN
