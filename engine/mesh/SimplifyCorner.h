#pragma once
// The corner test of a mesh simplification collapse (mesh/MeshSimplify.h): whether a triangle
// whose moved corner has its edges e1 and e2 to the other two corners becomes a sliver (the unit
// edges' dot beyond 0.999 either way) or turns against normal (the unit normal of e1 x e2 has a
// dot below 0.2 with it), both in float on the normalised edges as below. Most corners are far
// from both limits: that is found first in double without a square root, where the exact values
// computed from the same floats stand at least 0.001 inside both limits; the float steps move
// either dot by less than 1e-4 there (edges of squared length within 1e-30 .. 1e30, the cross
// product's length at least 0.06), so the answer is the same. Else the float test decides.
#include <cmath>

#include "math/VecGeometry.h"

namespace XN {
inline Bool SimplifyCornerFails(Vec e1, Vec e2, const Vec &normal) {
  const Dbl x1 = e1.x, y1 = e1.y, z1 = e1.z, x2 = e2.x, y2 = e2.y, z2 = e2.z;
  const Dbl length1 = x1 * x1 + y1 * y1 + z1 * z1, length2 = x2 * x2 + y2 * y2 + z2 * z2, dot = x1 * x2 + y1 * y2 + z1 * z2;
  const Dbl cx = y1 * z2 - z1 * y2, cy = z1 * x2 - x1 * z2, cz = x1 * y2 - y1 * x2;
  const Dbl up = cx * normal.x + cy * normal.y + cz * normal.z, cross2 = cx * cx + cy * cy + cz * cz;
  // |cos| < 0.998 and the normal's dot > 0.201 (false for a NaN anywhere).
  if (length1 > 1e-30 && length1 < 1e30 && length2 > 1e-30 && length2 < 1e30 && dot * dot < 0.996004 * length1 * length2 && up > 0 &&
      up * up > 0.040401 * cross2)
    return false;
  e1.normalize();
  e2.normalize();
  if (std::fabs(Dot(e1, e2)) > 0.999f) return true;
  return Dot(CrossN(e1, e2), normal) < 0.2f;
}
}  // namespace XN
