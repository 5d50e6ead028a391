#pragma once
// Point, overlap and containment tests of boxes. Borders count: a point on a face, edge or
// corner is inside and boxes that touch overlap. Inverted boxes are compared as their fields
// stand. Pure functions; any thread.
#include "geometry/Box.h"
#include "geometry/Rect.h"

namespace XN {
Bool Cuts(const Vec &point, const Box &box);    // min <= point <= max on every axis
Bool Cuts(const VecI &point, const BoxI &box);
Bool Cuts(const Vec &point, const OBox &obox);  // the point in local coordinates (unit axes)
Bool Cuts(const Box &a, const Box &b);          // a.max >= b.min and b.max >= a.min on every axis
Bool Cuts(const BoxD &a, const BoxD &b);
Bool Cuts(const BoxI &a, const BoxI &b);
// The same with the ranges grown by EPS (EPSD for BoxD).
Bool CutsEps(const Box &a, const Box &b);
Bool CutsEps(const BoxD &a, const BoxD &b);
// The rectangle overlaps the box's x and y ranges (z is not looked at).
Bool Cuts(const Rect &rect, const Box &box);
// The separating-axis test over the fifteen candidate axes of two boxes, in a's frame (b's axes
// taken as unit); for two oriented boxes b is first expressed in a's local frame.
Bool Cuts(const Box &a, const OBox &b);
Bool Cuts(const OBox &a, const OBox &b);

// a lies within b: a.min >= b.min and a.max <= b.max on every axis.
Bool Inside(const Box &a, const Box &b);
Bool Inside(const BoxD &a, const BoxD &b);
Bool Inside(const BoxI &a, const BoxI &b);
}  // namespace XN
