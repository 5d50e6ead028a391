// Debug drawing of the view frustum: its edges as one batch of 3-D lines.
#include "graphics/Frustum.h"
#include "graphics/VtxBatch.h"
#include "graphics/VtxInd.h"
#include "math/Color.h"

namespace XN {
void FrustumClass::draw(const Color &color) const {
  Vec ends[12 * 2];
  for (Int i = 0; i < edgeCount; i++) {
    ends[i * 2] = points[edges[i][0]];
    ends[i * 2 + 1] = points[edges[i][1]];
  }
  DrawPoints(color, VTX_LINES, ends, edgeCount * 2);
}
}  // namespace XN
