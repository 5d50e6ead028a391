#include "geometry/BoxDist.h"

#include <cmath>
#include <utility>

#include "geometry/EdgeDist.h"
#include "math/ScalarMath.h"
#include "math/VecGeometry.h"

namespace XN {
namespace {
constexpr Flt Vec::*const SlabAxes[3] = {&Vec::x, &Vec::y, &Vec::z};

// How far c lies beyond the range [min, max]; 0 within it.
Flt BeyondRange(Flt c, Flt min, Flt max) { return c < min ? min - c : c > max ? c - max : 0; }

Vec LocalToBox(const Vec &point, const OBox &obox) {
  Vec local = point;
  local.div(obox.matrix, true);
  return local;
}
Edge LocalToBox(const Edge &edge, const OBox &obox) {
  Edge local = edge;
  return local.div(obox.matrix, true);
}
}  // namespace

Flt Dist2(const Vec &point, const Box &box) {
  Flt x = BeyondRange(point.x, box.min.x, box.max.x), y = BeyondRange(point.y, box.min.y, box.max.y),
      z = BeyondRange(point.z, box.min.z, box.max.z);
  return x * x + y * y + z * z;
}
Flt Dist2(const Vec &point, const OBox &obox) { return Dist2(LocalToBox(point, obox), obox.box); }

Flt Dist(const Vec &point, const Box &box) {
  Flt x = BeyondRange(point.x, box.min.x, box.max.x), y = BeyondRange(point.y, box.min.y, box.max.y),
      z = BeyondRange(point.z, box.min.z, box.max.z);
  Int outside = (x > 0) + (y > 0) + (z > 0);
  if (outside <= 1) return x + y + z;  // at most one of them is not 0
  return SqrtS(x * x + y * y + z * z);
}
Flt Dist(const Vec &point, const OBox &obox) { return Dist(LocalToBox(point, obox), obox.box); }

Flt Dist(const Box &a, const Box &b) {
  auto gap = [](Flt a_min, Flt a_max, Flt b_min, Flt b_max) {
    Flt g = std::fabs((a_min + a_max) * 0.5f - (b_min + b_max) * 0.5f) - ((a_max - a_min) + (b_max - b_min)) * 0.5f;
    return g < 0 ? 0.0f : g;
  };
  Flt x = gap(a.min.x, a.max.x, b.min.x, b.max.x), y = gap(a.min.y, a.max.y, b.min.y, b.max.y), z = gap(a.min.z, a.max.z, b.min.z, b.max.z);
  return SqrtS(x * x + y * y + z * z);
}

Flt Dist(const Edge &edge, const Box &box) {
  const Vec centre = (box.min + box.max) * 0.5f, half = (box.max - box.min) * 0.5f;
  // Each axis splits every piece into its parts below, inside and above the box's range, then
  // folds the box onto the centre along that axis (coordinate c becomes max(|c| - h, 0)). After
  // the three axes a piece's distance to the origin is its distance to the box. At most three
  // pieces per piece and axis: 27 in the end.
  Edge lists[2][27];
  Int counts[2] = {1, 0};
  lists[0][0] = Edge{{edge.p[0] - centre, edge.p[1] - centre}};
  Int cur = 0;
  for (Flt Vec::*axis : SlabAxes) {
    const Flt h = half.*axis;
    Edge *out = lists[cur ^ 1];
    Int n = 0;
    for (Int i = 0; i < counts[cur]; i++) {
      Vec a = lists[cur][i].p[0], b = lists[cur][i].p[1];
      if (a.*axis > b.*axis) std::swap(a, b);
      const Flt lo = a.*axis, hi = b.*axis;
      Vec from = a, to = b;  // the part inside the range
      if (lo < -h) {
        if (hi > -h) {
          from = a + (b - a) * ((-h - lo) / (hi - lo));
          out[n++] = Edge{{a, from}};
        } else {
          out[n++] = Edge{{a, b}};
        }
      }
      if (hi > h) {
        if (lo < h) {
          to = a + (b - a) * ((h - lo) / (hi - lo));
          out[n++] = Edge{{to, b}};
        } else {
          out[n++] = Edge{{a, b}};
        }
      }
      if (lo <= h && hi >= -h) out[n++] = Edge{{from, to}};
    }
    for (Int i = 0; i < n; i++) {
      for (Vec &p : out[i].p) {
        Flt folded = std::fabs(p.*axis) - h;
        p.*axis = folded > 0 ? folded : 0;
      }
    }
    counts[cur ^ 1] = n;
    cur ^= 1;
  }
  Flt nearest = 3.4028235e38f;
  for (Int i = 0; i < counts[cur]; i++) {
    Flt d = DistPointEdge(Vec(0, 0, 0), lists[cur][i].p[0], lists[cur][i].p[1]);
    if (d < nearest) nearest = d;
  }
  return nearest;
}
Flt Dist(const Edge &edge, const OBox &obox) { return Dist(LocalToBox(edge, obox), obox.box); }

Flt Dist(const Box &box, const Plane &plane) {
  const Vec &n = plane.normal;
  Vec lowest(n.x <= 0 ? box.max.x : box.min.x, n.y <= 0 ? box.max.y : box.min.y, n.z <= 0 ? box.max.z : box.min.z);
  return DistPointPlane(lowest, plane.pos, n);
}
Flt Dist(const OBox &obox, const Plane &plane) {
  const Matrix &m = obox.matrix;
  Flt d = DistPointPlane(obox.box.min * m, plane.pos, plane.normal);
  const Vec size = obox.box.max - obox.box.min;
  const Vec *axes[3] = {&m.x, &m.y, &m.z};
  for (Int k = 0; k < 3; k++) {
    Flt e = Dot(*axes[k], plane.normal);
    if (e < 0) d += size.*SlabAxes[k] * e;
  }
  return d;
}
}  // namespace XN
