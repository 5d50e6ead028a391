#pragma once
// A render viewport: one pixel rectangle of the bound render target with the projection used in
// it (near and far distance, field of view or orthographic size, and how the two axes follow the
// rectangle's aspect). Plain value; no ownership, no threads (the renderer's main thread uses it).
// The size of the bound target is passed in by the caller (the renderer knows what it bound).
#include "base/Types.h"
#include "geometry/Rect.h"
#include "math/Vec2.h"

namespace XN {
struct Matrix4;

// How the field of view follows the rectangle: 0 vertical given, 1 horizontal given, 2 both
// given, 3 orthographic with the vertical size given, 4 orthographic with the horizontal size
// given, 5 and above orthographic with both given.
enum FOV_MODE : Int { FOV_Y, FOV_X, FOV_XY, FOV_ORTHO_Y, FOV_ORTHO_X, FOV_ORTHO };

struct RenderViewport {
  Bool full = false;  // the rectangle covers the whole bound target
  RectI rect{};       // pixels of the bound target
  Flt from = 0.05f, range = 100;
  Vec2 fov{0, 0};  // radians, or the orthographic size in orthographic modes
  Vec2 sinHalf{0, 0}, cosHalf{1, 1};
  Vec2 tanHalf{0, 0};  // perspective: tan(fov / 2); orthographic: the size itself
  Int fovMode = FOV_Y;

  Bool orthographic() const { return fovMode > FOV_XY; }

  // setRect, stores the rest, then fovUpdate.
  void set(const RectI &rect, const VecI2 &target, Flt from, Flt range, const Vec2 &fov, Int fov_mode,
           Flt pixel_aspect = 1, Bool stereo = false);
  // Stores rect clamped to the target of size target (min inside it, max between min and the
  // size) and sets full.
  void setRect(const RectI &rect, const VecI2 &target);
  // Derives the field of view's other axis from the rectangle's aspect times pixel_aspect (halved
  // for a full stereo view, each eye gets half the width), clamps the given angles to
  // 0.000035..3.1415577 and fills the half-angle values (orthographic: tanHalf = the sizes).
  void fovUpdate(Flt pixel_aspect = 1, Bool stereo = false);
  // The editor's form: fovUpdate with the display's pixel aspect (1 with squarePixels) and
  // no stereo adjustment.
  void updateFov();
  // What the display runs when the view changes: updateFov in the editor, else fovUpdate.
  void fovFollow(Flt pixel_aspect, Bool stereo);
  // Everything but full and rect.
  void copyProjection(const RenderViewport &src);
  // The left-handed projection: far = range (times 16 with stencil shadows, shadow_mode 2).
  Matrix4 projection(Int shadow_mode = 0) const;
  // The view depth that projection() maps to depth 1, from the matrix's rounded values as the
  // passes linearising the depth compute it: where the background lies in the linear depth. It
  // is off range by about 1e-5 of it at a near-to-far ratio of 1:500, 1e-3 at 1:200000.
  Flt farDepth() const;
  // The 24 floats of the "Viewport" shader parameter for a target of size target; eye is the
  // stereo eye's offset (0 without stereo).
  void shaderFloats(Flt out[24], const VecI2 &target, Flt eye = 0) const;
};
}  // namespace XN
