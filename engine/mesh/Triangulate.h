#pragma once
// Planar polygons (geometry/PolyClip.h: at least three vertices, closing edge from the last to
// the first) turned into the triangles of a MeshBase, which each call rebuilds from scratch: one
// polygon, or a list of polygons whose vertices are then welded. Vertices are positions or
// whole mesh vertices. No edges and no quads are made.
//
// convex asks for a fan around each polygon's last vertex. Otherwise ears are clipped against
// the polygon's normal (its vector area, the sum of GetNormalU over the fan from its first
// corner, so a concave polygon's normal points to the side it runs counter-clockwise from): the
// consecutive corners of the remaining list are tried from its end, a corner is cut when its
// triangle faces along that normal and no other remaining corner lies inside or on it, and when
// a whole pass cuts nothing (a self-intersecting polygon, or only collinear corners left) the
// polygon ends with fewer than n - 2 triangles. The triangles keep the polygon's vertex order.
// The mesh's triangle count is then the number made; its arrays keep the planned size. The
// index list stays in the function's own buffer up to 16384 corners.
//
// A single polygon of fewer than three vertices leaves the mesh empty. Pure functions of their
// arguments; any thread, one mesh per thread.
#include "math/Vec.h"
#include "memory/Memc.h"
#include "memory/Memp.h"

namespace XN {
struct MeshBase;
struct MeshVertex;

// Vertex i of the polygon becomes mesh vertex i; triangles n - 2 planned. The fan stores
// triangle k = (k, k + 1, n - 1) at index k. The mesh gets positions only (positions form), or
// the vertex arrays flag names besides the vertex flag and duplicate map, and its face arrays,
// created and not filled (whole-vertex form).
void Triangulate(const Memp<Vec> &poly, MeshBase &mesh, Bool convex);
void Triangulate(const Memp<MeshVertex> &poly, MeshBase &mesh, UInt flag, Bool convex);

// Polygons of fewer than three vertices are skipped; the others take consecutive vertex ranges
// in list order, their fans appended from the last triangle to the first. With poly_flag
// (one byte per polygon of the list, skipped ones counted) the mesh has triangle flags and each
// triangle gets its polygon's byte. Afterwards vertices equal within weld_pos_eps (and, for
// whole vertices, alike in every component, normals within the cosine 0.999) are welded and
// triangles left without area removed (MeshBase::weldVtx). The whole-vertex form creates the
// vertex arrays flag names besides the vertex flag and duplicate map.
void Triangulate(const Memp<Memc<Vec>> &polys, MeshBase &mesh, Flt weld_pos_eps, Bool convex, const Byte *poly_flag);
void Triangulate(const Memp<Memc<MeshVertex>> &polys, MeshBase &mesh, UInt flag, Flt weld_pos_eps, Bool convex, const Byte *poly_flag);
}  // namespace XN
