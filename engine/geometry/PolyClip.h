#pragma once
// Polygons cut by planes, and the convex hull of points in the x-y plane. A polygon is an
// ordered list of vertices in any engine container reached through a Memp; edge i runs from
// vertex i to vertex i + 1 and the closing edge from the last vertex to vertex 0; no winding is
// required. The vertices are positions (Vec) or whole mesh vertices (MeshVertex, mesh/
// MeshVertex.h), whose attributes are interpolated where an edge crosses the plane.
//
// The signed distance of a vertex is DistPointPlane(position, plane.pos, plane.normal): in front
// above 0, behind below 0; the tests compare with 0 exactly. Each function clears its outputs
// first (an output that is a plain array stops the program, as Memp does for a count change)
// and fills them; an output must not be the input's container. Pure functions; any thread.
#include "math/Plane.h"
#include "memory/Memp.h"

namespace XN {
struct MeshVertex;

// The part of poly behind the plane. The output begins with the last input vertex when that
// lies behind, then follows the input order with each crossing point in the place of its edge.
// A vertex on the plane enters only as the crossing point of an edge to or from a vertex behind
// (twice in a row when both its neighbours lie behind). One vertex is kept when it lies behind.
void ClipPoly(const Memp<Vec> &poly, const Plane &plane, Memp<Vec> output);
void ClipPoly(const Memp<MeshVertex> &poly, const Plane &plane, Memp<MeshVertex> output);

// The part in front into front and the part behind into back, by the same walk. A vertex on the
// plane enters neither as such and an edge in the plane adds nothing to either; a single vertex
// goes to back when behind, else to front.
void SplitPoly(const Memp<Vec> &poly, const Plane &plane, Memp<Vec> front, Memp<Vec> back);
void SplitPoly(const Memp<MeshVertex> &poly, const Plane &plane, Memp<MeshVertex> front, Memp<MeshVertex> back);

// The convex hull of the points' x and y (z of every hull point 0), by a Graham scan from the
// point of smallest x (then smallest y): the points follow by falling slope seen from it, which
// is clockwise with x to the right and y up. Points on a hull edge are dropped, except nearer
// points on the last ray from the start that points downward, which stay on the closing edge.
// One point gives itself; a negative count or a null array gives nothing. The work records stay
// in the function's own buffer up to 4096 points.
void ConvexHull2D(Memp<Vec> hull, const Vec *point, Int points);

// Debug drawing (graphics/PolyDraw.cpp, main thread, through VtxInd): the closed outline in
// edge_color and a square of half-size 0.007 at each vertex in vtx_color, each part skipped
// when its colour's alpha is 0. DrawPoly2D uses the vertices' x and y as screen positions,
// DrawPoly projects them through the current view (a vertex that does not project gets no
// square).
void DrawPoly2D(const Memp<Vec> &poly, const Color &edge_color, const Color &vtx_color);
void DrawPoly(const Memp<Vec> &poly, const Color &edge_color, const Color &vtx_color);
}  // namespace XN
