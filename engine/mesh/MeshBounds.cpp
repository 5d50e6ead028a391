// The bounds of meshes: members of the box, the ball and the mesh part defined with the mesh types, so
// the geometry folder does not depend on them.
#include "geometry/Ball.h"
#include "geometry/Box.h"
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

Bool MeshPart::getBox(Box &box) const { return box.from(base.position, base.vertexCount); }
}  // namespace XN
