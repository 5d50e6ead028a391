#include "geometry/PolyClip.h"

#include "geometry/PolyClipWalk.h"
#include "memory/Memt.h"
#include "memory/SortCore.h"

namespace XN {
namespace {
// Component by component a + (b - a)*t.
void CrossPosition(Vec &out, const Vec &a, const Vec &b, Flt t) {
  out = Vec(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}

// One point of the hull scan: the point, its slope seen from the start point and its negated
// height above it.
struct HullRecord {
  Flt x, y, slope, neg_dy;
};

// Falling slope, then rising height on equal slopes. Written with comparison results rather
// than branches: the sort's compares of random points are unpredictable.
Int CompareHullRecords(const HullRecord &a, const HullRecord &b) {
  Int by_slope = Int(b.slope > a.slope) - Int(b.slope < a.slope);
  return by_slope ? by_slope : Int(b.neg_dy > a.neg_dy) - Int(b.neg_dy < a.neg_dy);
}

constexpr Flt HullSlopeMax = 3.4028235e38f;
constexpr Int HullInlineRecords = 4096;
}  // namespace

void ClipPoly(const Memp<Vec> &poly, const Plane &plane, Memp<Vec> output) { ClipPolyWalk(poly, plane, output, CrossPosition); }
void SplitPoly(const Memp<Vec> &poly, const Plane &plane, Memp<Vec> front, Memp<Vec> back) {
  SplitPolyWalk(poly, plane, front, back, CrossPosition);
}

void ConvexHull2D(Memp<Vec> hull, const Vec *point, Int points) {
  hull.clear();
  if (points < 1 || !point) return;
  if (points == 1) {
    hull.New() = Vec(point[0].x, point[0].y, 0);
    return;
  }
  const Vec *s = &point[points - 1];
  for (Int i = points - 2; i >= 0; i--)
    if (point[i].x < s->x || (point[i].x == s->x && point[i].y < s->y)) s = &point[i];

  Memt<HullRecord, HullInlineRecords * Int(sizeof(HullRecord))> records;
  records.setNum(points);
  for (Int i = 0; i < points; i++) {
    const Vec &p = point[i];
    Flt dx = p.x - s->x, dy = p.y - s->y;
    Flt slope = dx != 0 ? dy / dx : dy >= 0 ? HullSlopeMax : -HullSlopeMax;
    records[i] = {p.x, p.y, slope, -dy};
  }
  SortTyped(records.data(), points, CompareHullRecords);

  hull.New() = Vec(records[0].x, records[0].y, 0);
  hull.New() = Vec(records[1].x, records[1].y, 0);
  for (Int i = 2; i < points; i++) {
    const HullRecord &r = records[i];
    for (Int n; (n = hull.elms()) >= 2;) {
      const Vec &a = *hull[n - 1], &b = *hull[n - 2];
      if (!((a.x - r.x) * (b.y - r.y) - (a.y - r.y) * (b.x - r.x) <= 0)) break;
      hull.removeLast();
    }
    hull.New() = Vec(r.x, r.y, 0);
  }
}
}  // namespace XN
