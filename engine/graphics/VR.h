#pragma once
// VR: the engine's front-end over the head-mounted display interface (graphics/VrHeadset.h).
// It connects to the first headset, derives the stereo values the display and renderer use
// (field of view, eye distance, density, the per-eye projection offsets in
// ProjMatrixEyeOffset), reads the head pose and motion sensors once per frame, and draws the
// renderer's two eye images through the headset's distortion meshes (renderer/VrDistortion.cpp).
//
// Nothing of the headset interface is called unless InitOculus ran with application flag
// APP_VR. The interface used is the one installed in VrHeadset (the null headset unless a test
// installs one), or the simulated headset (VrSimHeadset.h) when the environment variable XN_VR
// is "sim" at InitOculus.
//
// A missing or lost headset leaves no handle: every query then answers the defaults below and
// the frame is drawn undistorted. A headset whose values could not be drawn with (a
// non-finite or non-positive tangent, an empty display, a distortion mesh indexing past its
// vertices) is treated as not connected. Main thread only; endFrame takes the display lock.
//
// The editor build reaches a headset only through an installed interface (api, see
// graphics/VirtualRealityApi.h): VR forwards the engine's questions and frame events to it and
// keeps a few view settings; with the default interface active is false and nothing changes. A
// failing init or createResources of an installed interface drops it (shut) and the engine goes
// on without VR.
#include "base/Types.h"
#include "geometry/Rect.h"
#include "graphics/IndexBuffer.h"
#include "graphics/VertexBuffer.h"
#include "graphics/VirtualRealityApi.h"
#include "graphics/VtxDecl.h"
#include "graphics/VrHeadset.h"
#include "math/Matrix.h"
#include "math/Vec2.h"
#include "math/Vec4.h"

namespace XN {
class Image;
struct ImageRT;

// The per-eye projection x offsets of stereo rendering (eye 0, eye 1): 0 unless a headset is
// connected. The view's "Coords" and "Viewport", the renderer's eye projections, light clipping
// and water reflections read them.
inline constinit Flt ProjMatrixEyeOffset[2] = {0, 0};

class VrClass {
 public:
  static constexpr Flt DefaultEyeDistance = 0.064f, DefaultDensity = 1, DefaultFov = 1.3089969f;  // 75 degrees

  Bool timewarp = true;  // frame timing and time-warp matrices are used

  // (Re)connects: destroys a headset held, then creates headset 0 when one is detected, and
  // derives the stereo values from it; without one they are at their defaults.
  void connect();
  // Once per frame (the input hub's update): reconnects when a headset came or went, takes the
  // frame timing and the tracking state (sensors, pose); a state without VR_HMD_CONNECTED
  // drops the headset. Nothing before InitOculus.
  void update();
  // Draws source (the side-by-side eye image) over the screen through the distortion meshes
  // with the main shader's "OculusRift"; without the technique or the meshes, plainly.
  void setupDistortion(Image &source);
  // With a headset, timewarp and stereo on: under the display lock, the device finishes its
  // work and the headset's frame ends.
  void endFrame();
  // Drops an installed interface (its shut, then the default and both counters 0); then destroys
  // the headset and stops the headset interface (the input hub's delete), nothing of which runs
  // before InitOculus.
  void shut();

