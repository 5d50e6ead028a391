#pragma once
// Planes: a point on the plane and its unit normal (no operation here normalises it; with a
// longer normal distances are scaled by its length). The 2-D forms are lines. Plain values that
// own nothing; points against planes are in geometry/PlanePoint.h, sweeps in
// geometry/PlaneSweep.h.
#include "math/RawValue.h"
#include "math/Vec.h"
#include "math/Vec2.h"
#include "math/VecGeometry.h"

namespace XN {
struct Color;
class Str;

struct Plane {
  Vec pos, normal;

  // The text form, each number with three decimals (see geometry/Shape.h): "Pos: " pos ", Normal: " normal.
  Str asText() const;

  // Debug drawing (PlaneDraw.cpp of the graphics folder, main thread only, through VtxInd; when the
  // vertex buffer has no room nothing is queued and the drawing still ends). The axes in the plane
  // are those of Matrix3::setUp(normal).
  // A square of half-size size around pos: with fill one filled quad, else a grid of lines of
  // resolution cells each way (16 when negative, at least 2).
  void draw(const Color &color, Flt size, Bool fill, Int resolution) const;
  // A grid of lines over the part of the plane within the view range of the camera, its lines
  // snapped to whole cells from pos: resolution cells across twice the view range (32 when
  // negative, at least 2), or cells of the given size (nothing when it is not above 0 or makes
  // too many lines to count).
  void drawInfinite(const Color &color, Int resolution) const;
  void drawInfinite(const Color &color, Flt cell) const;
};
struct Plane2 {
  Vec2 pos, normal;
};
struct PlaneD {
  VecD pos, normal;
};
struct PlaneD2 {
  VecD2 pos, normal;
};

static_assert(RawValueLayout<Plane, 24>);
static_assert(RawValueLayout<Plane2, 16>);
static_assert(RawValueLayout<PlaneD, 48>);
static_assert(RawValueLayout<PlaneD2, 32>);
}  // namespace XN
