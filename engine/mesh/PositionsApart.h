#pragma once
// Whether no two of a set of positions stand within eps of each other on every axis, as the
// duplicate search compares them (|a.x - b.x| <= eps and the same for y and z, in float), exact
// copies included. The positions are ordered along a slanted line (one that the rows of an
// axis-aligned grid do not line up on) in buckets of a few positions each, at least eps's reach
// wide, and each is compared with the later ones of its bucket and those of the next, four at a
// time, so the work is linear for positions spread over a surface or a volume. Any thread.
#include "math/Vec.h"

namespace XN {
struct Box;

// True when surely no two of the n positions pos[index[i]] (pos[i] with a null index) are within
// eps; false when two are, and also (not known) when a position is not finite, eps is negative
// or not a number, or the positions crowd the line so much that comparing them would cost more
// than a few passes over them. The line's stretch to bucket is the one between the corners of
// bounds, a box holding every position that the caller already knows, or of the positions' own
// box, found first without it.
Bool PositionsSurelyApart(const Vec *pos, const Int *index, Int n, Flt eps, const Box *bounds = nullptr);
}  // namespace XN
