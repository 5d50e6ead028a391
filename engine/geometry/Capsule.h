#pragma once
// The capsule: a cylinder with a hemisphere on each end. r is the radius, h the whole height from
// tip to tip (caps included), pos the centre and up the unit direction of the axis. Its inner
// segment runs from pos - up*(h/2 - r) to pos + up*(h/2 - r); every test works on that segment
// and r. A capsule is well formed when h >= 2r; nothing enforces it, and with h < 2r the segment's
// ends swap sides. Plain values that own nothing; any thread, except drawing (CapsuleDraw.cpp of
// the graphics folder: main thread only, through VtxInd).
//
// The transforms and their scale rules are those of geometry/AxialOps.h (shared with the tube);
// the point test is in geometry/CapsuleCuts.h.
#include "geometry/AxialOps.h"
#include "math/RawValue.h"
#include "math/Vec.h"

namespace XN {
struct Color;

struct Capsule : AxialOps<Capsule> {
  using AxialOps::AxialOps;

  // Around the segment from -> to: pos its middle, up its direction (zero for equal points),
  // h its length plus 2r.
  Capsule &from(Flt r, const Vec &from, const Vec &to);

  using AxialOps::operator/=;
  // The inverse transforms: pos and up through Vec::div (normalized false; pos with m's
  // position for a Matrix, up by its axes only); up normalised, h times its old length, r
  // divided by the mean axis length of m.
  Capsule &operator/=(const Matrix3 &m);
  Capsule &operator/=(const Matrix &m);

  Vec segmentStart() const { return pos - up * (h * 0.5f - r); }
  Vec segmentEnd() const { return pos + up * (h * 0.5f - r); }

  // The point of the capsule furthest along -normal: the end of the inner segment further
  // along -normal (its middle when the axis is perpendicular to normal), moved by r along
  // -normal.
  Vec nearest(const Vec &normal) const;

  // When h <= 2r + EPS: the ball of radius h/2 at pos. Otherwise the side as a tube of height
  // h - 2r and the two caps as ball zones about up, with n segments around (negative: 24, below
  // 3: 3) and n/3 along each cap (at least 3).
  void draw(const Color &color, Bool fill, Int resolution) const;
};

inline Capsule operator/(Capsule c, const Matrix3 &m) { return c /= m; }
inline Capsule operator/(Capsule c, const Matrix &m) { return c /= m; }

static_assert(RawValueLayout<Capsule, 32>);
}  // namespace XN
