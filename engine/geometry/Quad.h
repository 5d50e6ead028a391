#pragma once
// Quads: four corners p0 to p3 in order around the face, and for the 3-D forms the unit normal
// n after them, GetNormal(p0, p1, p3) (geometry/Tri.h), the normal at p0. Where a quad is
// treated as two triangles it is split along the diagonal p1-p3 into (p0, p1, p3) and
// (p1, p2, p3). A 2-D quad winds clockwise when Cross(p1 - p0, p3 - p0) < 0. Plain values that
// own nothing; any thread. Widening a Quad to a QuadD computes the normal again in double;
// narrowing converts all fifteen values.
//
// The inside, distance and sweep tests are in geometry/QuadTests.h. Drawing (QuadDraw.cpp of the
// graphics folder, main thread only, through VtxInd): filled as a strip p0, p1, p3, p2, or the
// outline as a line strip p0, p1, p2, p3, p0; nothing is queued when the vertex buffer has no room,
// and the drawing still ends.
#include "math/RawValue.h"
#include "math/Vec.h"
#include "math/Vec2.h"

namespace XN {
struct Color;
struct QuadD;

struct Quad2 {
  Vec2 p[4];

  // Every corner farther than EPS from the line through its two neighbours (a NaN gives false).
  Bool valid() const;
  Flt area() const;  // half the absolute sum of the two triangles' signed areas
  Bool clockwise() const;
  // The turns at all corners agree in sign (corners without a turn agree with any).
  Bool convex() const;
  void draw(const Color &color, Bool fill) const;
};

struct QuadD2 {
  VecD2 p[4];

  Dbl area() const;
  Bool clockwise() const;
};

struct Quad {
  Vec p[4];
  Vec n;

  Quad() = default;
  explicit constexpr Quad(const QuadD &q);

  // The corners, and the normal given (when not null) or GetNormal(p0, p1, p3).
  Quad &set(const Vec &p0, const Vec &p1, const Vec &p2, const Vec &p3, const Vec *normal = nullptr);
  Bool valid() const;
  Flt area() const;    // the two triangles' areas added
  Bool convex() const;  // as Quad2::convex with the turns measured along n
  // Every corner within EPS of the other quad's plane (through its p0 with its n).
  Bool coplanar(const Quad &other) const;
  void draw(const Color &color, Bool fill) const;
};

struct QuadD {
  VecD p[4];
  VecD n;

  QuadD() = default;
  QuadD(const Quad &q);

  QuadD &set(const VecD &p0, const VecD &p1, const VecD &p2, const VecD &p3, const VecD *normal = nullptr);
  Dbl area() const;
};

constexpr Quad::Quad(const QuadD &q) : p{Vec(q.p[0]), Vec(q.p[1]), Vec(q.p[2]), Vec(q.p[3])}, n(q.n) {}

static_assert(RawValueLayout<Quad2, 32>);
static_assert(RawValueLayout<QuadD2, 64>);
static_assert(RawValueLayout<Quad, 60>);
static_assert(RawValueLayout<QuadD, 120>);
}  // namespace XN
