#pragma once
// Contacts between a convex body and a triangle mesh. Bullet finds them triangle by triangle and
// streams each point into the pair's manifold of at most four points: a box resting across
// several triangles keeps whichever points came last, often all on one side of it, and rocks for
// seconds; a point on an edge shared by two triangles of one surface gets the edge's own normal,
// tilted away from the surface.
//
// Boxes and hulls of few faces (the shapes with faces: ClippedFaces) meet triangles with their
// faces clipped against each triangle (the scene turns the clipping on), so that a step's points
// outline the whole touching area. Those points over the whole mesh are gathered first; each
// point on an inner edge is given a normal within the angles its two triangles allow (each
// triangle mesh keeps the angles between its neighbouring triangles: CookedMeshes.h; on a flat
// run of triangles, the surface's normal); the four spanning the largest area (the deepest first)
// replace the manifold's points, a kept point near a new one carrying its impulse on. Other
// convex shapes (one point a triangle, gathered by the manifold over the steps) keep Bullet's own
// handling. Backend units only.
#include <BulletCollision/NarrowPhaseCollision/btDiscreteCollisionDetectorInterface.h>

class btCollisionDispatcher;
class btCollisionShape;
class btConvexPolyhedron;
struct btCollisionObjectWrapper;

namespace XN::Backend {
// The faces a convex shape meets triangles with: a box's own polyhedron (ShapeBuild.cpp), the faces
// of a hull of few faces (HullShape.h); null for other shapes.
const btConvexPolyhedron *ClippedFaces(const btCollisionShape *convex);

// Makes the dispatcher use this for every pair of a convex shape and a triangle mesh (scaled or
// not, the body's shape or a child of its compound).
void UseMeshContacts(btCollisionDispatcher &dispatcher);

// The points of a convex shape with faces against the triangles of a mesh near it, exactly as
// Bullet's triangle algorithm with face clipping gives them (the same triangles in the same
// order, each one's points the same), found with Bullet's own steps for a polyhedron against a
// triangle (the separating axis of the two, then the triangle clipped against the shape's faces)
// without its per-triangle algorithm and polyhedron set-up: each triangle's polyhedron is filled
// in place as Bullet builds it; triangles whose plane the shape lies clear of by more than the
// contact distance are passed over (no axis test of Bullet's would pass them); the inner boxes
// of the triangles met last are kept for the next steps (one of these per pair of bodies).
class MeshFaceContacts {
 public:
  // Where the points go: each triangle that gives points is named first (its wrapper stands in
  // for the mesh's, as in Bullet's triangle algorithm).
  struct Result : btDiscreteCollisionDetectorInterface::Result {
    virtual void setTriangle(const btCollisionObjectWrapper *triangle, int part, int index) = 0;
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
  };

  // breaking: the pair's contact breaking threshold; closest: the closest-point distance its
  // result asks for beyond that (0 in a step).
  void find(const btCollisionObjectWrapper *convex, const btCollisionObjectWrapper *mesh, btScalar breaking, btScalar closest, Result &out);

 private:
  class Triangles;
  // What Bullet's set-up of a triangle's polyhedron finds besides its corners, edges and faces:
  // its centre, its bounds and the box inside it that the separating-axis test uses to pass over
  // axes (searched for by up to two thousand containment tests, most of the cost of a box
  // against a mesh). A box resting or sliding on a mesh meets the same triangles step after step.
  struct Inner {
    btVector3 corners[3], centre, extents, c, e;
    btScalar radius;
    int part = -1, index = -1;
  };
  // Gives a triangle's polyhedron (corners, edges and faces filled) the rest.
  void complete(btConvexPolyhedron &triangle, int part, int index);

  static constexpr int InnerCount = 16;
  Inner kept_[InnerCount];
  int next_ = 0;
};
}  // namespace XN::Backend
