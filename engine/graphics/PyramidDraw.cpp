// Debug drawing of pyramids, a member of Pyramid defined here so the geometry folder does not
// depend on the drawing layer.
#include "geometry/Pyramid.h"
#include "graphics/VtxInd.h"
#include "math/Color.h"

namespace XN {
void Pyramid::draw(Color color, Bool fill) const {
  Vec c[5];
  toCorners(c);
  VtxInd::color(color);
  if (fill) {
    for (Int i = 1; i <= 4; i++) VtxInd::tri3D(c[0], c[i], c[i % 4 + 1]);
    VtxInd::tri3D(c[1], c[2], c[4]);
    VtxInd::tri3D(c[4], c[2], c[3]);
  } else {
    for (Int i = 1; i <= 4; i++) VtxInd::line3D(c[0], c[i]);
    for (Int i = 1; i <= 4; i++) VtxInd::line3D(c[i], c[i % 4 + 1]);
  }
  VtxInd::end();
}
}  // namespace XN
