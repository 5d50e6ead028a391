#include "graphics/ArrowDraw.h"

#include <cmath>

#include "graphics/VtxInd.h"
#include "math/Edge.h"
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

}  // namespace

void DrawArrow(const Color &color, const Vec &start, const Vec &end, Flt tip_radius, Flt tip_length) {
  ArrowLines arrow(start, end, tip_radius, tip_length);
  VtxInd::color(color);
  for (const Edge &e : arrow.line) VtxInd::line3D(e.p[0], e.p[1]);
  VtxInd::end();
}

void DrawArrow(const Color &color, const Vec &start, const Vec &end, Flt width, Flt tip_radius, Flt tip_length) {
  ArrowLines arrow(start, end, tip_radius, tip_length);
  for (const Edge &e : arrow.line) e.draw(color, width);
}
}  // namespace XN
