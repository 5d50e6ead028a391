// The bounds of meshes: members of the box, the ball, the rectangle and the mesh part defined with the mesh types, so
// the geometry folder does not depend on them.
#include "geometry/Ball.h"
#include "geometry/Box.h"
#include "geometry/Rect.h"
#include "math/Vec2.h"
#include "mesh/MeshPart.h"

namespace XN {
Box &Box::from(const MeshBase &mesh) {
  from(mesh.position, mesh.vertexCount);
  return *this;
}

// The part's own bounds; whether it had any is not asked.
Box &Box::from(const MeshPart &part) {
  part.getBox(*this);
  return *this;
}

Ball &Ball::from(const MeshBase &mesh) {
  from(mesh.position, mesh.vertexCount);
  return *this;
}

Rect &Rect::fromMeshBase(const MeshBase &mesh) {
  mesh.getRect(*this);
  return *this;
}

Bool MeshBase::getBox(Box &box) const { return box.from(position, vertexCount); }
Bool MeshBase::getBall(Ball &ball) const { return ball.from(position, vertexCount); }

Bool MeshBase::getRect(Rect &rect) const {
  Box box;
  Bool any = getBox(box);
  rect = Rect(Vec2(box.min.x, box.min.y), Vec2(box.max.x, box.max.y));
  return any;
}
}  // namespace XN
