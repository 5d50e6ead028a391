#pragma once
// Triangles: three corners p, and for the 3-D forms the unit normal n after them. Plain values
// that own nothing; any thread.
//
// The normal of a 3-D triangle is stored, not derived on each use: set computes it (GetNormal),
// arithmetic (geometry/TriOps.h) keeps it. GetNormal(p0, p1, p2) = CrossN(p0 - p2, p1 - p0), the
// front-face normal of the corner order p0, p1, p2; collinear corners give a zero normal. A 2-D
// triangle winds clockwise when Cross(p1 - p0, p2 - p0) < 0. Narrowing to float rounds every
// component to the nearest Flt and converts the normal; widening a Tri to a TriD computes the
// normal again in double from the widened corners.
//
// The inside, distance, cut and sweep tests are in geometry/TriInside.h, TriDist.h and
// TriCuts.h, barycentric weights in geometry/TriBlend.h. Drawing (TriDraw.cpp of the graphics
// folder, main thread only, through VtxInd): filled as one triangle, or the outline as a line
// strip p0, p1, p2, p0; nothing is queued when the vertex buffer has no room, and the drawing
// still ends. The double forms draw in Flt.
#include "math/RawValue.h"
#include "math/Vec.h"
#include "math/Vec2.h"

namespace XN {
struct Color;
struct TriD2;
struct TriD;

struct Tri2 {
  Vec2 p[3];

  Tri2() = default;
  constexpr Tri2(const Vec2 &p0, const Vec2 &p1, const Vec2 &p2) : p{p0, p1, p2} {}
  explicit constexpr Tri2(const TriD2 &t);

  // Every corner farther than EPS from the line through the other two (a NaN gives false).
  Bool valid() const;
  Flt area() const;  // 0.5*|Cross(p0 - p2, p1 - p0)|
  Bool clockwise() const;
  void draw(const Color &color, Bool fill) const;
  // Splits into count triangles (nothing for count < 1) that share p0 and fan from p1 to p2:
  // tris[k] = (p0, g_k, g_k+1) with g_0 = p1, g_count = p2, and between them the points at the
  // fractions k/count of the chord p1-p2, moved along their direction from p0 to the distance
  // that runs linearly from |p0p1| to |p0p2| (so a fan of equal sides follows the circle).
  void splitFan(Tri2 *tris, Int count) const;
  // A triangle in the unit circle pointing toward angle: p0 at angle, p1 and p2 at
  // angle + pi +/- spread/2.
  Tri2 &setArrow(Flt angle, Flt spread);
};

struct TriD2 {
  VecD2 p[3];

  TriD2() = default;
  constexpr TriD2(const VecD2 &p0, const VecD2 &p1, const VecD2 &p2) : p{p0, p1, p2} {}
  constexpr TriD2(const Tri2 &t) : p{t.p[0], t.p[1], t.p[2]} {}  // exact

  Dbl area() const;
  Bool clockwise() const;
  void draw(const Color &color, Bool fill) const;
};

constexpr Tri2::Tri2(const TriD2 &t) : p{Vec2(t.p[0]), Vec2(t.p[1]), Vec2(t.p[2])} {}

struct Tri {
  Vec p[3];
  Vec n;

  Tri() = default;
  explicit constexpr Tri(const TriD &t);

  // The corners, and the normal given (when not null) or GetNormal of them.
  Tri &set(const Vec &p0, const Vec &p1, const Vec &p2, const Vec *normal = nullptr);
  Bool valid() const;  // as Tri2::valid in 3-D
  Flt area() const;    // 0.5*length of Cross(p0 - p2, p1 - p0)
  // Every corner within EPS of the other triangle's plane (through its p0 with its n).
  Bool coplanar(const Tri &other) const;
  void draw(const Color &color, Bool fill) const;
  void splitFan(Tri *tris, Int count) const;  // as Tri2::splitFan, each part with this normal
};

struct TriD {
  VecD p[3];
  VecD n;

  TriD() = default;
  TriD(const Tri &t);  // the corners widened, the normal computed again from them

  TriD &set(const VecD &p0, const VecD &p1, const VecD &p2, const VecD *normal = nullptr);
  Dbl area() const;
  Bool coplanar(const TriD &other) const;  // within EPSD
  void draw(const Color &color, Bool fill) const;
};

constexpr Tri::Tri(const TriD &t) : p{Vec(t.p[0]), Vec(t.p[1]), Vec(t.p[2])}, n(t.n) {}

// CrossN(p0 - p2, p1 - p0); GetNormalU leaves it unnormalised (its length is twice the area).
Vec GetNormal(const Vec &p0, const Vec &p1, const Vec &p2);
VecD GetNormal(const VecD &p0, const VecD &p1, const VecD &p2);
Vec GetNormalU(const Vec &p0, const Vec &p1, const Vec &p2);

// |Dot(Cross(b - d, c - d), a - d)| times the Flt nearest 1/6.
Flt TetraVolume(const Vec &a, const Vec &b, const Vec &c, const Vec &d);
// The angle between the sides of lengths a and b, opposite the side c, by the law of cosines:
// Acos((a*a + b*b - c*c)/(2*a*b)) with the ratio clamped to [-1, 1]; 0 when 2*a*b is 0.
Flt AngleFromSides(Flt a, Flt b, Flt c);

static_assert(RawValueLayout<Tri2, 24>);
static_assert(RawValueLayout<TriD2, 48>);
static_assert(RawValueLayout<Tri, 48>);
static_assert(RawValueLayout<TriD, 96>);
}  // namespace XN
