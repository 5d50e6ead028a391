// Debug drawing of segments, members of the segment types defined here so the geometry folder
// does not depend on the drawing layer.
#include "math/Edge.h"
#include "geometry/PlanePoint.h"
#include "graphics/Display.h"
#include "graphics/ScreenProjection.h"
#include "graphics/ViewDepth.h"
#include "graphics/VtxBatch.h"
#include "graphics/VtxFormats.h"
#include "graphics/VtxInd.h"

namespace XN {
namespace {
// One line with a colour per end.
template <typename Vtx, typename V> void DrawColorLine(const V &a, const Color &color_a, const V &b, const Color &color_b) {
  const Vtx ends[2] = {{a, color_a}, {b, color_b}};
  DrawVertices(VecCount<V> == 2 ? VTX_2D_COLOR : VTX_3D_COLOR, VTX_LINES, ends, 2);
}

Edge2 ToFlt(const EdgeD2 &e) { return {{Vec2(e.p[0]), Vec2(e.p[1])}}; }
Edge ToFlt(const EdgeD &e) { return {{Vec(e.p[0]), Vec(e.p[1])}}; }
}  // namespace

void Edge2::draw(const Color &color) const { DrawPoints(color, VTX_LINES, p, 2); }
void Edge2::draw(const Color &color0, const Color &color1) const { DrawColorLine<Vtx2DCol>(p[0], color0, p[1], color1); }
// A strip of two triangles: both ends moved both ways by the perpendicular of the line set to
// the width (a zero-length line gives a zero perpendicular).
void Edge2::draw(const Color &color, Flt width) const {
  Vec2 side = Perp(p[1] - p[0]);
  side.setLength(width);
  const Vec2 strip[4] = {p[0] - side, p[1] - side, p[0] + side, p[1] + side};
  DrawPoints(color, VTX_STRIP, strip, 4);
}

void Edge::draw(const Color &color) const { DrawPoints(color, VTX_LINES, p, 2); }
void Edge::draw(const Color &color0, const Color &color1) const { DrawColorLine<Vtx3DCol>(p[0], color0, p[1], color1); }
// The part in front of the near plane, projected and drawn as a wide 2-D line from the end in
// front (or p[0] when both are) to the other end or the point on the near plane.
void Edge::draw(const Color &color, Flt width) const {
  Flt dz0 = ViewDepth(p[0]) - D.view.from, dz1 = ViewDepth(p[1]) - D.view.from;
  Vec front, back;
  if (dz0 >= 0 && dz1 >= 0) {
    front = p[0];
    back = p[1];
  } else if (dz0 >= 0 || dz1 >= 0) {
    front = p[dz0 >= 0 ? 0 : 1];
    back = PointOnPlane(p[0], p[1], dz0, dz1);
  } else {
    return;
  }
  Edge2 screen;
  PosToScreen(front, screen.p[0]);
  PosToScreen(back, screen.p[1]);
  screen.draw(color, width);
}

void EdgeD2::draw(const Color &color) const { ToFlt(*this).draw(color); }
void EdgeD2::draw(const Color &color0, const Color &color1) const { ToFlt(*this).draw(color0, color1); }
void EdgeD2::draw(const Color &color, Flt width) const { ToFlt(*this).draw(color, width); }
void EdgeD::draw(const Color &color) const { ToFlt(*this).draw(color); }
void EdgeD::draw(const Color &color0, const Color &color1) const { ToFlt(*this).draw(color0, color1); }
void EdgeD::draw(const Color &color, Flt width) const { ToFlt(*this).draw(color, width); }
}  // namespace XN
