/*
 * Turns one obstacle shape into a Recast area marking on a compact heightfield. MarkPathObstacle
 * picks a box, an upright cylinder or a convex prism by the shape's kind, and the three helpers
 * extend it downward and call Recast. Widening by the agent radius is done partly by the caller
 * and partly by the helpers, so each must be changed with the other in view.
 */
#include "game/PathObstacleMark.h"

#include <recastnavigation/Recast.h>

#include <algorithm>

#include "geometry/PolyClip.h"
#include "geometry/Shape.h"
#include "memory/Memc.h"

namespace XN {
namespace {
constexpr Byte ObstacleArea = 63;

// (v.z, -v.x) of the x-z vector v, made unit (zero stays zero).
Vec2 ObstacleNormal(Flt x, Flt z) {
  Vec2 n(z, -x);
  n.normalize();
  return n;
}

// The prism over the x-z hull of the points, its corners bevelled outward by offset, between
// the points' lowest y minus h and their highest y.
void MarkObstacleHull(rcContext &ctx, rcCompactHeightfield &chf, const Vec *points, Int count, Flt offset, Flt h) {
  // count must not exceed the 16 slots of flat; the callers here pass 4, 5 or 8.
  if (count < 3) return;
  Box box;
  box.from(points, count);
  Vec flat[16];
  // The hull is taken in x and y, so the world's z travels in y until the points go to Recast.
  for (Int i = 0; i < count; i++) flat[i] = Vec(points[i].x, points[i].z, 0);
  Memc<Vec> hull;
  ConvexHull2D(hull, flat, count);
  const Int n = hull.elms();
  if (n < 3) return;
  Memc<Vec> poly;  // x, y, z for Recast
  for (Int i = 0; i < n; i++) {
    const Vec &p = hull[i], &prev = hull[(i + n - 1) % n], &next = hull[(i + 1) % n];
    // The normals of the edges before and after p, outward for a hull in this winding: corner (0,
    // 0) between prev (1, 0) and next (0, 1) gives (0, -1) and (-1, 0), so offset 0.5 yields (0,
    // -0.5) and (-0.5, 0).
    const Vec2 a = ObstacleNormal(prev.x - p.x, prev.y - p.y), b = ObstacleNormal(p.x - next.x, p.y - next.y);
    poly.add(Vec(p.x + offset * a.x, 0, p.y + offset * a.y));
    poly.add(Vec(p.x + offset * b.x, 0, p.y + offset * b.y));
  }
  rcMarkConvexPolyArea(&ctx, &poly[0].x, poly.elms(), box.min.y - h, box.max.y, ObstacleArea, chf);
}

void MarkObstacleBox(rcContext &ctx, rcCompactHeightfield &chf, Box box, Flt r, Flt h) {
  box.extend(Vec(r, 0, r));
  // A floor less than h below the obstacle is cut too, as the agent would not fit under it.
  box.min.y -= h;
  rcMarkBoxArea(&ctx, &box.min.x, &box.max.x, ObstacleArea, chf);
}

void MarkObstacleCylinder(rcContext &ctx, rcCompactHeightfield &chf, const Vec &centre, Flt radius, Flt half, Flt h) {
  // Only the bottom moves down: centre y 5, half 1 and h 2 give base 2 and height 4, so the top
  // stays at 6.
  const Vec base(centre.x, centre.y - (half + h), centre.z);
  rcMarkCylinderArea(&ctx, &base.x, radius, 2 * half + h, ObstacleArea, chf);
}
}  // namespace

void MarkPathObstacle(rcContext &ctx, rcCompactHeightfield &chf, const Shape &shape, Flt r, Flt h) {
  const Flt cs = chf.cs, ch = chf.ch, bevel = cs / 4 + r;
  switch (shape.type) {
    case SHAPE_POINT: {
      Box box(shape.point, shape.point);
      box.extendY(ch);
      MarkObstacleBox(ctx, chf, box, r, h);
    } break;
    case SHAPE_BOX: MarkObstacleBox(ctx, chf, shape.box, r, h); break;
    case SHAPE_BALL: MarkObstacleCylinder(ctx, chf, shape.ball.pos, shape.ball.r + r + cs / 2, shape.ball.r, h); break;
    case SHAPE_CAPSULE: MarkObstacleCylinder(ctx, chf, shape.capsule.pos, shape.capsule.r + r + cs / 2, shape.capsule.h / 2, h); break;
    case SHAPE_TUBE: MarkObstacleCylinder(ctx, chf, shape.tube.pos, shape.tube.r + r + cs / 2, shape.tube.h / 2, h); break;
    case SHAPE_EDGE: {
      const Vec &s = shape.edge.p[0], &e = shape.edge.p[1];
      Vec2 dir(e.x - s.x, e.z - s.z);
      // A vertical edge has no direction in x and z; this one keeps its footprint a square 2 *
      // bevel a side.
      if (!(dir.normalize() > 0)) dir = Vec2(0, 1);
      dir *= bevel;
      const Vec2 perp(dir.y, -dir.x);
      const Flt low = std::min(s.y, e.y) - ch, high = std::max(s.y, e.y) + ch;
      // The corners are already widened by bevel, hence offset 0 below. Low and high may sit on
      // any corner, because only their extremes are used.
      const Vec quad[4] = {Vec(s.x - dir.x + perp.x, low, s.z - dir.y + perp.y), Vec(s.x - dir.x - perp.x, high, s.z - dir.y - perp.y),
                           Vec(e.x + dir.x - perp.x, low, e.z + dir.y - perp.y), Vec(e.x + dir.x + perp.x, high, e.z + dir.y + perp.y)};
      MarkObstacleHull(ctx, chf, quad, 4, 0, h);
    } break;
    case SHAPE_OBOX: {
      Vec corners[8];
      shape.obox.toCorners(corners);
      MarkObstacleHull(ctx, chf, corners, 8, bevel, h);
    } break;
    case SHAPE_PYRAMID: {
      Vec corners[5];
      shape.pyramid.toCorners(corners);
      MarkObstacleHull(ctx, chf, corners, 5, bevel, h);
    } break;
    default: break;
  }
}
}  // namespace XN
