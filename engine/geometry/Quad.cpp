/*
 * Builds quads and answers questions about their shape. Float and double forms share templates,
 * which differ between 2-D and 3-D only where a signed cross product must give way to a length or
 * a normal. The areas add up the two triangles beside the diagonal p1-p3, while convexity looks at
 * all four corners.
 */
#include "geometry/Quad.h"

#include "geometry/FaceEdges.h"
#include "geometry/Tri.h"

namespace XN {
namespace {
template <typename V> auto QuadArea2D(const V *p) {
  // The signed halves are summed before fabs, so a dent at p2 subtracts: for (0, 0), (4, 0), (1,
  // 1), (0, 4) the cross products are -8 and 16, and the area is 4.
  return VecComp<V>(0.5) * std::fabs(Cross(p[2] - p[1], p[3] - p[1]) + Cross(p[1] - p[0], p[3] - p[0]));
}

template <typename V> auto QuadArea3D(const V *p) {
  return VecComp<V>(0.5) * Cross(p[2] - p[1], p[3] - p[1]).length() + VecComp<V>(0.5) * Cross(p[1] - p[0], p[3] - p[0]).length();
}

template <typename Q, typename V> Q &SetQuad(Q &q, const V &p0, const V &p1, const V &p2, const V &p3, const V *normal) {
  q.p[0] = p0;
  q.p[1] = p1;
  q.p[2] = p2;
  q.p[3] = p3;
  q.n = normal ? *normal : GetNormal(p0, p1, p3);
  return q;
}

// The turn at each corner, (next - corner) against (previous - corner), by its sign; all the
// non-zero ones must agree.
template <typename V, typename Turn> Bool TurnsAgree(const V *p, Turn turn) {
  Int first = 0;
  for (Int i = 0; i < 4; i++) {
    Int s = Sign(turn(p[(i + 1) % 4] - p[i], p[(i + 3) % 4] - p[i]));
    if (s == 0) continue;
    if (first == 0)
      first = s;
    else if (s != first)
      return false;
  }
  // Also reached when no corner turns at all, so four corners on one line count as convex.
  return true;
}
}  // namespace

Bool Quad2::valid() const { return FaceCornersApart(p, 4); }
Flt Quad2::area() const { return QuadArea2D(p); }
Bool Quad2::clockwise() const { return Cross(p[1] - p[0], p[3] - p[0]) < 0; }
Bool Quad2::convex() const {
  return TurnsAgree(p, [](const Vec2 &next, const Vec2 &prev) { return Cross(next, prev); });
}

Dbl QuadD2::area() const { return QuadArea2D(p); }
Bool QuadD2::clockwise() const { return Cross(p[1] - p[0], p[3] - p[0]) < 0; }

Quad &Quad::set(const Vec &p0, const Vec &p1, const Vec &p2, const Vec &p3, const Vec *normal) {
  return SetQuad(*this, p0, p1, p2, p3, normal);
}
Bool Quad::valid() const { return FaceCornersApart(p, 4); }
Flt Quad::area() const { return QuadArea3D(p); }
Bool Quad::convex() const {
  // Reversing n reverses the sign of every turn together, so the result does not depend on the
  // side n points to.
  return TurnsAgree(p, [this](const Vec &next, const Vec &prev) { return Dot(n, Cross(next, prev)); });
}
Bool Quad::coplanar(const Quad &other) const { return FaceNearPlane(p, 4, other.p[0], other.n); }

// No normal is passed on, so one that was given by hand to the source quad is not carried over.
QuadD::QuadD(const Quad &q) { set(q.p[0], q.p[1], q.p[2], q.p[3]); }
QuadD &QuadD::set(const VecD &p0, const VecD &p1, const VecD &p2, const VecD &p3, const VecD *normal) {
  return SetQuad(*this, p0, p1, p2, p3, normal);
}
Dbl QuadD::area() const { return QuadArea3D(p); }
}  // namespace XN
