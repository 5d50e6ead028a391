// The mesh forms of drawing: the level chosen for a matrix, a skeleton's root or the current
// object matrix, the matrices set for the immediate forms, and the culling of stencil shadows.
#include "animation/AnimatedSkeleton.h"
#include "geometry/BoxCuts.h"
#include "graphics/Camera.h"
#include "graphics/Frustum.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/Renderer.h"
#include "mesh/Mesh.h"

namespace XN {
namespace {
// Whether the current light's volume reaches box under matrix (no light volume: yes).
Bool LightReaches(const Box &box, const Matrix &matrix) { return !Renderer.lightFrustum || (*Renderer.lightFrustum)(box, matrix); }

// Brings the camera position into the space of matrix, so the box can be tested as stored instead
// of being transformed.
Bool CameraInside(const Box &box, const Matrix &matrix) {
  Vec local = ActiveCamera.matrix.pos;
  local.div(matrix, false);
  return Cuts(local, box);
}
}  // namespace

// The matrix serves twice, to pick the level and to place it; the object matrix is not set here,
// unlike in the immediate forms below.
void Mesh::draw(const Matrix &matrix, const Vec &vel, const Vec &ang_vel, Bool early_z) const {
  getDrawLod(matrix).draw(matrix, vel, ang_vel, early_z);
}
// The root's matrix alone picks the level, so one level serves the whole skeleton whatever its
// other bones do.
void Mesh::draw(const AnimatedSkeleton &skel) const { getDrawLod(skel.root.matrix).draw(skel); }
void Mesh::drawPlain(const Matrix &matrix) const { getDrawLod(matrix).drawPlain(matrix); }
void Mesh::drawShadow(const Matrix &matrix) const { getDrawLod(matrix).drawShadow(matrix); }
void Mesh::drawShadow(const AnimatedSkeleton &skel) const { getDrawLod(skel.root.matrix).drawShadow(skel); }

// Relies on the object matrix the caller has already set, for the level choice too.
void Mesh::drawBehind(const Color &visible, const Color &behind) const { getDrawLod(ObjMatrix).drawBehind(visible, behind); }
void Mesh::drawBehind(const Color &visible, const Color &behind, const Matrix &matrix) const {
  // The level's form takes no matrix, so it must be set before that call.
  SetOneMatrix(matrix);
  getDrawLod(matrix).drawBehind(visible, behind);
}
void Mesh::drawBehind(const Color &visible, const Color &behind, const AnimatedSkeleton &skel) const {
  skel.setMatrix();
  getDrawLod(skel.root.matrix).drawBehind(visible, behind);
}

void Mesh::drawOutline(const Color &color) const { getDrawLod(ObjMatrix).drawOutline(color); }
void Mesh::drawOutline(const Color &color, const Matrix &matrix) const {
  SetOneMatrix(matrix);
  getDrawLod(matrix).drawOutline(color);
}
void Mesh::drawOutline(const Color &color, const AnimatedSkeleton &skel) const {
  // Sets the skeleton's matrices first, as the level's call receives only the color.
  skel.setMatrix();
  getDrawLod(skel.root.matrix).drawOutline(color);
}

// The color pointer is passed on unread, null included.
void Mesh::drawBlend(const Vec4 *color) const { getDrawLod(ObjMatrix).drawBlend(color); }
void Mesh::drawBlend(const Matrix &matrix, const Vec4 *color) const {
  SetOneMatrix(matrix);
  getDrawLod(matrix).drawBlend(color);
}
void Mesh::drawBlend(const AnimatedSkeleton &skel, const Vec4 *color) const {
  skel.setMatrix();
  getDrawLod(skel.root.matrix).drawBlend(color);
}

void Mesh::drawStencilShadow(const Matrix &matrix) const {
  // Tested before anything is set: a mesh the light misses leaves the object matrix as it was.
  if (!LightReaches(box, matrix)) return;
  SetOneMatrix(matrix);
  getDrawLod(matrix).drawStencilShadow(CameraInside(box, matrix));
}
void Mesh::drawStencilShadow(const AnimatedSkeleton &skel) const {
  if (!LightReaches(box, skel.root.matrix)) return;
  skel.setMatrix();
  // The camera test is left out for skeletons, and false is passed whatever the camera's place.
  getDrawLod(skel.root.matrix).drawStencilShadow(false);
}
void Mesh::drawStencilShadow() const {
  // With several matrices set, going through the matrix form would replace them with one, so the
  // level is drawn directly under those already set.
  if (ObjMatrixNum > 1) {
    if (LightReaches(box, ObjMatrix)) getDrawLod(ObjMatrix).drawStencilShadow(false);
    return;
  }
  // Passes a copy, so the matrix form's reference does not point at ObjMatrix itself while
  // SetOneMatrix runs.
  drawStencilShadow(Matrix(ObjMatrix));
}
}  // namespace XN
