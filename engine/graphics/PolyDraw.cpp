// Debug drawing of polygons: the vertex lists of geometry/PolyClip.h and the index polygons of
// geometry/Poly.h, defined here so the geometry folder does not depend on the drawing layer.
#include "math/Edge.h"
#include "geometry/Poly.h"
#include "geometry/PolyClip.h"
#include "graphics/VtxInd.h"
#include "math/Color.h"

namespace XN {
namespace {
constexpr Flt PolyMarkerSize = 0.007f;

// The outline as lines 0 to n - 1, then n - 1 down to 0, and the markers from the last vertex,
// each part in one batch.
template <typename Line, typename Marker>
void DrawPolyWith(const Memp<Vec> &poly, const Color &edge_color, const Color &vtx_color, Line line, Marker marker) {
  Int n = poly.elms();
  if (n <= 0) return;
  if (edge_color.a) {
    VtxInd::color(edge_color);
    line(*poly[0], *poly[n - 1]);
    for (Int i = n - 1; i >= 1; i--) line(*poly[i], *poly[i - 1]);
    VtxInd::end();
  }
  if (vtx_color.a) {
    VtxInd::color(vtx_color);
    for (Int i = n - 1; i >= 0; i--) marker(*poly[i]);
    VtxInd::end();
  }
}

Vec2 PolyXY(const Vec &v) { return Vec2(v.x, v.y); }
}  // namespace

void DrawPoly2D(const Memp<Vec> &poly, const Color &edge_color, const Color &vtx_color) {
  DrawPolyWith(
      poly, edge_color, vtx_color, [](const Vec &a, const Vec &b) { VtxInd::line2D(PolyXY(a), PolyXY(b)); },
      [](const Vec &v) { VtxInd::square2D(PolyXY(v), PolyMarkerSize); });
}

void DrawPoly(const Memp<Vec> &poly, const Color &edge_color, const Color &vtx_color) {
  DrawPolyWith(
      poly, edge_color, vtx_color, [](const Vec &a, const Vec &b) { VtxInd::line3D(a, b); },
      [](const Vec &v) { VtxInd::square3D(v, PolyMarkerSize); });
}

void Poly::draw2D(const Color &color) const {
  for (MemlNode *n = vtxs.first(); n; n = n->next) {
    const Vec &a = pos[Meml<PolyVtx>::elm(n).vtx], &b = pos[Meml<PolyVtx>::elm(n->next ? n->next : vtxs.first()).vtx];
    Edge2{{PolyXY(a), PolyXY(b)}}.draw(color);
    PolyXY(a).draw(color, PolyMarkerSize);
  }
}

void Poly::draw(const Color &color) const {
  for (MemlNode *n = vtxs.first(); n; n = n->next) {
    const Vec &a = pos[Meml<PolyVtx>::elm(n).vtx], &b = pos[Meml<PolyVtx>::elm(n->next ? n->next : vtxs.first()).vtx];
    Edge{{a, b}}.draw(color);
    a.draw(color, PolyMarkerSize);
  }
}
}  // namespace XN
