#include "graphics/ArrowDraw.h"

#include <cmath>

#include "graphics/Display.h"
#include "graphics/ScreenProjection.h"
#include "graphics/ViewDepth.h"
#include "graphics/VtxInd.h"
#include "geometry/Edge.h"
#include "math/Matrix.h"
#include "math/VecGeometry.h"

namespace XN {
namespace {
// The four lines of an arrow: the shaft, then the spokes to the head's circle at 240, 120 and 0
// degrees about the shaft.
struct ArrowLines {
  Edge line[4];

  ArrowLines(const Vec &start, const Vec &end, Flt tip_radius, Flt tip_length) {
    Vec dir = end - start;
    Flt length = dir.normalize();
    Matrix3 head;
    head.setDir(dir);
    head.x *= length * tip_radius;
    head.y *= length * tip_radius;
    head.z *= -length * tip_length;
    Vec base = end + head.z;  // the centre of the head's circle
    line[0] = {{start, end}};
    for (Int n = 2; n >= 0; n--) {
      Flt a = Flt(n * (6.283185307179586 * 0.3333333333333333));
      line[3 - n] = {{end, base + head.x * std::cos(a) + head.y * std::sin(a)}};
    }
  }
};

// A 2-D line of the given width as a strip of two triangles: the ends moved both ways by the
// perpendicular of the line set to the width (a zero-length line gives a zero perpendicular).
void DrawWide(const Color &color, const Vec2 &a, const Vec2 &b, Flt width) {
  Vec2 side = Perp(b - a);
  side.setLength(width);
  VtxInd::color(color);
  VtxInd::setType(VTX_2D_FLAT, VTX_STRIP);
  if (Vec2 *v = static_cast<Vec2 *>(VtxInd::addVtx(4))) {
    v[0] = a - side;
    v[1] = b - side;
    v[2] = a + side;
    v[3] = b + side;
  }
  VtxInd::end();
}

// A 3-D line of the given width drawn on the screen: the part in front of the near plane is
// projected and drawn as a wide 2-D line.
void DrawWide(const Color &color, const Edge &e, Flt width) {
  Flt dz0 = ViewDepth(e.p[0]) - D.view.from, dz1 = ViewDepth(e.p[1]) - D.view.from;
  Vec front, back;
  if (dz0 >= 0 && dz1 >= 0) {
    front = e.p[0];
    back = e.p[1];
  } else if (dz0 >= 0 || dz1 >= 0) {
    // The point of the line on the near plane replaces the end behind it.
    front = e.p[dz0 >= 0 ? 0 : 1];
    back = e.p[0] + (e.p[1] - e.p[0]) * (dz0 / (dz0 - dz1));
  } else {
    return;
  }
  Vec2 a, b;
  PosToScreen(front, a);
  PosToScreen(back, b);
  DrawWide(color, a, b, width);
}
}  // namespace

void DrawArrow(const Color &color, const Vec &start, const Vec &end, Flt tip_radius, Flt tip_length) {
  ArrowLines arrow(start, end, tip_radius, tip_length);
  VtxInd::color(color);
  for (const Edge &e : arrow.line) VtxInd::line3D(e.p[0], e.p[1]);
  VtxInd::end();
}

void DrawArrow(const Color &color, const Vec &start, const Vec &end, Flt width, Flt tip_radius, Flt tip_length) {
  ArrowLines arrow(start, end, tip_radius, tip_length);
  for (const Edge &e : arrow.line) DrawWide(color, e, width);
}
}  // namespace XN
