#pragma once
// The camera (the active one and the matrices it published, the centre and each eye's, to which
// a stereo frame's eye loop goes back), the display's view and the projection a GL test changes,
// saved when the object is made and put back (with the view's derived values and the
// level-of-detail factors) when it goes; the client size becomes 0 x 0 again and the viewport the
// whole w x h target.
#include <memory>

#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/ObjectMatrices.h"

namespace XNTest {
struct SavedView {
  SavedView(XN::Int w, XN::Int h) : w(w), h(h) {}
  ~SavedView() {
    XN::ActiveCamera = active;
    XN::CenterCameraMatrix = center_camera;
    XN::EyeMatrix[0] = eyes[0];
    XN::EyeMatrix[1] = eyes[1];
    XN::SetCamera(camera, false);
    XN::D.windowW = XN::D.windowH = 0;
    XN::D.view = view;
    XN::D.viewApplied = applied;
    XN::D.viewRectScreen = rect;
    XN::D.viewCenter = center;
    XN::D.projScale = scale;
    XN::D.viewFovValue = fov;
    XN::D.lodUpdate();
    XN::ProjMatrix = proj;
    XN::SetProjMatrix(nullptr);
    XN::D.viewportSet(XN::RectI({0, 0}, {w, h}));
  }
  SavedView(const SavedView &) = delete;
  SavedView &operator=(const SavedView &) = delete;

  XN::Int w, h;
  const XN::Matrix camera = XN::CameraMatrix, center_camera = XN::CenterCameraMatrix;
  const XN::Matrix eyes[2] = {XN::EyeMatrix[0], XN::EyeMatrix[1]};
  const XN::Camera active = XN::ActiveCamera;
  const XN::RenderViewport view = XN::D.view, applied = XN::D.viewApplied;
  const XN::Rect rect = XN::D.viewRectScreen;
  const XN::Vec2 center = XN::D.viewCenter, scale = XN::D.projScale;
  const XN::Flt fov = XN::D.viewFovValue;
  const XN::Matrix4 proj = XN::ProjMatrix;
};

// The view saved for a test that draws whole frames into a w x h target: the render resolution
// and the client size become the target's.
inline std::unique_ptr<SavedView> FrameView(XN::Int w, XN::Int h) {
  XN::D.renderRes = {w, h};
  auto saved = std::make_unique<SavedView>(w, h);
  XN::D.windowW = w;
  XN::D.windowH = h;
  return saved;
}

// FrameView with a view of the whole target from 0.1 to 50 (vertical field of view 1) and the
// camera at eye looking at the origin.
inline std::unique_ptr<SavedView> FrameViewAt(XN::Int w, XN::Int h, const XN::Vec &eye) {
  auto saved = FrameView(w, h);
  const XN::Vec2 fov(1.0f, 1.0f);
  XN::D.setView(XN::RectI({0, 0}, {w, h}), 0.1f, 50, &fov, XN::FOV_Y);
  XN::Camera cam;
  cam.setFromAt(eye, XN::Vec(0, 0, 0)).set();
  return saved;
}
}  // namespace XNTest
