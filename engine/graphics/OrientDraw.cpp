// Debug drawing of a positioned orientation, a member of OrientP defined here so the geometry
// folder does not depend on the drawing layer.
#include "math/Orient.h"
#include "graphics/VtxInd.h"

namespace XN {
// An upright thin triangle along perp of height size and a flat arrow head along dir.
void OrientP::draw(const Color &color, Flt size) const {
  Vec up = pos + perp * size, d = dir * (size * 0.08f), c = Cross(perp, dir) * (size * 0.1f), forward = pos + dir * (size * 0.3f);
  VtxInd::color(color);
  VtxInd::line3D(pos, up);
  VtxInd::line3D(pos - d, up);
  VtxInd::line3D(pos + d, up);
  VtxInd::line3D(pos + c, forward);
  VtxInd::line3D(pos - c, forward);
  VtxInd::end();
}
}  // namespace XN
