#pragma once
// One step of cubic B-spline subdivision of an open polyline: dest gets 2n - 1 points (none for
// an empty src), a new point in the middle of every segment and every inner source point moved
// to (P[i-1] + 6 P[i] + P[i+1]) / 8; both ends stay where they are. Repeated steps converge to a
// smooth curve through the ends. The vertex-record form smooths a strip of whole vertices, every
// component blended by MeshVertex::avg. src and dest are different containers; a plain-array dest
// whose count is not 2n - 1 stops the program (Memp::setNum). Any thread.
#include "memory/Memp.h"
#include "mesh/MeshVertex.h"

namespace XN {
void SubdividePoints(Memp<Vec> src, Memp<Vec> dest);
void SubdividePoints(Memp<MeshVertex> src, Memp<MeshVertex> dest);
}  // namespace XN
