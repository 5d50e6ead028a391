/*
 * Finds the screen rectangles of shapes by two routes. Boxes and pyramids go through their corners
 * and an edge table, with edges cut at the near plane before they are projected into joined
 * bounds. Balls and capsules pass a frustum test and a camera-inside test, then have tangent
 * points projected one axis at a time. The shape and array forms dispatch to these and merge the
 * results. The camera matrices, display view and frustum must already be set for the view being
 * measured.
 */
#include "graphics/ScreenRect.h"

#include <algorithm>
#include <cmath>

#include "geometry/Ball.h"
#include "geometry/BallCuts.h"
#include "geometry/Box.h"
#include "geometry/Capsule.h"
#include "geometry/CapsuleCuts.h"
#include "geometry/Pyramid.h"
#include "geometry/Rect.h"
#include "geometry/Shape.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Frustum.h"
#include "graphics/Renderer.h"
#include "graphics/ScreenProjection.h"

namespace XN {
namespace {
// Bounds collected from points: empty (min above max) until the first one.
struct ScreenBounds {
  Rect rect{{1e30f, 1e30f}, {-1e30f, -1e30f}};
  void add(const Vec2 &p) {
    rect.min.x = std::min(rect.min.x, p.x);
    rect.min.y = std::min(rect.min.y, p.y);
    rect.max.x = std::max(rect.max.x, p.x);
    rect.max.y = std::max(rect.max.y, p.y);
  }
  Bool valid() const { return rect.min.x <= rect.max.x && rect.min.y <= rect.max.y; }
};

// One axis of a ball's rectangle: along is the camera axis the range is measured on (x or y),
// across the camera axis the ball's centre is flattened along (y or x). False for an empty range.
Bool BallScreenRange(const Ball &ball, Int axis, Flt &lo, Flt &hi) {
  const Vec &across = axis == 0 ? CameraMatrix.y : CameraMatrix.x;
  Flt view_lo = axis == 0 ? D.viewRectScreen.min.x : D.viewRectScreen.min.y;
  Flt view_hi = axis == 0 ? D.viewRectScreen.max.x : D.viewRectScreen.max.y;
  Vec rel = ball.pos - CameraMatrix.pos;
  rel -= across * Dot(rel, across);
  Flt d = rel.length(), s = d > 0 ? ball.r / d : 1;
  // s is the sine of the half angle the flattened ball fills. At 1 or more the camera is within
  // its circle and no tangent exists, so the whole view range is taken; d of 0 lands here too.
  if (s >= 1) {
    lo = view_lo;
    hi = view_hi;
    return true;
  }
  // The unit offset towards the range's high side, negated in a mirrored view (whose projection
  // swaps the sides).
  Vec side = axis == 0 ? Cross(across, rel) : Cross(rel, across);
  side.normalize();
  if (Renderer.mirror) side = -side;
  // For r 3 and d 5, s is 0.6: the centre moves 1.8 nearer, to 3.2, and the offset is 3 * 0.8 =
  // 2.4, which puts the tangent points 4 from the camera.
  Vec centre = CameraMatrix.pos + rel - rel * (s * s);  // pulled towards the camera by r * s
  Vec offset = side * (ball.r * std::sqrt(1 - s * s));
  // The range starts crossed so that the first projected point sets both ends: in a view from -1
  // to 1, points at 0.2 and 0.5 give 0.2 to 0.5.
  lo = view_hi;
  hi = view_lo;
  for (Int sign = -1; sign <= 1; sign += 2) {
    Vec2 screen;
    Bool high = sign > 0;
    if (!WorldToScreen(centre + offset * Flt(sign), screen)) {
      (high ? hi : lo) = high ? view_hi : view_lo;
      continue;
    }
    Flt v = axis == 0 ? screen.x : screen.y;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  return lo <= hi;
}

Bool BallScreenRect(const Ball &ball, Rect &rect) {
  return BallScreenRange(ball, 0, rect.min.x, rect.max.x) && BallScreenRange(ball, 1, rect.min.y, rect.max.y);
}

// Joins the projections of the edges between corners, each cut at the near plane.
template <Int N, Int E>
Bool EdgesScreenRect(const Vec (&corner)[N], const Int (&edges)[E][2], Rect &rect) {
  const Vec &z = CameraMatrix.z;
  Flt near = Dot(CameraMatrix.pos, z) + D.view.from;
  ScreenBounds bounds;
  for (const auto &e : edges) {
    Vec a = corner[e[0]], b = corner[e[1]];
    Flt da = Dot(a, z) - near, db = Dot(b, z) - near;
    if (da < 0 && db < 0) continue;
    // At most one end is behind the plane here, so the two cuts never both run. With da -1 and db
    // 3, a moves a quarter of the way to b, onto the plane.
    if (da < 0) a += (b - a) * (da / (da - db));
    if (db < 0) b += (a - b) * (db / (db - da));
    Vec2 sa, sb;
    // The result is ignored because an end cut onto the near plane can fail the strict depth test
    // while its coordinates are still usable.
    WorldToScreen(a, sa);
    WorldToScreen(b, sb);
    bounds.add(sa);
    bounds.add(sb);
  }
  if (!bounds.valid()) return false;
  rect = bounds.rect;
  return true;
}

// Each pair differs in one bit of the corner index, so the table depends on the order toCorners
// writes.
constexpr Int ScreenBoxEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                       {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
constexpr Int ScreenPyramidEdges[8][2] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}, {2, 3}, {3, 4}, {4, 1}};
}  // namespace

Bool ToScreenRect(const Box &box, Rect &rect) {
  Vec corner[8];
  box.toCorners(corner);
  return EdgesScreenRect(corner, ScreenBoxEdges, rect);
}

Bool ToScreenRect(const OBox &obox, Rect &rect) {
  Vec corner[8];
  obox.toCorners(corner);
  return EdgesScreenRect(corner, ScreenBoxEdges, rect);
}

Bool ToScreenRect(const Pyramid &pyramid, Rect &rect) {
  Vec corner[5];
  pyramid.toCorners(corner);
  return EdgesScreenRect(corner, ScreenPyramidEdges, rect);
}

Bool ToScreenRect(const Ball &ball, Rect &rect) {
  if (!Frustum(ball)) return false;
  if (Cuts(CameraMatrix.pos, ball)) {
    rect = D.viewRectScreen;
    return true;
  }
  return BallScreenRect(ball, rect);
}

Bool ToScreenRect(const Capsule &capsule, Rect &rect) {
  if (!Frustum(capsule)) return false;
  if (Cuts(CameraMatrix.pos, capsule)) {
    rect = D.viewRectScreen;
    return true;
  }
  // The end balls' centres sit r inside the tips: h 6 and r 1 put them 2 either side of pos.
  Vec half = capsule.up * (capsule.h * 0.5f - capsule.r);
  Rect a, b;
  Bool has_a = BallScreenRect(Ball(capsule.r, capsule.pos + half), a);
  Bool has_b = BallScreenRect(Ball(capsule.r, capsule.pos - half), b);
  if (has_a && has_b) a.include(b);
  rect = has_a ? a : b;
  return has_a || has_b;
}

Bool ToScreenRect(const Shape &shape, Rect &rect) {
  switch (shape.type) {
    case SHAPE_BOX: return ToScreenRect(shape.box, rect);
    case SHAPE_OBOX: return ToScreenRect(shape.obox, rect);
    case SHAPE_BALL: return ToScreenRect(shape.ball, rect);
    case SHAPE_CAPSULE: return ToScreenRect(shape.capsule, rect);
    case SHAPE_PYRAMID: return ToScreenRect(shape.pyramid, rect);
    default: return false;
  }
}

Bool ToScreenRect(const Shape *shapes, Int count, Rect &rect) {
  Bool any = false;
  for (Int i = 0; i < count; i++) {
    Rect r;
    if (!ToScreenRect(shapes[i], r)) continue;
    if (any)
      rect.include(r);
    else
      rect = r;
    any = true;
  }
  return any;
}
}  // namespace XN
