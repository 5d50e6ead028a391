// Debug drawing of planes, members of Plane defined here so the geometry folder does not depend
// on the drawing layer.
#include <cmath>

#include "geometry/BallLine.h"
#include "math/Plane.h"
#include "geometry/Quad.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/VtxInd.h"
#include "math/Matrix.h"
#include "math/Rounding.h"

namespace XN {
namespace {
// The camera's position in the space of the current object matrix.
Vec CameraInObjectSpace() {
  Vec c = ActiveCamera.matrix.pos;
  c.div(ObjMatrix, false);
  return c;
}

// Queues n + 1 lines along each of the axes' x and z, cell apart, around centre, then ends the
// drawing. With clip each line is the infinite one, cut to the ball of the view range around
// the camera, and left out when it misses the ball.
void DrawPlaneGrid(const Color &color, Flt cell, Int n, const Vec &centre, const Matrix3 &axes, Bool clip) {
  VtxInd::color(color);
  const Vec &x = axes.x, &z = axes.z;
  Flt h = n * cell * 0.5f;
  Vec a = centre + (z - x) * h, b = centre + (-z - x) * h, c = centre + (x - z) * h;
  Ball view{D.view.range, clip ? CameraInObjectSpace() : Vec(0, 0, 0)};
  auto line = [&](const Vec &from, const Vec &to, const Vec &dir) {
    Vec first, second;
    if (!clip)
      VtxInd::line3D(from, to);
    else if (Cuts(from, dir, view, &first, &second) == 2)
      VtxInd::line3D(first, second);
  };
  for (Int i = n; i >= 0; i--) {
    Flt o = i * cell;
    line(a + x * o, b + x * o, z);
    line(b + z * o, c + z * o, x);
  }
  VtxInd::end();
}

// The clipped grid of n cells of the given size, centred on the whole cell nearest the camera.
void DrawInfiniteGrid(const Plane &plane, const Color &color, Flt cell, Int n) {
  Matrix3 axes;
  axes.setUp(plane.normal);
  Vec to_camera = CameraInObjectSpace() - plane.pos;
  Flt tz = RoundInt(Dot(axes.z, to_camera) / cell) * cell, tx = RoundInt(Dot(axes.x, to_camera) / cell) * cell;
  DrawPlaneGrid(color, cell, n, plane.pos + axes.x * tx + axes.z * tz, axes, true);
}
}  // namespace

void Plane::draw(const Color &color, Flt size, Bool fill, Int resolution) const {
  Matrix3 axes;
  axes.setUp(normal);
  const Vec &x = axes.x, &z = axes.z;
  if (!fill) {
    Int n = resolution < 0 ? 16 : resolution < 2 ? 2 : resolution;
    DrawPlaneGrid(color, size * 2 / n, n, pos, axes, false);
    return;
  }
  Quad().set(pos + (z - x) * size, pos + (x + z) * size, pos + (x - z) * size, pos + (-x - z) * size).draw(color, true);
}

void Plane::drawInfinite(const Color &color, Int resolution) const {
  Int n = resolution < 0 ? 32 : resolution < 2 ? 2 : resolution;
  DrawInfiniteGrid(*this, color, D.view.range * 2 / n, n);
}

void Plane::drawInfinite(const Color &color, Flt cell) const {
  Flt cells = std::ceil(D.view.range * 2 / cell);
  if (!(cell > 0 && cells < 2147483646.0f)) return;  // a count the loop could not hold
  Int n = Int(cells);
  if (n & 1) n++;
  DrawInfiniteGrid(*this, color, cell, n);
}
}  // namespace XN
