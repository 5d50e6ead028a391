// Debug drawing of triangles, members of the triangle types defined here so the geometry folder
// does not depend on the drawing layer.
#include "geometry/Tri.h"
#include "graphics/VtxBatch.h"
#include "graphics/VtxInd.h"

namespace XN {
namespace {
// Filled: one triangle; outline: the line strip around it back to p0.
template <typename V> void DrawTri(const Color &color, const V &p0, const V &p1, const V &p2, Bool fill) {
  const V corners[4] = {p0, p1, p2, p0};
  DrawPoints(color, fill ? 0 : VTX_LINES | VTX_STRIP, corners, fill ? 3 : 4);
}
}  // namespace

void Tri2::draw(const Color &color, Bool fill) const { DrawTri(color, p[0], p[1], p[2], fill); }
void TriD2::draw(const Color &color, Bool fill) const { Tri2(*this).draw(color, fill); }
void Tri::draw(const Color &color, Bool fill) const { DrawTri(color, p[0], p[1], p[2], fill); }
void TriD::draw(const Color &color, Bool fill) const { Tri(*this).draw(color, fill); }
}  // namespace XN
