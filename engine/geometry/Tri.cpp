/*
 * Computes normals, areas, winding, validity and fan splits of triangles, plus tetrahedron volume
 * and an angle from side lengths. Templates hold the work shared by the 2-D, 3-D, float and double
 * types, and the members forward to them.
 */
#include "geometry/Tri.h"

#include <algorithm>
#include <cmath>

#include "geometry/FaceEdges.h"
#include "geometry/TriApart.h"

namespace XN {
namespace {
template <typename T> T &SetTri(T &t, const decltype(T::n) &p0, const decltype(T::n) &p1, const decltype(T::n) &p2,
                                const decltype(T::n) *normal) {
  t.p[0] = p0;
  t.p[1] = p1;
  t.p[2] = p2;
  // A given normal is stored as it is, without normalising or checking it against the corners.
  t.n = normal ? *normal : GetNormal(p0, p1, p2);
  return t;
}

template <typename T> auto TriArea(const T &t) {
  auto c = Cross(t.p[0] - t.p[2], t.p[1] - t.p[0]);
  using R = VecComp<std::remove_cvref_t<decltype(t.p[0])>>;
  // Cross gives a vector in 3-D and a signed number in 2-D, so the presence of length() picks the
  // branch. Corners (0, 0), (4, 0), (0, 3) give 12 and an area of 6.
  if constexpr (requires { c.length(); })
    return R(0.5) * c.length();
  else
    return R(0.5) * std::fabs(c);
}

template <typename T> Bool TriClockwise(const T &t) { return Cross(t.p[1] - t.p[0], t.p[2] - t.p[0]) < 0; }

// The fan of Tri2::splitFan; set puts a corner into an output triangle.
template <typename T, typename V> void SplitFan(const T &t, T *tris, Int count) {
  if (count < 1) return;
  const V &p0 = t.p[0], &p1 = t.p[1], &p2 = t.p[2];
  tris[0].p[1] = p1;
  tris[count - 1].p[0] = p0;
  tris[count - 1].p[2] = p2;
  Flt l1 = Dist(p0, p1), l2 = Dist(p0, p2), step = 1.0f / count;
  // Each split point goes to both neighbouring triangles, so their shared edge matches exactly.
  // With count 1 the loop is skipped and the corners set above form the whole triangle.
  for (Int i = count - 1; i >= 1; i--) {
    Flt f = i * step;
    V g = p1 + (p2 - p1) * f - p0;
    // g is relative to p0 here, so only its distance from p0 changes. For p0 (0, 0), p1 (1, 0), p2
    // (0, 1) and count 2 the chord middle (0.5, 0.5) moves out to about (0.707, 0.707).
    g.setLength(l1 + (l2 - l1) * f);
    g += p0;
    tris[i].p[1] = g;
    tris[i - 1].p[0] = p0;
    tris[i - 1].p[2] = g;
  }
}

// The exact test, out of line so the sure test stays short.
[[gnu::noinline]] Bool TriCornersApart(const Vec (&p)[3]) { return FaceCornersApart(p, 3); }
}  // namespace

Vec GetNormal(const Vec &p0, const Vec &p1, const Vec &p2) { return CrossN(p0 - p2, p1 - p0); }
VecD GetNormal(const VecD &p0, const VecD &p1, const VecD &p2) { return CrossN(p0 - p2, p1 - p0); }
Vec GetNormalU(const Vec &p0, const Vec &p1, const Vec &p2) { return Cross(p0 - p2, p1 - p0); }

Bool Tri2::valid() const { return FaceCornersApart(p, 3); }
Flt Tri2::area() const { return TriArea(*this); }
Bool Tri2::clockwise() const { return TriClockwise(*this); }
void Tri2::splitFan(Tri2 *tris, Int count) const { SplitFan<Tri2, Vec2>(*this, tris, count); }
Tri2 &Tri2::setArrow(Flt angle, Flt spread) {
  // Angle 0 with a spread of pi/2 gives the tip (1, 0) and tail corners near (-0.707, -0.707) and
  // (-0.707, 0.707), in clockwise order.
  Flt back = angle + PI, half = spread * 0.5f;
  p[0] = Vec2(Cos(angle), Sin(angle));
  p[1] = Vec2(Cos(back + half), Sin(back + half));
  p[2] = Vec2(Cos(back - half), Sin(back - half));
  return *this;
}

Dbl TriD2::area() const { return TriArea(*this); }
Bool TriD2::clockwise() const { return TriClockwise(*this); }

Tri &Tri::set(const Vec &p0, const Vec &p1, const Vec &p2, const Vec *normal) { return SetTri(*this, p0, p1, p2, normal); }
// The short test settles the clear cases; a false from it only means unsure, so the exact test
// then decides.
Bool Tri::valid() const { return TriCornersSurelyApart(p[0], p[1], p[2]) || TriCornersApart(p); }
Flt Tri::area() const { return TriArea(*this); }
Bool Tri::coplanar(const Tri &other) const { return FaceNearPlane(p, 3, other.p[0], other.n); }
void Tri::splitFan(Tri *tris, Int count) const {
  SplitFan<Tri, Vec>(*this, tris, count);
  // SplitFan writes corners only; the parts lie in this triangle's plane, so its normal fits them
  // all.
  for (Int i = 0; i < count; i++) tris[i].n = n;
}

// A normal that was handed to the Tri explicitly does not carry over.
TriD::TriD(const Tri &t) { set(t.p[0], t.p[1], t.p[2]); }
TriD &TriD::set(const VecD &p0, const VecD &p1, const VecD &p2, const VecD *normal) { return SetTri(*this, p0, p1, p2, normal); }
Dbl TriD::area() const { return TriArea(*this); }
Bool TriD::coplanar(const TriD &other) const { return FaceNearPlane(p, 3, other.p[0], other.n); }

Flt TetraVolume(const Vec &a, const Vec &b, const Vec &c, const Vec &d) {
  return std::fabs(Dot(Cross(b - d, c - d), a - d)) * 0.16666667f;
}

Flt AngleFromSides(Flt a, Flt b, Flt c) {
  Flt twice = 2 * a * b;
  // A zero side would divide by zero. Sides 3, 4 and 5 give (9 + 16 - 25) / 24 = 0, a right angle.
  return twice == 0 ? 0 : Acos((a * a + b * b - c * c) / twice);
}
}  // namespace XN
