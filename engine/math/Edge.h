#pragma once
// Segments from p[0] to p[1], in 2-D and 3-D, float and double precision. Plain values that own
// nothing. Their arithmetic is in geometry/EdgeOps.h, distances in geometry/EdgeDist.h, cuts,
// clipping and sweeps in geometry/EdgeCuts.h.
//
// Drawing (EdgeDraw.cpp of the graphics folder, main thread only, through VtxInd; when the vertex
// buffer has no room nothing is queued and the drawing still ends): one line in one colour, one
// line with a colour per end, or a line of the given width drawn as a strip of two triangles
// 2*width thick. A 3-D wide line is projected to the screen first (its width in screen units): the
// part in front of the near plane is drawn, nothing when it lies wholly behind it. The double forms
// draw their points converted to Flt.
#include "math/RawValue.h"
#include "math/Vec.h"
#include "math/Vec2.h"

namespace XN {
struct Color;
class Str;
struct Matrix3;
struct Matrix;

struct Edge2 {
  Vec2 p[2];

  void draw(const Color &color) const;
  void draw(const Color &color0, const Color &color1) const;
  void draw(const Color &color, Flt width) const;
};
struct Edge {
  Vec p[2];

  // Both ends expressed in the frame's space: Vec::div with normalized true, then, unless
  // normalized, each coordinate multiplied by the reciprocal of the squared length of its axis.
  // The Matrix form subtracts the position first.
  Edge &div(const Matrix3 &m, Bool normalized);
  Edge &div(const Matrix &m, Bool normalized);
  // The text form, each number with three decimals (see geometry/Shape.h): "Point0: " p[0] ", Point1: " p[1].
  Str asText() const;

  void draw(const Color &color) const;
  void draw(const Color &color0, const Color &color1) const;
  void draw(const Color &color, Flt width) const;
};
struct EdgeD2 {
  VecD2 p[2];

  void draw(const Color &color) const;
  void draw(const Color &color0, const Color &color1) const;
  void draw(const Color &color, Flt width) const;
};
struct EdgeD {
  VecD p[2];

  void draw(const Color &color) const;
  void draw(const Color &color0, const Color &color1) const;
  void draw(const Color &color, Flt width) const;
};

static_assert(RawValueLayout<Edge2, 16>);
static_assert(RawValueLayout<Edge, 24>);
static_assert(RawValueLayout<EdgeD2, 32>);
static_assert(RawValueLayout<EdgeD, 48>);
}  // namespace XN
