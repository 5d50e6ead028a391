// The VR front-end's output (graphics/VR.h): the side-by-side eye image drawn over the screen through each eye's
// distortion mesh with the main shader's "OculusRift", which samples red, green and blue where
// the lens will show them, fades the lens edge out and turns the samples by the head's turn since
// the eyes were drawn (time warp).
#include <cmath>
#include <cstddef>
#include <cstring>

#include "graphics/Display.h"
#include "graphics/GpuDraw.h"
#include "graphics/ShaderImage.h"
#include "graphics/ShaderParam.h"
#include "graphics/ShadingCalls.h"
#include "graphics/VR.h"
#include "graphics/VtxInd.h"
#include "image/LockMode.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"

namespace XN {
namespace {
constexpr UInt MeshCaps = VR_DISTORTION_CHROMATIC | VR_DISTORTION_TIME_WARP | VR_DISTORTION_VIGNETTE;

// The distortion vertex: screen position with the time-warp and vignette factors as one
// four-float position, then the red, green and blue texture coordinates.
const VtxElement DistortionElements[] = {
    {DECL_FLOAT4, USAGE_POSITION, 0, 0},
    {DECL_FLOAT2, USAGE_TEXCOORD, 0, 16},
    {DECL_FLOAT2, USAGE_TEXCOORD, 1, 24},
    {DECL_FLOAT2, USAGE_TEXCOORD, 2, 32},
};
static_assert(offsetof(VrDistortionVertex, texR) == 16 && offsetof(VrDistortionVertex, texB) == 32);

Bool IndicesInside(const Memc<UShort> &indices, Int vertices) {
  if (indices.elms() % 3) return false;
  for (UShort i : indices)
    if (i >= vertices) return false;
  return true;
}
}  // namespace

void VrClass::deleteMeshes() {
  for (EyeMesh &m : meshes_) {
    m.vb.del();
    m.ib.del();
    m.tris = m.vtxs = 0;
  }
  if (D.vtxDeclCurrent == &decl_) D.vtxDecl(nullptr);
  decl_.del();
  meshFovScale_ = -1;
}

Bool VrClass::buildMeshes(Flt scale) {
  deleteMeshes();
  meshFovScale_ = scale;
  meshBuilds_++;
  VecI2 res = calls_->resolution(hmd_);
  Flt up_down = std::tan(fov_.y / 2) * scale;
  Memc<VrDistortionVertex> vertices;
  Memc<UShort> indices;
  for (Int eye = 1; eye >= 0; eye--) {
    VrFov lens = calls_->defaultFov(hmd_, eye), fov{up_down, up_down, lens.left * scale, lens.right * scale};
    if (!calls_->distortionMesh(hmd_, eye, fov, MeshCaps, vertices, indices)) continue;
    if (!IndicesInside(indices, vertices.elms())) return false;
    EyeMesh &m = meshes_[eye];
    if (!indices.elms() || !m.vb.create(sizeof(VrDistortionVertex), vertices.elms(), false, false) ||
        !m.ib.create(indices.elms(), true, false, indices.data()))
      continue;
    if (Byte *to = m.vb.lock(LOCK_WRITE)) {
      std::memcpy(to, vertices.data(), sizeof(VrDistortionVertex) * size_t(vertices.elms()));
      m.vb.unlock();
    }
    m.vtxs = vertices.elms();
    m.tris = indices.elms() / 3;
    eyeToSource_[eye] = calls_->renderScaleOffset(fov, res, Vec4(Flt(eye * res.x / 2), 0, Flt(res.x / 2), Flt(res.y)));
  }
  decl_.create(DistortionElements, 4);
  return true;
}

void VrClass::setupDistortion(Image &source) {
  // A mesh pointing past its vertices can't be drawn: the headset is left unused.
  if (hmd_ && D.stereoFovScale() != meshFovScale_ && !buildMeshes(D.stereoFovScale())) disconnect();
  ShaderTech *tech = MainShader.find("OculusRift");
  if (!tech || !decl_.is() || !meshes_[0].tris || !meshes_[1].tris) {
    if (MainShader.draw) MainShader.draw->draw(&source);
    return;
  }
  VtxInd::end();
  if (timewarp) {
    D.finish();
    calls_->waitTill(frameTiming_.timeWarpPoint);
  }
  Bool depth = D.depthOn, cull = D.cullOn;
  D.depth(false);
  D.cull(false);
  D.clearCol(Color(0, 0, 0, 0));
  if (MainShader.col) MainShader.col->image = &source;
  Matrix3 turn(poseMatrix_);
  for (Int eye = 1; eye >= 0; eye--) {
    // The meshes exist only while a headset does.
    Matrix4 start, end;
    Quaternion q(turn);
    VrPose pose{Quaternion(q.x, q.y, -q.z, q.w), poseMatrix_.pos + poseMatrix_.x * (D.eyeDistance() * (eye ? 0.5f : -0.5f))};
    calls_->timeWarpMatrices(hmd_, eye, pose, start, end);
    if (MainShader.eyeToSource) MainShader.eyeToSource->set(eyeToSource_[eye]);
    if (MainShader.eyeRotationStart) MainShader.eyeRotationStart->set(Matrix(start));
    if (MainShader.eyeRotationEnd) MainShader.eyeRotationEnd->set(Matrix(end));
    const EyeMesh &m = meshes_[eye];
    D.vtxDecl(&decl_);
    GpuStream(&m.vb, sizeof(VrDistortionVertex));
    Shading.used().begin(*tech);
    GpuIndices(&m.ib);
    GpuDrawIndexedRange(PRIM_TRIANGLE_LIST, 0, m.vtxs, 0, m.tris);
  }
  RestoreSamplerStates();
  D.depth(depth);
  D.cull(cull);
  GpuStream(nullptr, 0);
  GpuIndices(nullptr);
  if (MainShader.col) MainShader.col->image = nullptr;
}
}  // namespace XN
