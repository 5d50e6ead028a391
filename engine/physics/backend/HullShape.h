#pragma once
// A cooked hull as an actor uses it: the hull's own points read in place with the actor's scale,
// its collision surface lying the margin (the actor's contact offset) outside them, and, for a
// hull of few faces, the faces of that surface, which contacts against triangle meshes clip
// (MeshContacts.h) as they clip a box's. Faces through the bare points would lie the margin
// inside the surface the hull touches everything else with, so the hull would rest that much
// lower on a mesh than on a box. A hull of many faces (a rounded shape) keeps Bullet's one point a
// triangle: the clipping tests every face and every pair of edges against each triangle. The
// faces are kept apart from Bullet's own polyhedron slot so that hulls meet other convex shapes
// as before. Backend units only.
#include <BulletCollision/CollisionShapes/btConvexPointCloudShape.h>
#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>

#include "physics/CookedStream.h"

namespace XN::Backend {
class HullShape : public btConvexPointCloudShape {
 public:
  // The most faces a hull is clipped with.
  static constexpr int FacesMax = 32;

  // points: the hull's count points 16 bytes apart, kept by the caller while the shape lives;
  // hull: its cooked polygons (the corners numbering the points).
  HullShape(btVector3 *points, int count, const CookedData &hull, const btVector3 &scale, btScalar margin);
  // Null for a hull of more than FacesMax faces.
  const btConvexPolyhedron *faces() const { return faces_.m_faces.size() ? &faces_ : nullptr; }

  // The scaled point farthest along the direction. Bullet's own looks for the unscaled point
  // farthest along the unscaled direction, another point under a scale that differs between axes
  // or mirrors: such a hull collided as another shape, and a mirrored one took wrong bounds.
  btVector3 localGetSupportingVertexWithoutMargin(const btVector3 &direction) const override;
  void batchedUnitVectorGetSupportingVertexWithoutMargin(const btVector3 *directions, btVector3 *out, int count) const override;

 private:
  btConvexPolyhedron faces_;
};
}  // namespace XN::Backend
