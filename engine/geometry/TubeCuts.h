#pragma once
// Tubes against points and segments, and a point swept against a tube. The surface (side and
// both end discs) counts as inside. Pure functions; any thread.
#include "math/Edge.h"
#include "geometry/Tube.h"

namespace XN {
// The point's height along up lies within h/2 of pos and its distance from the axis line is at
// most r.
Bool Cuts(const Vec &point, const Tube &tube);
// The segment, clipped to the heights within h/2, comes within r of the axis segment: a segment
// wholly above or below the tube misses it, one piercing both discs cuts it.
Bool Cuts(const Edge &edge, const Tube &tube);
// A point moving from start by move against the tube: first the top disc (normal up), then the
// bottom disc (normal -up), each met only from outside and within r of its centre, then the side
// (a normal across the axis) within the tube's height. On a hit the outputs that are not null get
// the fraction of the move and the unit normal; on a miss nothing is written.
Bool Sweep(const Vec &start, const Vec &move, const Tube &tube, Flt *hit_frac, Vec *hit_normal);
}  // namespace XN
