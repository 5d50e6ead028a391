// Debug drawing of boxes, members of the box types defined here so the geometry folder does not
// depend on the drawing layer.
#include "geometry/Box.h"
#include "graphics/VtxInd.h"

namespace XN {
namespace {
// The corner numbers of the six faces, each wound so that it faces out of the box: +z, -z, +x,
// -x, +y, -y.
constexpr Int BoxFaces[6][4] = {{7, 6, 4, 5}, {2, 3, 1, 0}, {3, 7, 5, 1}, {6, 2, 0, 4}, {6, 7, 3, 2}, {0, 1, 5, 4}};

// Six quads, or the twelve edges in the given order of corner pairs; then the drawing ends.
void DrawCorners(const Color &color, const Vec (&c)[8], Bool fill, const Int (&edges)[12][2]) {
  VtxInd::color(color);
  if (fill)
    for (const auto &f : BoxFaces) VtxInd::quad3D(c[f[0]], c[f[1]], c[f[2]], c[f[3]]);
  else
    for (const auto &e : edges) VtxInd::line3D(c[e[0]], c[e[1]]);
  VtxInd::end();
}

// The edges along x, then y, then z.
constexpr Int BoxEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
// The edges along the local z, then x, then y.
constexpr Int OBoxEdges[12][2] = {{3, 7}, {2, 6}, {1, 5}, {0, 4}, {6, 7}, {4, 5}, {2, 3}, {0, 1}, {5, 7}, {4, 6}, {1, 3}, {0, 2}};
}  // namespace

void Box::draw(const Color &color, Bool fill) const {
  Vec corners[8];
  toCorners(corners);
  DrawCorners(color, corners, fill, BoxEdges);
}

void OBox::draw(const Color &color, Bool fill) const {
  Vec corners[8];
  toCorners(corners);
  DrawCorners(color, corners, fill, OBoxEdges);
}
}  // namespace XN
