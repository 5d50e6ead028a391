/*
 * Computes view-space matrices and velocities for what is about to be drawn and hands them to
 * shader parameters. The slot setters store into ObjMatrixes and ObjVelocities and send the same
 * slot at once, while UploadMatrixes and its indexed form send those arrays as they stand.
 * ObjMatrixNum, the skinning flag and the upload sizes are changed together here, so that they
 * agree on the count. The view is multiplied in when a matrix is stored, so a changed view needs
 * the slots set again.
 */
#include "graphics/ObjectMatrices.h"

#include <algorithm>

#include "graphics/CachedShaderParam.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"

namespace XN {
Matrix ObjMatrix{Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)};
Int ObjMatrixNum = 1;
GpuMatrix ObjMatrixes[ObjMatrixCapacity];
Vec ObjVelocities[ObjMatrixCapacity];
Matrix4 ProjMatrix;
Vec2 ViewportPixelOffset(0, 0);

namespace {
// Set per drawn object: found once, again only when the parameters change.
CachedShaderParam ObjMatrixParamOC("MatrixOC"), ObjMatrixParamOC0("MatrixOC[0]"), ObjMatrixParamVel("MatrixVel"),
    ObjMatrixParamVel0("MatrixVel[0]"), ObjMatrixParamAngVel("MatrixAngVel"), ObjMatrixParamSkinning("VtxSkinning"),
    ObjMatrixParamProj("MatrixProj");
// Lowers the upload size of param to registers (never above its whole size).
void UploadSize(ShaderParam *param, Int registers) {
  // Starts from gpuSize, not from the current vec4s, so a later, larger count can raise the size
  // again. A gpuSize of 100 makes 7 registers; a request for 3 gives 3.
  if (param && param->gpuSize) param->vec4s = std::min((param->gpuSize + 15) / 16, registers);
}
void UploadSizes(Int n) {
  UploadSize(ObjMatrixParamOC(), 3 * n);
  UploadSize(ObjMatrixParamVel(), n);
}
void SkinningFlag(Bool on) {
  if (ShaderParam *p = ObjMatrixParamSkinning()) p->setConditional(on ? 1.0f : 0.0f);
}
// Only the 3x3 part of the view applies: a velocity is a direction, so the view's translation must
// stay out.
Vec ViewVelocity(const Vec &vel) { return (vel - ActiveCamera.vel) * static_cast<const Matrix3 &>(ViewMatrix); }
}  // namespace

ObjMatrixSlots::ObjMatrixSlots() : view_(ViewMatrix), cameraVel_(ActiveCamera.vel), oc_(ObjMatrixParamOC()), vel_(ObjMatrixParamVel()) {}
// No null check here: set and storeVel call the uploads only when the parameter was found.
void ObjMatrixSlots::upload(Byte slot) const { oc_->set(ObjMatrixes[slot], slot); }
void ObjMatrixSlots::uploadVel(Byte slot) const { vel_->set(ObjVelocities[slot], slot); }

Bool DrawsVelocities() { return Renderer.mode == RM_SOLID || Renderer.mode == RM_BLEND; }

void SetMatrix(Byte slot, const Matrix &m) { ObjMatrixSlots().set(slot, m); }

void SetMatrixVel(Byte slot, const Matrix &m, const Vec &vel) { ObjMatrixSlots().setVel(slot, m, vel); }

void SetFurMatrixVel(Byte slot, const Matrix &m, const Vec &vel) {
  Vec v = vel * D.furVelScale + Vec(0, D.furGravity, 0);
  v.clampLength(0.92f);
  SetFurVel(slot, m, v);
}

void SetFurVel(Byte slot, const Matrix &m, const Vec &fur) {
  Flt scale = m.x.length();
  ObjMatrixSlots slots;
  slots.set(slot, m);
  // Each dot product carries the axis length once and the division takes it out: with m.x = (2, 0,
  // 0), a fur of (1, 0, 0) gives 2 / 2 = 1 in x. storeVel is used because the camera's velocity
  // must not be subtracted from a force.
  slots.storeVel(slot, scale > 0 ? Vec(Dot(fur, m.x), Dot(fur, m.y), Dot(fur, m.z)) / scale : Vec(0, 0, 0));
}

void SetOneMatrix(const Matrix &m) {
  ObjMatrix = m;
  SetAngVelShader(Vec(0, 0, 0));
  // The zero is a world velocity: slot 0 receives the camera's negated velocity, in view space.
  SetMatrixVel(0, m, Vec(0, 0, 0));
  ObjMatrixNum = 1;
  SkinningFlag(false);
  UploadSizes(1);
}

void SetDrawMatrix(const Matrix &m) {
  // Reaches the shader alone: ObjMatrixes[0] keeps its old value, which a later UploadMatrixes
  // would send over this one.
  SetFirstMatrix(m);
  ObjMatrixNum = 1;
  SkinningFlag(false);
  UploadSizes(1);
}

void SetFirstMatrix(const Matrix &m) {
  if (ShaderParam *p = ObjMatrixParamOC0()) p->set(m, ViewMatrix);
}

void SetVelShader(const Vec &vel) {
  if (ShaderParam *p = ObjMatrixParamVel0()) p->setConditional(ViewVelocity(vel));
}

void SetAngVelShader(const Vec &ang_vel) {
  if (ShaderParam *p = ObjMatrixParamAngVel()) p->setConditional(ang_vel);
}

void SetMatrixCount(Int n) {
  n = std::clamp(n, 0, ObjMatrixCapacity);
  ObjMatrixNum = n;
  SkinningFlag(n >= 2);
  UploadSizes(n);
}

void UpdateMatrixCount(Int n) {
  if (ObjMatrixNum != n) SetMatrixCount(n);
}

void UploadMatrixes() {
  Int n = std::min(ObjMatrixNum, ObjMatrixUpload);
  if (ShaderParam *p = ObjMatrixParamOC()) p->setArray(ObjMatrixes, n);
  if (DrawsVelocities())
    if (ShaderParam *p = ObjMatrixParamVel()) p->setArray(ObjVelocities, n);
}

void UploadMatrixesIndexed(const Byte *index, Int num) {
  // With 3 matrices in use an index of 7 reads entry 2. With none in use entry 0 is read, where a
  // plain subtraction would wrap to 255.
  Byte last = ObjMatrixNum > 0 ? Byte(ObjMatrixNum - 1) : 0;
  ShaderParam *oc = ObjMatrixParamOC(), *vel = DrawsVelocities() ? ObjMatrixParamVel() : nullptr;
  for (Int i = num - 1; i >= 0; i--)
    if (oc) oc->set(ObjMatrixes[std::min(index[i], last)], i);
  for (Int i = num - 1; i >= 0; i--)
    if (vel) vel->set(ObjVelocities[std::min(index[i], last)], i);
}

void SetProjMatrix(const Flt *extra_x) {
  ShaderParam *p = ObjMatrixParamProj();
  if (!p) return;
  Matrix4 m = ProjMatrix;
  Flt ox = ViewportPixelOffset.x + (extra_x ? *extra_x : 0), oy = ViewportPixelOffset.y;
  // Adding w times the offset survives the perspective division as a constant shift: x = 2, w = 4
  // and an offset of 0.01 give 2.04 / 4 = 0.51 instead of 0.5, at any depth. The work is done on a
  // copy, so ProjMatrix stays unshifted.
  for (Vec4 *row : {&m.x, &m.y, &m.z, &m.pos}) {
    row->x += row->w * ox;
    row->y += row->w * oy;
  }
  p->set(m);
}
}  // namespace XN
