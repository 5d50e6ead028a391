#pragma once
// The placement of the object being drawn, for the vertex shaders: the current object matrix,
// the array of up to 256 object matrices of skinned and instanced drawing (each times the view
// matrix, in the transposed three-row form the shaders take), one velocity per matrix for motion
// effects, and the projection with the viewport's pixel-centre offset. They reach the main
// shader's parameters "MatrixOC" (three registers per matrix), "MatrixOC[0]", "MatrixVel" (one
// per matrix), "MatrixVel[0]", "MatrixAngVel", "VtxSkinning" and "MatrixProj"; a parameter no
// shader defines is skipped. The functions that set a count also lower the parameters' upload
// sizes (vec4s) to the matrices in use.
//
// The view matrix is ViewMatrix (graphics/Camera.h); velocities are relative to the active camera's (ActiveCamera.vel).
// Main thread only, no locks.
#include "base/Types.h"
#include "math/Matrix.h"
#include "math/Matrix4.h"
#include "math/Vec.h"
#include "math/Vec2.h"

namespace XN {
constexpr Int ObjMatrixCapacity = 256;  // a Byte slot reaches every entry
// Matrices one draw uploads at most.
constexpr Int ObjMatrixUpload = 60;

extern Matrix ObjMatrix;
extern Int ObjMatrixNum;
extern GpuMatrix ObjMatrixes[ObjMatrixCapacity];
extern Vec ObjVelocities[ObjMatrixCapacity];
// The projection of the current view (set by the viewport) and the offset the viewport last
// gave "PixelOffset" ((0, 0) on the GL device, whose pixel centres need no shift).
extern Matrix4 ProjMatrix;
extern Vec2 ViewportPixelOffset;

class ShaderParam;

// Writes object-matrix slots as SetMatrix and SetMatrixVel do, with the view, the camera's
// velocity and the shader parameters taken once when it is made: a run of slots (a skinned
// skeleton's bones) costs no lookups per slot. Valid while they stay as they were.
class ObjMatrixSlots {
 public:
  ObjMatrixSlots();
  void set(Byte slot, const Matrix &m) {
    ObjMatrixes[slot].fromMul(m, view_);
    if (oc_) upload(slot);
  }
  // vel relative to the camera's, turned into view space.
  void setVel(Byte slot, const Matrix &m, const Vec &vel) {
    set(slot, m);
    storeVel(slot, (vel - cameraVel_) * static_cast<const Matrix3 &>(view_));
  }
  void storeVel(Byte slot, const Vec &v) {
    ObjVelocities[slot] = v;
    if (vel_) uploadVel(slot);
  }

 private:
  Matrix view_;
  Vec cameraVel_;
  ShaderParam *oc_, *vel_;
  void upload(Byte slot) const;
  void uploadVel(Byte slot) const;
};

// Single objects: ObjMatrix = m, no angular velocity, velocity 0 in slot 0, one matrix.
void SetOneMatrix(const Matrix &m);
// "MatrixOC[0]" = m times the view, one matrix; ObjMatrix and velocities untouched.
void SetDrawMatrix(const Matrix &m);
// "MatrixOC[0]" = m times the view only.
void SetFirstMatrix(const Matrix &m);
void SetMatrix(Byte slot, const Matrix &m);
// As SetMatrix, with the velocity vel relative to the camera's, turned into view space.
void SetMatrixVel(Byte slot, const Matrix &m, const Vec &vel);
// As SetMatrix, with the fur force: vel times D.furVelScale plus (0, D.furGravity, 0), at most
// 0.92 long, given to SetFurVel.
void SetFurMatrixVel(Byte slot, const Matrix &m, const Vec &vel);
// As SetMatrix, with the fur force fur in m's axes divided by m's scale (the length of m.x; zero
// for a flat m) as the slot's velocity.
void SetFurVel(Byte slot, const Matrix &m, const Vec &fur);
// Whether the renderer's current mode draws velocities (UploadMatrixes sends them).
Bool DrawsVelocities();
void SetVelShader(const Vec &vel);
void SetAngVelShader(const Vec &ang_vel);
// n (0 or more, at most 256) matrices in use; "VtxSkinning" 1 for two or more.
void SetMatrixCount(Int n);
void UpdateMatrixCount(Int n);
// The first min(ObjMatrixNum, 60) matrices (and velocities in render modes 2 and 9).
void UploadMatrixes();
// Element i of the uploads = entry index[i], clamped to the last entry in use.
void UploadMatrixesIndexed(const Byte *index, Int num);
// "MatrixProj" = ProjMatrix shifted by the pixel offset (plus *extra_x in x when given).
void SetProjMatrix(const Flt *extra_x);
}  // namespace XN
