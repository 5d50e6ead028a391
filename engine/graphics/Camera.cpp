/*
 * Places a camera from angles, a look-at pair, a direction or a matrix, and publishes it for
 * drawing. The placing methods write matrix, at, dist and the angles together but leave the
 * globals alone. Camera::set then copies the value into the active camera, derives the eye
 * matrices and goes through SetCamera for the view matrix, shader parameter and frustum.
 */
#include "graphics/Camera.h"

#include "graphics/Display.h"
#include "graphics/Frustum.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderParam.h"
#include "math/Angles.h"
#include "math/ScalarMath.h"

namespace XN {
Camera ActiveCamera;
namespace {
constexpr Matrix CameraIdentity{Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)};
}  // namespace
Matrix CameraMatrix = CameraIdentity, ViewMatrix = CameraIdentity, CenterCameraMatrix = CameraIdentity;
Matrix EyeMatrix[2] = {CameraIdentity, CameraIdentity};

namespace {
// The axes of the angles: turned about z by -roll, then about x by -pitch, then about y by -yaw
// (a positive pitch raises the view direction).
Matrix3 CameraAxes(Flt yaw, Flt pitch, Flt roll) {
  Matrix3 m;
  m.setRotateZ(-roll).rotateXY(-pitch, -yaw);
  return m;
}
// Yaw and pitch of a view direction: the inverse of CameraAxes for its z axis.
void CameraAnglesOf(const Vec &dir, Flt &yaw, Flt &pitch) {
  Vec d = dir;
  // Unit length keeps d.y within Asin's domain; (0, 2, 0) becomes (0, 1, 0), a pitch of a quarter
  // turn.
  d.normalize();
  yaw = -Angle(Vec2(d.z, d.x));
  pitch = Asin(d.y);
}
}  // namespace

Camera &Camera::setAngle(const Vec &pos, Flt yaw_, Flt pitch_, Flt roll_) {
  yaw = yaw_;
  pitch = pitch_;
  roll = roll_;
  dist = 1;
  matrix = Matrix(CameraAxes(yaw, pitch, roll));
  matrix.pos = pos;
  at = pos + matrix.z;
  return *this;
}

Camera &Camera::setSpherical(const Vec &at_, Flt yaw_, Flt pitch_, Flt roll_, Flt dist_) {
  at = at_;
  yaw = yaw_;
  pitch = pitch_;
  roll = roll_;
  dist = dist_;
  return setSpherical();
}

Camera &Camera::setSpherical() {
  matrix = Matrix(CameraAxes(yaw, pitch, roll));
  // With zero angles z is (0, 0, 1), so at = (0, 0, 0) and dist = 5 put the eye at (0, 0, -5).
  matrix.pos = at - matrix.z * dist;
  return *this;
}

Camera &Camera::setFromAt(const Vec &from, const Vec &at_, Flt roll_) {
  Vec dir = at_ - from;
  dist = dir.length();
  Matrix3 axes;
  Vec z = dir, x = Cross(Vec(0, 1, 0), dir);
  if (z.normalize() == 0 || x.normalize() == 0)
    axes.identity();
  else
    axes = Matrix3(x, Cross(z, x), z);
  Matrix3 rolled;
  // The roll is the left factor, so it turns about the camera's own z axis before axes carries it
  // into the world.
  Matrix3().setRotateZ(-roll_).mul(axes, rolled);
  matrix = Matrix(rolled);
  matrix.pos = from;
  at = at_;
  roll = roll_;
  CameraAnglesOf(dir, yaw, pitch);
  return *this;
}

Camera &Camera::setPosDir(const Vec &pos, const Vec &dir, const Vec &up) {
  Vec z = dir;
  if ((dist = z.normalize()) == 0) z = Vec(0, 0, dist = 1);
  // Removes the part of up along z: for up (0, 1, 0) and z (0, 0.6, 0.8) this leaves (0, 0.64,
  // -0.48), normalised below to (0, 0.8, -0.6).
  Vec y = up - z * Dot(up, z);
  if (y.normalize() == 0) y = PerpN(z);
  matrix = Matrix(Cross(y, z), y, z, pos);
  at = pos + z * dist;
  roll = 0;
  CameraAnglesOf(z, yaw, pitch);
  return *this;
}

Camera &Camera::setMatrix(const Matrix &m) {
  matrix = m;
  dist = 1;
  at = m.pos + m.z;
  roll = 0;
  CameraAnglesOf(m.z, yaw, pitch);
  return *this;
}

void SetCamera(const Matrix &m, Bool update_frustum) {
  CameraMatrix = m;
  m.inverse(ViewMatrix, true);
  // The shaders' "MatrixCam" takes world positions into the camera's space.
  if (ShaderParam *p = FindShaderParam("MatrixCam")) p->set(ViewMatrix);
  if (update_frustum) Frustum.set(D.viewApplied, CameraMatrix, D.grassRange(), Renderer.mode);
}

const Camera &Camera::set() const {
  // CameraReset calls this on ActiveCamera itself, where no copy is needed.
  if (this != &ActiveCamera) ActiveCamera = *this;
  CenterCameraMatrix = matrix;
  Vec half = matrix.x * (D.eyeDistance() * 0.5f);
  EyeMatrix[0] = EyeMatrix[1] = matrix;
  EyeMatrix[0].pos -= half;
  EyeMatrix[1].pos += half;
  SetCamera(matrix, true);
  // Must follow SetCamera, which refreshes ViewMatrix; its rotation part alone takes the angular
  // velocity into camera space.
  if (ShaderParam *p = FindShaderParam("MatrixAngVelCam")) p->set(angVel * static_cast<const Matrix3 &>(ViewMatrix));
  return *this;
}

void CameraReset() {
  ActiveCamera.setSpherical();
  ActiveCamera.matrixPrev = ActiveCamera.matrix;
  ActiveCamera.set();
}
}  // namespace XN
