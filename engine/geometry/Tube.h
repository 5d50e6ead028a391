#pragma once
// The tube: a finite cylinder with flat end discs. r is the radius, h the length of the cylinder,
// pos the centre of its axis and up the unit axis; the solid is every point within r of the
// axis segment from pos - up*h/2 to pos + up*h/2 whose height along up lies within h/2. Nothing
// enforces r >= 0 or h >= 0. Plain values that own nothing; any thread, except drawing
// (RevolutionDraw.cpp of the graphics folder: main thread only, through VtxInd).
//
// The transforms and their scale rules are those of geometry/AxialOps.h (shared with the
// capsule); tests and the point sweep are in geometry/TubeCuts.h.
#include "geometry/AxialOps.h"
#include "math/RawValue.h"
#include "math/Vec.h"

namespace XN {
struct Color;

struct Tube : AxialOps<Tube> {
  using AxialOps::AxialOps;

  // Around the segment from -> to: pos its middle, up its direction (zero for equal points), h
  // its length.
  Tube &from(Flt r, const Vec &from, const Vec &to) { return aroundSegment(r, from, to); }

  // The side with n segments around (negative: 24, below 3: 3), in the frame of
  // Matrix3::setUp(up). Filled: one quad per segment facing out, the end discs left open.
  // Outline: per segment the line along the side and its stretch of both rims.
  void draw(const Color &color, Bool fill, Int resolution) const;
};

// Copies scaled by a vector (Tube::scale) or divided by one.
inline Tube operator*(Tube t, const Vec &s) { return t.scale(s); }
inline Tube operator/(Tube t, const Vec &s) { return t /= s; }

static_assert(RawValueLayout<Tube, 32>);
}  // namespace XN
