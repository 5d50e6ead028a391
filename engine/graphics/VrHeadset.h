#pragma once
// VrHeadsetCalls: the head-mounted display interface the VR front-end (graphics/VR.h) calls. It
// supplies what the front-end derives its stereo values from and draws with: the detection
// count, creating and destroying a headset (a handle, 0 for none), the default per-eye field of
// view as tangents, the recommended eye texture size, the display resolution, the per-eye view
// offsets, the tracking state with its status bits and raw motion sensors, the frame timing, the
// per-eye distortion mesh with its render scale and offset, the time-warp matrices and
// recentring.
//
// The base is the null headset: nothing is detected, nothing is created, every query answers
// zeros, so every program behaves as with no headset. The simulated headset (VrSimHeadset.h)
// derives from it; tests install recording ones. Installed in VrHeadset; main thread only.
#include "base/Installed.h"
#include "base/Types.h"
#include "math/Matrix4.h"
#include "math/Quaternion.h"
#include "math/Vec.h"
#include "math/Vec2.h"
#include "math/Vec4.h"
#include "memory/Memc.h"

namespace XN {
// A field of view as the tangents of its four half angles (all positive for a usable one).
struct VrFov {
  Flt up = 0, down = 0, left = 0, right = 0;
};

// Status bits of a tracking state.
enum VR_STATUS : UInt {
  VR_ORIENTATION_TRACKED = 0x1,
  VR_POSITION_TRACKED = 0x2,
  VR_HMD_CONNECTED = 0x80,
};

// The headset's pose in its own right-handed space: orientation and position in metres.
struct VrPose {
  Quaternion orientation{0, 0, 0, 1};
  Vec position{0, 0, 0};
};

// The tracking state at a time: status bits (VR_STATUS), the head pose, and the nine raw sensor
// values: accelerometer, gyroscope and magnetometer, x, y and z each.
struct VrTracking {
  UInt status = 0;
  VrPose pose;
  Flt sensors[9] = {};
};

// The timing of the frame being drawn, in the headset's clock (seconds): when the frame began
// and the point to wait for before the time-warped distortion is drawn.
struct VrFrameTiming {
  Dbl frameStart = 0, timeWarpPoint = 0;
};

// A distortion mesh vertex: its place on the eye's half of the screen (-1..1), the time-warp
// interpolation factor, the vignette factor (0 at the lens edge, 1 inside), and the source
// texture coordinates of red, green and blue in tangent space (EyeToSource maps them to the
// eye texture).
struct VrDistortionVertex {
  Vec2 screenPos;
  Flt timeWarpLerp, vignette;
  Vec2 texR, texG, texB;
};
static_assert(sizeof(VrDistortionVertex) == 40);

// The capabilities the front-end asks of a distortion mesh.
enum VR_DISTORTION_CAP : UInt {
  VR_DISTORTION_CHROMATIC = 0x1,
  VR_DISTORTION_TIME_WARP = 0x2,
  VR_DISTORTION_VIGNETTE = 0x8,
};

class VrHeadsetCalls {
 public:
  virtual ~VrHeadsetCalls() = default;

  // Starts and stops the interface; false when it can't start (the front-end then stays off).
  virtual Bool initialise() { return true; }
  virtual void shutdown() {}
  // How many headsets are plugged in.
  virtual Int detect() { return 0; }
  // Creates headset index: its handle, 0 on failure. destroy takes a handle create gave.
  virtual UInt create(Int index) { return (void)index, 0; }
  virtual void destroy(UInt hmd) { (void)hmd; }
  // The headset's type code.
  virtual Int type(UInt hmd) { return (void)hmd, 0; }
  // Enables rendering capabilities and configures tracking (supported and required bits).
  virtual void configure(UInt hmd, UInt caps, UInt tracking_supported, UInt tracking_required) {
    (void)hmd, (void)caps, (void)tracking_supported, (void)tracking_required;
  }
  // The default field of view of eye 0 or 1.
  virtual VrFov defaultFov(UInt hmd, Int eye) { return (void)hmd, (void)eye, VrFov{}; }
  // The eye texture size recommended for that field of view at that pixel density.
  virtual VecI2 textureSize(UInt hmd, Int eye, const VrFov &fov, Flt density) {
    return (void)hmd, (void)eye, (void)fov, (void)density, VecI2(0, 0);
  }
  // The headset display's resolution in pixels (both eyes).
  virtual VecI2 resolution(UInt hmd) { return (void)hmd, VecI2(0, 0); }
  // The eye's view offset from the head's centre, in metres, for that field of view.
  virtual Vec viewOffset(UInt hmd, Int eye, const VrFov &fov) { return (void)hmd, (void)eye, (void)fov, Vec(0, 0, 0); }
  // The headset's clock in seconds, the tracking state at a time of it.
  virtual Dbl time() { return 0; }
  virtual VrTracking tracking(UInt hmd, Dbl time) { return (void)hmd, (void)time, VrTracking{}; }
  // Frame timing: begin frame index (0 lets the headset count), wait for a point of its clock,
  // end the frame.
  virtual VrFrameTiming beginFrame(UInt hmd, UInt frame) { return (void)hmd, (void)frame, VrFrameTiming{}; }
  virtual void waitTill(Dbl time) { (void)time; }
  virtual void endFrame(UInt hmd) { (void)hmd; }
  // The distortion mesh of an eye for that field of view with VR_DISTORTION_CAP bits, into
  // vertices and 16-bit triangle-list indices; false when it can't be made.
  virtual Bool distortionMesh(UInt hmd, Int eye, const VrFov &fov, UInt caps, Memc<VrDistortionVertex> &vertices, Memc<UShort> &indices) {
    return (void)hmd, (void)eye, (void)fov, (void)caps, (void)vertices, (void)indices, false;
  }
  // The scale (x, y) and offset (z, w) taking a vertex's tangent-space coordinates to the eye
  // texture's coordinates, for that field of view, texture size and eye viewport (x, y, w, h).
  virtual Vec4 renderScaleOffset(const VrFov &fov, const VecI2 &texture_size, const Vec4 &viewport) {
    return (void)fov, (void)texture_size, (void)viewport, Vec4(0, 0, 0, 0);
  }
  // The time-warp start and end rotations of an eye rendered at that pose.
  virtual void timeWarpMatrices(UInt hmd, Int eye, const VrPose &pose, Matrix4 &start, Matrix4 &end) {
    (void)hmd, (void)eye, (void)pose;
    start.identity();
    end.identity();
  }
  // Makes the current orientation and position the neutral ones.
  virtual void recenter(UInt hmd) { (void)hmd; }
};
inline constinit Installed<VrHeadsetCalls> VrHeadset;
}  // namespace XN
