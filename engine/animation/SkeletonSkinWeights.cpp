// Skeleton::skinWeights: the two bones and weights of a vertex from the bone geometry.
#include <cmath>

#include "animation/Skeleton.h"
#include "geometry/EdgeDist.h"
#include "math/Rounding.h"
#include "math/Vec4.h"
#include "math/VecGeometry.h"

namespace XN {
namespace {
// Where pos lies along the bone, in units of the distance from its start to its widest point:
// 0 at the start, 1 there. A bone of no such distance makes every point beyond its start lie
// infinitely far along it, every point before it infinitely far back, and its start at 0.
Flt AlongToWidest(const SkelBone &b, Flt along) {
  Flt to_widest = b.frac * b.length;
  if (to_widest) return along / to_widest;
  return along > 0 ? INFINITY : along < 0 ? -INFINITY : 0;
}
}  // namespace

void Skeleton::skinWeights(const Vec &pos, VecB4 &blend, VecB4 &matrix) const {
  Int best = -1, second = -1;
  Flt best_dist = 0, second_dist = 0;
  for (Int i = bones.elms() - 1; i >= 0; i--) {
    const SkelBone &b = bones[i];
    if (!(DistPointPlane(pos, b.pos, b.dir) >= -0.5f * b.frac * b.length)) continue;
    if (!(DistPointLine(pos, b.pos, b.dir) <= 2.5f * b.width * b.length)) continue;
    Flt d = DistPointEdge(pos, b.pos, b.pos + b.dir * b.length);
    if (best < 0 || d < best_dist) {
      second = best;
      second_dist = best_dist;
      best = i;
      best_dist = d;
    } else if (second < 0 || d < second_dist) {
      second = i;
      second_dist = d;
    }
  }
  if (best < 0) {
    matrix = VecB4(0, 0, 0, 0);
    blend = VecB4(255, 0, 0, 0);
    return;
  }
  Int c = best, parent = boneParent(best);
  if (second >= 0) {
    Int hi = best > second ? best : second, lo = best + second - hi;
    if (bones[hi].parent == lo) c = hi, parent = lo;
  }
  matrix = VecB4(Byte(c + 1), Byte(parent + 1), 0, 0);  // no parent (-1) is the root's slot 0
  Flt t = AlongToWidest(bones[c], DistPointPlane(pos, bones[c].pos, bones[c].dir)) + 0.5f;
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  Int w = RoundInt(t * 255);
  blend = VecB4(Byte(w), Byte(255 - w), 0, 0);
}
}  // namespace XN