  // The installed interface, never null.
  VirtualRealityApi *api = &DefaultVirtualRealityApi();
  Bool drawMirror = true;  // draw draws the interface's mirror image onto the window
  Bool guiDrawn = false;   // the GUI went into the interface's GUI image; cleared by init and release
  Flt scale[4] = {1, 60, 1, 1};  // the fourth, halved, sizes the view while VR renders
  Flt guiAspect = 0;             // of the GUI image drawn onto the window
  VecI2 guiSize{1024, 1024};     // the GUI image's resolution, fitted by createResources
  Rect guiTexRect{};             // the part of the GUI image drawn onto the window
  // The first is the default head matrix.
  Matrix matrices[3] = {Matrix(Matrix3(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1))),
                        Matrix(Matrix3(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1))),
                        Matrix(Matrix3(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1)))};
  Int counters[2] = {0, 0};  // the interface's, reset when it is dropped

  Bool active() const { return api->active(); }
  void frame() { api->frame(); }
  // The view's render target while active (null: the renderer's own).
  ImageRT *image() const { return api->image(); }
  // The render target of the frame: the interface's image while it is active, else null (the
  // renderer's own).
  ImageRT *frameImage() const { return active() ? image() : nullptr; }
  // With the display created and the interface active: the GUI size fitted, the interface's
  // createResources (false: shut, false), then under the display lock the window's sizes
  // renewed and the display's users told (the mouse cursor's clip). True without an active
  // interface, which is not called.
  Bool createResources();
  // The end of the display's creation: an active interface's init (false: shut, false), the
  // GUI-drawn flag cleared; then createResources.
  Bool init();
  // The display's delete: the GUI-drawn flag cleared, the interface's release.
  void release();
  // The end of a frame rendered into the interface's image, onto the window: the GUI image's
  // texture rectangle stretched over the whole window at guiAspect (the shorter side fits, the
  // longer overflows) when the GUI went into it, else the normal GUI (guiDraw); then, with
  // drawMirror, the mirror image fitted inside the window at its own aspect.
  void draw();
  // The GUI's normal draw, installed by the GUI (null: none).
  void (*guiDraw)() = nullptr;

  Bool initialised() const { return calls_ != nullptr; }
  Bool connected() const { return hmd_ != 0; }
  Int hmdType();
  Flt eyeDistance() const { return eyeDistance_; }
  Vec2 fov() const { return fov_; }
  Flt density() const { return density_; }
  const Matrix &poseMatrix() const { return poseMatrix_; }
  // The tracked pose now (the last pose when nothing is tracked or without headset).
  Matrix poseNow();
  void recenter();
  // The headset's display resolution, (0, 0) without headset.
  VecI2 resolution();
  // The three device-motion vectors of the last update (zero without headset).
  const Vec &motion(Int i) const { return motion_[i]; }
  // Whether the display's output goes to a headset (a headset and stereo on): the mouse then
  // builds no cursor icon.
  Bool output() const;

  // The engine matrix of a headset pose: the orientation with z negated, the position as is.
  static Matrix poseToMatrix(const VrPose &pose);

  // Deletes the distortion meshes (the renderer's delete step, and whenever the headset goes;
  // they are built again when next drawn with a headset).
  void deleteMeshes();
  // The distortion meshes' triangle counts and how often they were built (tests).
  Int meshTriangles(Int eye) const { return meshes_[eye].tris; }
  Int meshBuilds() const { return meshBuilds_; }

 private:
  friend void InitOculus();
  struct EyeMesh {
    VertexBuffer vb;
    IndexBuffer ib;
    Int tris = 0, vtxs = 0;
  };

  void disconnect();
  // Builds both eyes' meshes for the stereo scale; false for a mesh indexing past its vertices.
  Bool buildMeshes(Flt scale);

  VrHeadsetCalls *calls_ = nullptr;
  UInt hmd_ = 0;
  Flt eyeDistance_ = DefaultEyeDistance, density_ = DefaultDensity;
  Vec2 fov_{DefaultFov, DefaultFov};
  Matrix poseMatrix_ = Matrix(Matrix3(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1)));
  VrFrameTiming frameTiming_;
  Vec motion_[3] = {};
  EyeMesh meshes_[2];
  VtxDecl decl_;
  Vec4 eyeToSource_[2] = {};
  Flt meshFovScale_ = -1;
  Int meshBuilds_ = 0;
};
extern VrClass VR;

// Starts the front-end when application flag APP_VR is set (logs "InitOculus" under LogFlag):
// initialises the headset interface and connects.
void InitOculus();
}  // namespace XN
