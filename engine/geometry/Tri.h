#pragma once
// Triangles: three corners p, and for the 3-D forms the unit normal n after them. Narrowing to
// float rounds every component to the nearest Flt; the normal is converted, not computed again.
#include "math/RawValue.h"
#include "math/Vec.h"
#include "math/Vec2.h"

namespace XN {
struct TriD2;

struct Tri2 {
  Vec2 p[3];

  Tri2() = default;
  explicit constexpr Tri2(const TriD2 &t);
};

struct TriD2 {
  VecD2 p[3];

  TriD2() = default;
  constexpr TriD2(const Tri2 &t) : p{t.p[0], t.p[1], t.p[2]} {}  // exact
};

constexpr Tri2::Tri2(const TriD2 &t) : p{Vec2(t.p[0]), Vec2(t.p[1]), Vec2(t.p[2])} {}

struct TriD {
  VecD p[3];
  VecD n;
};

struct Tri {
  Vec p[3];
  Vec n;

  Tri() = default;
  explicit constexpr Tri(const TriD &t) : p{Vec(t.p[0]), Vec(t.p[1]), Vec(t.p[2])}, n(t.n) {}
};

static_assert(RawValueLayout<Tri2, 24>);
static_assert(RawValueLayout<TriD2, 48>);
static_assert(RawValueLayout<Tri, 48>);
static_assert(RawValueLayout<TriD, 96>);
}  // namespace XN
