#pragma once
// Debug drawing of arrows from start to end: the shaft and a head of three spokes that run from
// the tip to points 120 degrees apart on a circle around the shaft, of radius length*tip_radius
// and length*tip_length back from the tip (length = the distance from start to end). An arrow of
// zero length draws its shaft and spokes as points at the end. Main thread only, like all
// immediate drawing; when the vertex buffer has no room nothing is queued, and the drawing still
// ends.
#include "base/Types.h"

namespace XN {
struct Color;
struct Vec;

// Thin 3-D lines in one colour, flushed at the end.
void DrawArrow(const Color &color, const Vec &start, const Vec &end, Flt tip_radius, Flt tip_length);
// Lines of the given width in screen units: each is projected to the screen and drawn as a strip
// of two triangles, 2*width thick, clipped at the near plane (nothing where a line lies wholly
// behind it). Each line is its own batch.
void DrawArrow(const Color &color, const Vec &start, const Vec &end, Flt width, Flt tip_radius, Flt tip_length);
}  // namespace XN
