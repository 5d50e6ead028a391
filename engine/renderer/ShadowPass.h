#pragma once
// What the shadow builders (ShadowDir, ShadowPoint, ShadowCone) share around their views: the
// pass that saves the renderer's state before the first view and puts it back after the last
// (render mode, bound targets, applied view and projection, camera and frustum), the eyes'
// cameras, and the filling of the screen-space shadow buffer with a shadow technique.
//
// Main thread only, inside ShadowDir, ShadowPoint and ShadowCone.
#include "base/Types.h"
#include "geometry/Rect.h"
#include "graphics/RenderViewport.h"
#include "graphics/Renderer.h"
#include "math/Matrix.h"

namespace XN {
class Image;
struct ImageRT;
class ShaderTech;

class ShadowPass {
 public:
  // Render mode 10, blending off; the state to restore is saved.
  ShadowPass();
  // Everything saved put back; the camera is CenterCameraMatrix again with its frustum.
  ~ShadowPass();
  ShadowPass(const ShadowPass &) = delete;
  ShadowPass &operator=(const ShadowPass &) = delete;

  // The scene's view saved by the pass being drawn now (null outside a pass).
  static const RenderViewport *SceneView();
  // The camera of eye (0 or 1) the light pass reconstructs positions in.
  static const Matrix &EyeCamera(Int eye);
  // The screen-space shadow buffer filled with tech over rect (screen units) in each eye, the
  // shadow matrices of each eye set first, then blurred. Run after the pass is restored (the
  // object destroyed). False when there is no technique or no scene depth ("Pos").
  static Bool Fill(ShaderTech *tech, const Rect &rect);

 private:
  RENDER_MODE mode_;
  Image *color_[4];
  ImageRT *depth_;
  RenderViewport view_;
};
// The rectangles (screen units) the last Fill drew in per eye, for the blur.
extern Rect ShadowEyeRects[2];
extern Bool ShadowEyeDrawn[2];
}  // namespace XN
