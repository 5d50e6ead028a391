#pragma once
// The error measures of mesh simplification (mesh/MeshSimplify.h): how far a collapse of two
// vertices into one position is taken to move the surface.
#include "base/Types.h"

namespace XN {
enum SIMPLIFY_MODE : UInt {
  SIMPLIFY_QUADRIC_SUM = 0,   // the sum of squared distances to the planes of both vertices
  SIMPLIFY_QUADRIC_MEAN = 1,  // the same with each vertex's sum divided by its triangle count
  SIMPLIFY_PLANE_MAX = 2,     // the largest distance to the distinct planes of both vertices
};
}  // namespace XN
