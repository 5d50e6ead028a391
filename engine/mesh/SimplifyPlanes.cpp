// SimplifyPlanes: planes four to a group, one lane per plane.
#include "mesh/SimplifyPlanes.h"

#include <limits>

namespace XN {
SimplifyPlanes::Group &SimplifyPlanes::newGroup() {
  Group &g = groups_.New();
  const Flt nan = std::numeric_limits<Flt>::quiet_NaN();
  for (Int i = 0; i < 4; i++) g.x[i] = g.y[i] = g.z[i] = g.w[i] = nan;
  return g;
}
}  // namespace XN
