// Debug drawing of balls, members of Ball defined here so the geometry folder does not depend on
// the drawing layer.
#include "geometry/Ball.h"
#include "graphics/DrawResolution.h"
#include "graphics/VtxInd.h"
#include "math/Constants.h"
#include "math/FaceMatrix.h"
#include "math/Matrix.h"
#include "math/Vec2.h"
#include "math/VecArrays.h"

namespace XN {
namespace {
// The point of the unit sphere at a latitude and longitude, y the pole axis.
Vec SpherePoint(Flt latitude, Flt longitude) {
  Flt s_lat, c_lat, s_lon, c_lon;
  SinCos(s_lat, c_lat, latitude);
  SinCos(s_lon, c_lon, longitude);
  return Vec(c_lat * c_lon, s_lat, c_lat * s_lon);
}

// The cells of a latitude and longitude grid, point(ring, segment) with ring 0 the lowest: the
// rings walked from the top down, each against the ring above it, the segments from the last
// back to the first. Filled: one outward quad per cell. Outline: the meridian at the cell's
// first longitude, and its stretch of the lower ring unless that is ring 0.
template <typename Point> void DrawSphereGrid(const Color &color, Bool fill, Int segments, Int rings, Point point) {
  VtxInd::color(color);
  for (Int k = rings - 1; k > 0; k--)
    for (Int j = segments - 1; j >= 0; j--) {
      Int next = (j + 1) % segments;
      Vec up = point(k, j), low = point(k - 1, j), low_next = point(k - 1, next);
      if (fill) {
        VtxInd::quad3D(up, point(k, next), low_next, low);
      } else {
        VtxInd::line3D(up, low);
        if (k > 1) VtxInd::line3D(low, low_next);
      }
    }
  VtxInd::end();
}
}  // namespace

void Ball::draw(const Color &color, Bool fill, const VecI2 &resolution) const {
  Int segments = DrawResolution(resolution.x, 24, 3), rings = DrawResolution(resolution.y, 24, 3);
  DrawSphereGrid(color, fill, segments, rings, [&](Int k, Int j) {
    return pos + SpherePoint(k * PI / (rings - 1) - PI_2, j * PI2 / segments) * r;
  });
}

void Ball::drawAngle(const Color &color, Flt from, Flt to, const Vec &up, Bool fill, const VecI2 &resolution) const {
  Int segments = DrawResolution(resolution.x, 24, 3), rings = DrawResolution(resolution.y, 24, 3);
  Matrix frame;
  frame.setPosUp(Vec(0, 0, 0), up);
  frame.scale(r);
  frame.pos = pos;
  DrawSphereGrid(color, fill, segments, rings, [&](Int k, Int j) {
    return SpherePoint(from + k * (to - from) / (rings - 1), j * PI2 / segments) * frame;
  });
}

void Ball::drawCube(const Color &color, Bool fill, Int resolution) const {
  const Int n = DrawResolution(resolution, 12, 1);
  const Flt half = n * 0.5f;
  VtxInd::color(color);
  for (Int f = 0; f < 6; f++) {
    Matrix face(FaceMatrix3(f));
    if (f == 1 || f == 5) face.y = -face.y;
    face.pos = pos;
    for (Int i = 0; i < n; i++)
      for (Int j = 0; j < n; j++) {
        Vec c[4] = {Vec(i - half, j - half, half), Vec(i + 1 - half, j - half, half), Vec(i + 1 - half, j + 1 - half, half),
                    Vec(i - half, j + 1 - half, half)};
        for (Vec &v : c) v.setLength(r);
        Transform(c, face, 4);
        if (fill) {
          VtxInd::quad3D(c[0], c[1], c[2], c[3]);
        } else {
          VtxInd::line3D(c[0], c[1]);
          VtxInd::line3D(c[0], c[3]);
        }
      }
  }
  VtxInd::end();
}
}  // namespace XN
