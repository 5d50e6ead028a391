#pragma once
// Contacts between a convex body and a triangle mesh. Bullet finds them triangle by triangle and
// streams each point into the pair's manifold of at most four points: a box resting across
// several triangles keeps whichever points came last, often all on one side of it, and rocks for
// seconds; a point on an edge shared by two triangles of one surface gets the edge's own normal,
// tilted away from the surface.
//
// Boxes (the shapes that carry their faces: ShapeBuild.cpp) meet triangles with their faces
// clipped against each triangle (the scene turns the clipping on), so that a step's points
// outline the whole touching area. Those points over the whole mesh are gathered first; each
// point on an inner edge is given a normal within the angles its two triangles allow (each
// triangle mesh keeps the angles between its neighbouring triangles: CookedMeshes.h; on a flat
// run of triangles, the surface's normal); the four spanning the largest area (the deepest first)
// replace the manifold's points, a kept point near a new one carrying its impulse on. The
// triangles near a box are met here with Bullet's own steps for a polyhedron against a
// triangle (the same points), without Bullet's per-triangle algorithm and polyhedron set-up:
// triangles whose plane the box lies clear of are passed over, and each pair keeps the inner
// boxes of the triangles it met last. Other convex shapes (one point a triangle, gathered by the
// manifold over the steps) keep Bullet's own handling. Backend units only.
class btCollisionDispatcher;

namespace XN::Backend {
// Makes the dispatcher use this for every pair of a convex shape and a triangle mesh (scaled or
// not, the body's shape or a child of its compound).
void UseMeshContacts(btCollisionDispatcher &dispatcher);
}  // namespace XN::Backend
