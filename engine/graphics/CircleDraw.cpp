// Drawing of circles and ring sectors in 2-D screen coordinates, members of Circle defined here
// so the geometry folder does not depend on the drawing layer.
#include <cmath>

#include "geometry/Circle.h"
#include "graphics/DrawResolution.h"
#include "graphics/VtxInd.h"
#include "math/Constants.h"
#include "math/ScalarMath.h"

namespace XN {
namespace {
Vec2 RimDirection(Flt angle) {
  Flt s, c;
  SinCos(s, c, angle);
  return Vec2(c, s);
}
}  // namespace

void Circle::draw(const Color &color, Bool fill, Int resolution) const {
  const Int n = DrawResolution(resolution, 96, 3);
  VtxInd::color(color);
  Vec2 previous = pos + RimDirection(0) * r;
  // Counting down ends at j = 0, angle 0 exactly, so the last piece closes on the first point
  // without a rounding gap; n = 4 visits 270, 180, 90, then 0 degrees.
  for (Int j = n - 1; j >= 0; j--) {
    Vec2 current = pos + RimDirection(j * PI2 * (1.0f / n)) * r;
    if (fill)
      VtxInd::tri2D(pos, current, previous);
    else
      VtxInd::line2D(previous, current);
    previous = current;
  }
  VtxInd::end();
}

void Circle::drawSector(const Color &color, Flt r2, Flt start, Flt range, Bool fill, Int resolution) const {
  // An outline of a full turn or more, in either direction, is two whole circles without radial
  // edges; a filled ring still takes the loop below.
  if (std::fabs(range) >= PI2 && !fill) {
    Circle(r2, pos).draw(color, false, resolution);
    draw(color, false, resolution);
    return;
  }
  const Int n = DrawResolution(resolution, 96, 3);
  VtxInd::color(color);
  Vec2 d = RimDirection(start + range), outer_prev = pos + d * r, inner_prev = pos + d * r2;
  if (!fill) VtxInd::line2D(outer_prev, inner_prev);
  // The first points lie at start + range, so n steps back to start give n pieces; a negative
  // range just runs the other way.
  for (Int j = n - 1; j >= 0; j--) {
    d = RimDirection(j * range * (1.0f / n) + start);
    Vec2 outer = pos + d * r, inner = pos + d * r2;
    if (fill) {
      VtxInd::quad2D(outer_prev, outer, inner, inner_prev);
    } else {
      VtxInd::line2D(outer_prev, outer);
      VtxInd::line2D(inner_prev, inner);
    }
    outer_prev = outer;
    inner_prev = inner;
  }
  // The loop left both previous points at angle start, so this draws the second straight side.
  if (!fill) VtxInd::line2D(outer_prev, inner_prev);
  VtxInd::end();
}
}  // namespace XN
