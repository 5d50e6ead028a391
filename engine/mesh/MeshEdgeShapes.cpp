// MeshBase edge loops (circle, rectangle, star) in the x-y plane, the unit-square edge lattice,
// and the positions-only solids: box corners and the triangle tube.
#include <cmath>

#include "geometry/Box.h"
#include "geometry/Circle.h"
#include "geometry/Rect.h"
#include "geometry/Tube.h"
#include "math/Constants.h"
#include "math/Matrix.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshShapes.h"

namespace XN {
namespace {
// A loop of n vertices (positions set by the caller) with edge i = (i, i + 1), the last closing
// it; every edge of flag 2 with edge_flags.
void CreateLoop(MeshBase &m, Int n, Bool edge_flags) {
  m.create(n, n, 0, 0, edge_flags ? UInt(EDGE_FLAG) : 0u);
  for (Int i = 0; i < n; i++) {
    m.edgeVertices[i] = VecI2(i, (i + 1) % n);
    if (m.edgeFlag) m.edgeFlag[i] = 2;
  }
}
// The point at radius r and angle (given in double, taken in single precision) around centre.
Vec LoopPoint(const Vec2 &centre, Flt r, Dbl angle) {
  const Flt a = Flt(angle);
  return Vec(centre.x + std::cos(a) * r, centre.y + std::sin(a) * r, 0);
}
}  // namespace

MeshBase &MeshBase::create(const Circle &circle, Bool edge_flags, Int resolution) {
  const Int n = ShapeResolution(resolution, 24, 3);
  CreateLoop(*this, n, edge_flags);
  for (Int i = 0; i < n; i++) position[i] = LoopPoint(circle.pos, circle.r, -PID2 * i / n);
  return *this;
}

MeshBase &MeshBase::create(const Rect &rect, Bool edge_flags) {
  CreateLoop(*this, 4, edge_flags);
  position[0] = Vec(rect.min.x, rect.max.y, 0);
  position[1] = Vec(rect.max.x, rect.max.y, 0);
  position[2] = Vec(rect.max.x, rect.min.y, 0);
  position[3] = Vec(rect.min.x, rect.min.y, 0);
  return *this;
}

MeshBase &MeshBase::createStar(Flt r_odd, Flt r_even, Bool edge_flags, Int points) {
  const Int v = 2 * ShapeResolution(points, 3, 3);
  CreateLoop(*this, v, edge_flags);
  for (Int i = 0; i < v; i++) position[i] = LoopPoint(Vec2(0, 0), i & 1 ? r_odd : r_even, PID_2 - PID2 * i / v);
  return *this;
}

MeshBase &MeshBase::createEdgeGrid(Int x, Int y, Bool lines) {
  const Int w = x > 2 ? x : 2, r = (y > 2 ? y : 2) - 1;
  auto at = [&](Int k, Int j) { return Vec(Flt(k) / (w - 1), Flt(j) / r, 0); };
  if (!lines) {
    create(w * (r + 1), w * r + (r + 1) * (w - 1), 0, 0, 0);
    VecI2 *e = edgeVertices;
    for (Int j = 0; j <= r; j++)
      for (Int k = 0; k < w; k++) position[j * w + k] = at(k, j);
    for (Int j = 0; j <= r; j++)
      for (Int k = 0; k + 1 < w; k++) *e++ = VecI2(j * w + k, j * w + k + 1);
    for (Int k = 0; k < w; k++)
      for (Int j = 0; j < r; j++) *e++ = VecI2(j * w + k, (j + 1) * w + k);
    return *this;
  }
  // Top row, bottom row, then the inner rows' left and right ends.
  create(2 * w + 2 * r - 2, w + r + 1, 0, 0, 0);
  for (Int k = 0; k < w; k++) position[k] = at(k, r), position[w + k] = at(k, 0);
  for (Int j = 1; j < r; j++) position[2 * w + j - 1] = at(0, j), position[2 * w + r - 2 + j] = at(w - 1, j);
  VecI2 *e = edgeVertices;
  for (Int k = 0; k < w; k++) *e++ = VecI2(k, w + k);
  *e++ = VecI2(w, 2 * w - 1);
  for (Int j = 1; j < r; j++) *e++ = VecI2(2 * w + j - 1, 2 * w + r - 2 + j);
  *e = VecI2(0, w - 1);
  return *this;
}

MeshBase &MeshBase::createBoxCorners(const Box &box) {
  create(8, 0, 0, 6, 0);
  for (Int i = 0; i < 8; i++)
    position[i] = Vec(i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y, i & 4 ? box.max.z : box.min.z);
  static constexpr VecI4 sides[6] = {VecI4(3, 7, 5, 1), VecI4(0, 4, 6, 2), VecI4(6, 7, 3, 2),
                                     VecI4(0, 1, 5, 4), VecI4(7, 6, 4, 5), VecI4(1, 0, 2, 3)};
  for (Int q = 0; q < 6; q++) quadVertices[q] = sides[q];
  return *this;
}

MeshBase &MeshBase::createTriTube(const Tube &tube, Int resolution) {
  const Int n = ShapeResolution(resolution, 12, 3);
  const Flt half = tube.h / 2;
  create(2 * n, 0, 4 * n - 4, 0, 0);
  for (Int i = 0; i < n; i++) {
    const Flt a = ShapeRingAngle(i, n), c = std::cos(a) * tube.r, s = std::sin(a) * tube.r;
    position[i] = Vec(c, half, s);
    position[n + i] = Vec(c, -half, s);
  }
  for (Int i = n - 1; i >= 0; i--) {
    const Int next = (i + 1) % n, t = 2 * (n - 1 - i);
    triVertices[t] = VecI(i, next, n + i);
    triVertices[t + 1] = VecI(next, n + next, n + i);
  }
  for (Int k = 0; k + 2 < n; k++) {
    triVertices[2 * n + k] = VecI(0, k + 2, k + 1);
    triVertices[3 * n - 2 + k] = VecI(n, n + k + 1, n + k + 2);
  }
  return transform(Matrix().setPosUp(tube.pos, tube.up));
}
}  // namespace XN
