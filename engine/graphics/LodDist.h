#pragma once
#include "base/Types.h"

namespace XN {
struct Vec;
struct Matrix;

// The level-of-detail distance measure of an object placed by matrix with its level-of-detail
// centre at centre (in the object's own space): the display's current level-of-detail factor
// divided by the squared length of matrix.x (a larger object counts as nearer), times, in the
// perspective view modes, the squared distance from the placed centre to the active camera. In
// the orthographic modes the camera's distance does not count. A zero x axis gives infinity
// (the coarsest level).
Flt GetLodDist2(const Vec &centre, const Matrix &matrix);
}  // namespace XN
