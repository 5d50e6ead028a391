/*
 * Returns a constant axis-aligned rotation per code; each case lists the x, y and z axes, and x
 * equals Cross(y, z) throughout, so no frame mirrors.
 */
#include "math/FaceMatrix.h"

namespace XN {
Matrix3 FaceMatrix3(Int code) {
  switch (code) {
    case 0: return Matrix3(Vec(0, 0, -1), Vec(0, 1, 0), Vec(1, 0, 0));
    case 1: return Matrix3(Vec(0, 0, 1), Vec(0, 1, 0), Vec(-1, 0, 0));
    case 2: return Matrix3(Vec(1, 0, 0), Vec(0, 0, -1), Vec(0, 1, 0));
    case 3: return Matrix3(Vec(1, 0, 0), Vec(0, 0, 1), Vec(0, -1, 0));
    case 5: return Matrix3(Vec(-1, 0, 0), Vec(0, 1, 0), Vec(0, 0, -1));
    default: return Matrix3(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1));
  }
}
}  // namespace XN
