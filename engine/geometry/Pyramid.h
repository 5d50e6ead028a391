#pragma once
// The right pyramid with a square base, placed by an orientation and its apex: dir (unit) points
// from the apex pos to the base, perp (unit, across dir) and right = Cross(perp, dir) span the
// base, h is the height (the base is centred at pos + dir*h) and scale the slope (at height a
// the cross-section is a square of half side scale*a). Transforms change h and leave scale, so
// the shape keeps its proportions. Plain values that own nothing; any thread, except drawing
// (PyramidDraw.cpp of the graphics folder: main thread only, through VtxInd).
//
// The mirrors are those of OrientP, of dir, perp and pos.
#include "math/Orient.h"
#include "math/RawValue.h"

namespace XN {
class Str;

struct Pyramid : OrientP {
  Flt scale, h;

  Pyramid() = default;
  constexpr Pyramid(const OrientP &o, Flt scale, Flt h) : OrientP(o), scale(scale), h(h) {}

  // OrientP::mul (normalized false: pos as a point, with m's position for a Matrix), Orient::fix,
  // then h times the largest axis length of m; scale kept.
  Pyramid &operator*=(const Matrix3 &m);
  Pyramid &operator*=(const Matrix &m);
  Pyramid &operator*=(Flt f);  // pos and h; dir, perp and scale kept
  Pyramid &operator/=(Flt f);  // times the reciprocal
  // The text form, each number with three decimals (see geometry/Shape.h): "Scale: " scale ", Height: " h
  // ", Pos: " pos ", Dir: " dir (perp is not written).
  Str asText() const;

  // 0 the apex, then the base corners c - right*f + perp*f, c + right*f + perp*f,
  // c + right*f - perp*f, c - right*f - perp*f, with f = scale*h and c the base centre.
  void toCorners(Vec (&corner)[5]) const;
  Flt area() const;    // the base and the four sides
  Flt volume() const;  // (2*scale*h)^2 * h / 3

  // Filled: the four sides (0, 1, 2), (0, 2, 3), (0, 3, 4), (0, 4, 1) and the base (1, 2, 4),
  // (4, 2, 3) as triangles of the corners; outline: the four edges from the apex, then the base's.
  void draw(Color color, Bool fill) const;
};

// The point's height along dir lies within 0..h and both its offsets from the axis are at most
// scale times that height: faces, edges, the base and the apex count as inside.
Bool Cuts(const Vec &point, const Pyramid &pyramid);

Pyramid operator*(Pyramid p, const Matrix3 &m);
Pyramid operator*(Pyramid p, const Matrix &m);
inline Pyramid operator*(Pyramid p, Flt f) { return p *= f; }
inline Pyramid operator/(Pyramid p, Flt f) { return p /= f; }

static_assert(RawValueLayout<Pyramid, 44>);
}  // namespace XN
