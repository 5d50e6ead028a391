// Culled drawing of a mesh group: the group box first (not for a group of one mesh), then each
// mesh's own box, against the view frustum; stencil shadows against the light's volume.
#include "graphics/Frustum.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/Renderer.h"
#include "mesh/MeshGroup.h"

namespace XN {
namespace {
// Calls draw(mesh) for each mesh that may be seen under matrix.
template <typename Draw> void DrawVisible(const MeshGroup &group, const Matrix &matrix, Draw draw) {
  const FrustumClass::BoxesUnder seen(Frustum, matrix);
  if (group.meshCount() > 1 && !seen(group.box)) return;
  for (const Mesh &m : group.meshes)
    if (seen(m.box)) draw(m);
}
Bool LightReachesGroup(const Box &box, const Matrix &matrix) { return !Renderer.lightFrustum || (*Renderer.lightFrustum)(box, matrix); }
}  // namespace

void MeshGroup::draw(const Matrix &matrix, const Vec &vel, const Vec &ang_vel, Bool use_velocity) const {
  DrawVisible(*this, matrix, [&](const Mesh &m) { m.draw(matrix, vel, ang_vel, use_velocity); });
}
void MeshGroup::drawShadow(const Matrix &matrix) const {
  DrawVisible(*this, matrix, [&](const Mesh &m) { m.drawShadow(matrix); });
}

void MeshGroup::drawStencilShadow() const {
  if (!LightReachesGroup(box, ObjMatrix)) return;
  for (const Mesh &m : meshes) m.drawStencilShadow();
}
void MeshGroup::drawStencilShadow(const Matrix &matrix) const {
  if (!LightReachesGroup(box, matrix)) return;
  SetOneMatrix(matrix);
  for (const Mesh &m : meshes) m.drawStencilShadow();
}
}  // namespace XN
