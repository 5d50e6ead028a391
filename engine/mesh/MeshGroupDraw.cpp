// Culled drawing of a mesh group: the group box first (not for a group of one mesh), then each
// mesh's own box (four at a time), against the view frustum; stencil shadows against the light's volume.
#include "graphics/Frustum.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/Renderer.h"
#include "mesh/MeshGroup.h"

#include <vector>

namespace XN {
namespace {
// Calls draw(mesh) for each mesh that may be seen under matrix.
// The meshes' boxes are tested four at a time.
template <typename Draw> void DrawVisible(const MeshGroup &group, const Matrix &matrix, Draw draw) {
  const FrustumClass::BoxesUnder seen(Frustum, matrix);
  if (group.meshCount() > 1 && !seen(group.box)) return;
  const std::vector<Mesh> &meshes = group.meshes;
  size_t i = 0;
  for (; i + 4 <= meshes.size(); i += 4) {
    const Box *const boxes[4] = {&meshes[i].box, &meshes[i + 1].box, &meshes[i + 2].box, &meshes[i + 3].box};
    for (UInt four = seen.four(boxes), k = 0; four; four >>= 1, k++)
      if (four & 1) draw(meshes[i + k]);
  }
  for (; i < meshes.size(); i++)
    if (seen(meshes[i].box)) draw(meshes[i]);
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
