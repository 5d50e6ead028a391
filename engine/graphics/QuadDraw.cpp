// Debug drawing of quads, members of the quad types defined here so the geometry folder does
// not depend on the drawing layer.
#include "geometry/Quad.h"
#include "graphics/VtxBatch.h"
#include "graphics/VtxInd.h"

namespace XN {
namespace {
// Filled: a strip p0, p1, p3, p2; outline: the line strip around it back to p0.
template <typename V> void DrawQuad(const Color &color, const V *p, Bool fill) {
  if (fill) {
    const V strip[4] = {p[0], p[1], p[3], p[2]};
    DrawPoints(color, VTX_STRIP, strip, 4);
  } else {
    const V loop[5] = {p[0], p[1], p[2], p[3], p[0]};
    DrawPoints(color, VTX_LINES | VTX_STRIP, loop, 5);
  }
}
}  // namespace

void Quad2::draw(const Color &color, Bool fill) const { DrawQuad(color, p, fill); }
void Quad::draw(const Color &color, Bool fill) const { DrawQuad(color, p, fill); }
}  // namespace XN
