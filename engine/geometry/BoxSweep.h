#pragma once
// Segments against boxes and points moving against boxes. Faces count as part of the box. Each
// axis tries only the face through which the path enters (the near face it starts at or beyond
// and moves towards), in the order x, y, z, and the first face met within the other two ranges
// decides. The OBox forms bring their arguments into the box's local frame (its matrix axes
// taken as unit) and use the Box form. Pure functions; any thread.
#include "geometry/Box.h"
#include "math/Edge.h"

namespace XN {
// The segment touches the box: an end lies in it, or it enters through a face.
Bool Cuts(const Edge &edge, const Box &box);
Bool Cuts(const Edge &edge, const OBox &obox);

// The point moving by move against the box. A start inside (faces included) hits at fraction 0
// with hit_pos the start; otherwise the entering face met within the move hits at its fraction,
// hit_pos point + move*fraction (in the world for an OBox). On a miss nothing is written; null
// outputs are never written.
Bool Sweep(const Vec &point, const Vec &move, const Box &box, Flt *hit_frac, Vec *hit_pos);
Bool Sweep(const Vec &point, const Vec &move, const OBox &obox, Flt *hit_frac, Vec *hit_pos);
}  // namespace XN
