#include "geometry/CapsuleCuts.h"

#include "geometry/EdgeDist.h"

namespace XN {
Bool Cuts(const Vec &point, const Capsule &capsule) {
  return DistPointEdge(point, capsule.segmentStart(), capsule.segmentEnd()) <= capsule.r;
}
}  // namespace XN
