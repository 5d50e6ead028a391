#pragma once
// The largest picture the image file readers accept: a header naming a wider or taller picture
// is refused before anything is allocated, so hostile sizes cannot overflow a byte count or
// exhaust memory.
#include "base/Types.h"

namespace XN {
inline constexpr Int ImageFileMaxSide = 16384;
}  // namespace XN
