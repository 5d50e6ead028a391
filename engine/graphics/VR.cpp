/*
 * Runs the headset through two pieces of shared state: calls_, the started interface, and hmd_,
 * the handle of the connected headset. InitOculus sets the first, connect makes the second and
 * derives the stereo values, update refreshes pose and sensors, and shut undoes both. The handle
 * is non-zero only while calls_ is set, so code that has tested hmd_ may call through calls_.
 */
#include "graphics/VR.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "graphics/Display.h"
#include "graphics/VrSimHeadset.h"
#include "services/Log.h"
#include "services/ProcessCalls.h"

namespace XN {
VrClass VR;

namespace {
// Rendering capabilities asked of a headset (low persistence, dynamic prediction) and the
// tracking it may supply (orientation, yaw correction, position), none of it required.
constexpr UInt HmdCaps = 0x280, TrackingCaps = 0x70;

Bool Usable(const VrFov &fov) {
  // Positive tangents also keep the divisor left + right in connect above zero.
  for (Flt tangent : {fov.up, fov.down, fov.left, fov.right})
    if (!std::isfinite(tangent) || !(tangent > 0)) return false;
  return true;
}

VrHeadsetCalls &ChosenHeadset() {
  static VrSimHeadset simulated;
  CChar8 *choice = std::getenv("XN_VR");
  return choice && !std::strcmp(choice, "sim") ? simulated : VrHeadset.used();
}
}  // namespace

void InitOculus() {
  if (!ProcessServices.used().flagged(APP_VR)) return;
  LogStep("InitOculus");
  // Set only after initialise succeeds, so a failed start leaves the front-end off; a repeated
  // call skips the start and just reconnects.
  if (!VR.calls_) {
    VrHeadsetCalls &calls = ChosenHeadset();
    if (!calls.initialise()) return;
    VR.calls_ = &calls;
  }
  VR.connect();
}

// The last pose is kept here, as poseNow still answers with it; only shut resets it.
void VrClass::disconnect() {
  if (hmd_) calls_->destroy(hmd_);
  hmd_ = 0;
  eyeDistance_ = DefaultEyeDistance;
  density_ = DefaultDensity;
  fov_ = Vec2(DefaultFov, DefaultFov);
  ProjMatrixEyeOffset[0] = ProjMatrixEyeOffset[1] = 0;
  for (Vec &m : motion_) m = Vec(0, 0, 0);
  deleteMeshes();
}

void VrClass::connect() {
  if (!calls_) return;
  disconnect();
  if (calls_->detect() <= 0) return;
  hmd_ = calls_->create(0);
  if (!hmd_) return;
  calls_->configure(hmd_, HmdCaps, TrackingCaps, 0);
  VrFov fov0 = calls_->defaultFov(hmd_, 0), fov1 = calls_->defaultFov(hmd_, 1);
  VecI2 res = calls_->resolution(hmd_);
  VecI2 texture = Usable(fov0) ? calls_->textureSize(hmd_, 0, fov0, 1) : VecI2(0, 0);
  Vec offset1 = calls_->viewOffset(hmd_, 1, fov1), offset0 = calls_->viewOffset(hmd_, 0, fov0);
  Flt distance = offset0.length() + offset1.length();
  // Values no projection can be made from leave the headset unused.
  if (!Usable(fov0) || !Usable(fov1) || res.x <= 0 || res.y <= 0 || texture.y <= 0 || !std::isfinite(distance)) {
    disconnect();
    return;
  }
  // Each full angle is the sum of two half angles: tangents 1 and 1 give 45 + 45 = 90 degrees,
  // stored in radians.
  fov_ = Vec2(std::atan(fov0.left) + std::atan(fov0.right), std::atan(fov0.up) + std::atan(fov0.down));
  density_ = Flt(texture.y) / Flt(res.y);
  eyeDistance_ = distance;
  // Shifts the centre by the asymmetry of eye 0: left 1 and right 3 give 1 / 4 * 2 - 1 = -0.5, so
  // eye 1 gets +0.5. Equal tangents give 0.
  Flt t = fov0.left / (fov0.left + fov0.right) * 2 - 1;
  ProjMatrixEyeOffset[0] = t;
  ProjMatrixEyeOffset[1] = -t;
}

void VrClass::update() {
  if (!calls_) return;
  // Acts only when presence and handle disagree, so a detected headset whose values were refused
  // is tried again at each update.
  if ((calls_->detect() > 0) != (hmd_ != 0)) connect();
  if (!hmd_) return;
  if (timewarp) frameTiming_ = calls_->beginFrame(hmd_, 0);
  VrTracking state = calls_->tracking(hmd_, calls_->time());
  if (!(state.status & VR_HMD_CONNECTED)) {
    disconnect();
    return;
  }
  // The sensors' axes as the device-motion vectors have them: accelerometer x and y, gyroscope
  // z and magnetometer z turned round.
  const Flt *s = state.sensors;
  motion_[0] = Vec(-s[0], -s[1], s[2]);
  motion_[1] = Vec(s[3], s[4], -s[5]);
  motion_[2] = Vec(s[6], s[7], -s[8]);
  if (state.status & (VR_ORIENTATION_TRACKED | VR_POSITION_TRACKED)) poseMatrix_ = poseToMatrix(state.pose);
}

void VrClass::endFrame() {
  if (!hmd_ || !timewarp || !D.stereo()) return;
  SyncLocker locker(D.lock);
  D.finish();
  calls_->endFrame(hmd_);
}

void VrClass::shut() {
  // Comes before the test of calls_, so an installed interface is dropped even if InitOculus
  // started nothing.
  if (api != &DefaultVirtualRealityApi()) {
    api->shut();
    api = &DefaultVirtualRealityApi();
    counters[0] = counters[1] = 0;
  }
  if (!calls_) return;
  // Must precede shutdown and the clearing of calls_, because the handle is destroyed through it.
  disconnect();
  calls_->shutdown();
  calls_ = nullptr;
  poseMatrix_.identity();
}

Int VrClass::hmdType() { return hmd_ ? calls_->type(hmd_) : 0; }

Matrix VrClass::poseNow() {
  if (!hmd_) return poseMatrix_;
  VrTracking state = calls_->tracking(hmd_, calls_->time());
  return state.status & (VR_ORIENTATION_TRACKED | VR_POSITION_TRACKED) ? poseToMatrix(state.pose) : poseMatrix_;
}

void VrClass::recenter() {
  if (hmd_) calls_->recenter(hmd_);
}

VecI2 VrClass::resolution() { return hmd_ ? calls_->resolution(hmd_) : VecI2(0, 0); }

Bool VrClass::output() const { return hmd_ && D.stereo(); }

Matrix VrClass::poseToMatrix(const VrPose &pose) {
  const Quaternion &q = pose.orientation;
  Matrix m(Matrix3(Quaternion(q.x, q.y, -q.z, q.w)));
  m.pos = pose.position;
  return m;
}
}  // namespace XN
