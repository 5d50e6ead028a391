#pragma once
// Orientation records: dir is the forward unit vector and perp the up unit vector, perpendicular
// to it; the right axis is not stored (it is Cross(perp, dir)). OrientP adds a position.
#include "math/RawValue.h"
#include "math/Vec.h"

namespace XN {
struct Orient {
  Vec dir, perp;

  Orient() = default;
  constexpr Orient(const Vec &dir, const Vec &perp) : dir(dir), perp(perp) {}
};

struct OrientP : Orient {
  Vec pos;

  OrientP() = default;
  constexpr OrientP(const Vec &dir, const Vec &perp, const Vec &pos) : Orient(dir, perp), pos(pos) {}
};

static_assert(RawValueLayout<Orient, 24>);
static_assert(RawValueLayout<OrientP, 36>);
}  // namespace XN
