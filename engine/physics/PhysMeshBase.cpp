// MeshBase conversions from physics parts and the backend's cooked meshes.
#include "mesh/MeshBase.h"
#include "physics/PhysPart.h"
#include "physics/backend/CookedMeshes.h"

namespace XN {
// Turns a physics part into an editable mesh, building shapes directly and taking hulls and meshes
// from PhysMesh::toMesh, which returns to the backend overloads below when there is no base.
MeshBase &MeshBase::create(const PhysPart &part) {
  if (part.type == PHYS_SHAPE) {
    SHAPE_TYPE t = part.shape.type;
    // The range test relies on the enumerators from capsule to cone being consecutive.
    Int resolution = t == SHAPE_BALL ? 16 : t == SHAPE_CIRCLE || (t >= SHAPE_CAPSULE && t <= SHAPE_CONE) ? 32 : -1;
    return create(part.shape, 0, resolution, -1);
  }
  if ((part.type == PHYS_CONVEX || part.type == PHYS_MESH) && part.mesh && part.mesh->toMesh(*this)) return *this;
  return del();
}

Bool MeshBase::create(const Backend::ConvexMesh &convex) {
  convex.data().toMesh(*this);
  return true;
}

Bool MeshBase::create(const Backend::TriangleMesh &mesh) {
  mesh.data().toMesh(*this);
  return true;
}
}  // namespace XN
