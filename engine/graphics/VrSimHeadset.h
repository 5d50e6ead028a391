#pragma once
// VrSimHeadset: a simulated head-mounted display, for tests and for a look at the stereo output
// without a headset (XN_VR=sim, graphics/VR.h). It has fixed lens tangents (the eyes mirror each
// other: outer 1.06, inner 0.84, up and down 1.19), a 2160 x 1200 display, eye view offsets of
// -0.032 and +0.032 m (0.064 between the eyes), a head pose scripted from the frame clock (a
// slow nod and turn), fixed raw sensor values, and a radial barrel distortion mesh of its own
// with chromatic and vignette terms. plugged and status let a test unplug it or lose tracking;
// counts records how often each query ran. Main thread only.
#include "graphics/VrHeadset.h"

namespace XN {
class VrSimHeadset : public VrHeadsetCalls {
 public:
  static constexpr Int MeshSide = 33;  // distortion mesh vertices per side (one at the centre)
  static constexpr Int PixelsPerTangent = 700;  // recommended texture pixels per tangent unit at density 1

  Bool plugged = true;  // detect reports 1 while plugged, create fails while not
  UInt status = VR_ORIENTATION_TRACKED | VR_POSITION_TRACKED | VR_HMD_CONNECTED;
  Flt sensors[9] = {0.12f, 9.78f, -0.31f, 0.02f, -0.05f, 0.11f, 0.21f, -0.43f, 0.35f};
  VrFov eye0Fov{1.19f, 1.19f, 1.06f, 0.84f};  // eye 1 swaps left and right
  VecI2 displaySize{2160, 1200};
  struct Counts {
    Int detect = 0, create = 0, destroy = 0, tracking = 0, meshes = 0, beginFrame = 0, endFrame = 0, recenter = 0;
  } counts;

  Int detect() override;
  UInt create(Int index) override;
  void destroy(UInt hmd) override;
  Int type(UInt hmd) override;
  VrFov defaultFov(UInt hmd, Int eye) override;
  VecI2 textureSize(UInt hmd, Int eye, const VrFov &fov, Flt density) override;
  VecI2 resolution(UInt hmd) override;
  Vec viewOffset(UInt hmd, Int eye, const VrFov &fov) override;
  Dbl time() override;
  VrTracking tracking(UInt hmd, Dbl time) override;
  VrFrameTiming beginFrame(UInt hmd, UInt frame) override;
  void endFrame(UInt hmd) override;
  Bool distortionMesh(UInt hmd, Int eye, const VrFov &fov, UInt caps, Memc<VrDistortionVertex> &vertices, Memc<UShort> &indices) override;
  Vec4 renderScaleOffset(const VrFov &fov, const VecI2 &texture_size, const Vec4 &viewport) override;
  void recenter(UInt hmd) override;

  // The pose the script gives at a time of the clock (seconds).
  static VrPose scriptedPose(Dbl time);

 private:
  Dbl recentredAt_ = 0;
};
}  // namespace XN
