// Random points of rectangles, triangles, quads and edges: inside them or on their outlines.
// Each draw is its own statement, so the order of the draws is fixed.
#include "math/Edge.h"
#include "geometry/Quad.h"
#include "geometry/Rect.h"
#include "geometry/Tri.h"
#include "math/Random.h"
#include "math/VecGeometry.h"

namespace XN {
namespace {
Tri2 TriOf(const Vec2 &p0, const Vec2 &p1, const Vec2 &p2) { return Tri2(p0, p1, p2); }
Tri TriOf(const Vec &p0, const Vec &p1, const Vec &p2) { return Tri().set(p0, p1, p2); }

// The interior point of the triangle for two draws; a pair beyond the diagonal is folded back.
template <typename T> auto PointInTri(Random &random, const T &tri) {
  Flt a = random.flt();
  Flt c = random.flt();
  if (a + c > 1) {
    a = 1 - a;
    c = 1 - c;
  }
  return tri.p[0] + (tri.p[1] - tri.p[0]) * a + (tri.p[2] - tri.p[0]) * c;
}

// The outline of a closed polygon of N corners: one draw times the perimeter is walked side by
// side; a side takes the rest when it is strictly longer, and p[0] takes what none took.
template <Int N, typename V> V PointOnOutline(Random &random, const V (&p)[N]) {
  Flt length[N], total = 0;
  for (Int i = 0; i < N; i++) total += length[i] = Dist(p[i], p[(i + 1) % N]);
  Flt t = random.flt() * total;
  for (Int i = 0; i < N; i++) {
    if (length[i] > t) return p[i] + (p[(i + 1) % N] - p[i]) * (t / length[i]);
    t -= length[i];
  }
  return p[0];
}

// Triangle A = (p0, p1, p3) when its share of the area is at least the first draw, else
// B = (p1, p2, p3); then that triangle's interior point.
template <typename Q> auto PointInQuad(Random &random, const Q &quad) {
  auto a = TriOf(quad.p[0], quad.p[1], quad.p[3]), b = TriOf(quad.p[1], quad.p[2], quad.p[3]);
  Flt area_a = a.area(), area_b = b.area();
  return area_a >= random.flt() * (area_a + area_b) ? PointInTri(random, a) : PointInTri(random, b);
}
}  // namespace

Vec2 Random::point(const Rect &rect, Bool inside) {
  Flt w = rect.max.x - rect.min.x, h = rect.max.y - rect.min.y;
  if (inside) {
    Flt x = rect.min.x + flt() * w;
    Flt y = rect.min.y + flt() * h;
    return Vec2(x, y);
  }
  Flt t = flt() * (2 * (w + h));
  if (t <= w) return Vec2(rect.min.x + t, rect.min.y);  // bottom
  t -= w;
  if (t <= w) return Vec2(rect.min.x + t, rect.max.y);  // top
  if (h >= t - w) return Vec2(rect.min.x, rect.min.y + (t - w));  // left
  return Vec2(rect.max.x, rect.min.y + (t - w - h));  // right
}

Vec2 Random::point(const Tri2 &tri, Bool inside) { return inside ? PointInTri(*this, tri) : PointOnOutline(*this, tri.p); }
Vec Random::point(const Tri &tri, Bool inside) { return inside ? PointInTri(*this, tri) : PointOnOutline(*this, tri.p); }
Vec2 Random::point(const Quad2 &quad, Bool inside) { return inside ? PointInQuad(*this, quad) : PointOnOutline(*this, quad.p); }
Vec Random::point(const Quad &quad, Bool inside) { return inside ? PointInQuad(*this, quad) : PointOnOutline(*this, quad.p); }

Vec Random::point(const Edge &edge) { return edge.p[0] + (edge.p[1] - edge.p[0]) * flt(); }
}  // namespace XN
