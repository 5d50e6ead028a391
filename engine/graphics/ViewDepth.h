#pragma once
// The depth of a point in front of the camera: its z in view space after the current object
// matrix and the view matrix (ObjMatrix, ViewMatrix), the same transform that screen
// projection applies.
#include "base/Types.h"

namespace XN {
struct Vec;

Flt ViewDepth(const Vec &pos);
}  // namespace XN
