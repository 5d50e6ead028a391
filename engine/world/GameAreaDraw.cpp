// An area's meshes and water bodies in the renderer's frame.
#include "math/MathConstants.h"
#include "mesh/Mesh.h"
#include "world/GameArea.h"

namespace XN::Game {
namespace {
// Each placed mesh of the area: the static placements' and the mesh groups' instances.
template <typename Draw> void AreaPlacedMeshes(const Area::Data &d, Draw draw) {
  for (Int i = 0; i < d.static_objs.elms(); i++) {
    const AreaStaticObj &s = d.static_objs[i];
    if (s.base && s.base->mesh()) draw(*s.base->mesh(), s.matrix);
  }
  for (Int g = 0; g < d.mesh_groups.elms(); g++) {
    const AreaMeshGroup &group = d.mesh_groups[g];
    if (group.mesh)
      for (Int i = 0; i < group.instances.elms(); i++) draw(*group.mesh, group.instances[i].matrix);
  }
}
}  // namespace

void Area::Data::draw() const {
  mesh.draw(MatrixIdentity);
  AreaPlacedMeshes(*this, [](const Mesh &m, const Matrix &matrix) { m.draw(matrix); });
}

void Area::Data::drawShadow() const {
  mesh.drawShadow(MatrixIdentity);
  AreaPlacedMeshes(*this, [](const Mesh &m, const Matrix &matrix) { m.drawShadow(matrix); });
}

void Area::Data::drawWater() const {
  for (Int i = 0; i < waters.elms(); i++) waters[i].draw();
}
}  // namespace XN::Game
