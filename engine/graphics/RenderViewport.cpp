/*
 * Clamps a pixel rectangle to its target and turns the given fov into the half-angle values the
 * matrix and shader floats are built from. Data runs one way: setRect fixes rect and full,
 * fovUpdate reads both to fill fov and tanHalf, and projection, farDepth and shaderFloats only
 * read. Nothing recomputes on demand, so fovUpdate must run again after the rectangle changes.
 */
#include "graphics/RenderViewport.h"

#include <algorithm>
#include <cmath>

#include "base/Variant.h"
#include "graphics/Display.h"
#include "math/Matrix4.h"

namespace XN {
namespace {
// Just inside 0 and pi, so the half angle's tangent stays positive and finite and can be divided
// by.
constexpr Flt FovMin = 0.000035f, FovMax = 3.1415577f;
Flt ClampFov(Flt a) { return std::clamp(a, FovMin, FovMax); }
}  // namespace

void RenderViewport::set(const RectI &r, const VecI2 &target, Flt near, Flt far, const Vec2 &f, Int fov_mode,
                         Flt pixel_aspect, Bool stereo) {
  setRect(r, target);
  from = near;
  range = far;
  fov = f;
  fovMode = fov_mode;
  fovUpdate(pixel_aspect, stereo);
}

void RenderViewport::setRect(const RectI &r, const VecI2 &target) {
  // The inner max keeps clamp's bounds ordered for a target of size 0. With width 800, -10..900
  // becomes 0..800, and a min of 900 becomes 799.
  rect.min.x = std::clamp(r.min.x, 0, std::max(target.x - 1, 0));
  rect.max.x = std::clamp(r.max.x, rect.min.x, std::max(target.x, rect.min.x));
  rect.min.y = std::clamp(r.min.y, 0, std::max(target.y - 1, 0));
  rect.max.y = std::clamp(r.max.y, rect.min.y, std::max(target.y, rect.min.y));
  full = rect.min.x == 0 && rect.min.y == 0 && rect.max.x == target.x && rect.max.y == target.y;
}

void RenderViewport::fovUpdate(Flt pixel_aspect, Bool stereo) {
  Int h = rect.max.y - rect.min.y;
  // An empty height counts as a square, avoiding a division by zero.
  Flt aspect = (h ? Flt(rect.max.x - rect.min.x) / h : 1) * pixel_aspect;
  if (stereo && full) aspect *= 0.5f;
  switch (fovMode) {
    case FOV_Y:
      fov.y = ClampFov(fov.y);
      // Aspect scales the tangent, not the angle: 90 degrees vertical at 16:9 gives 2 *
      // atan(1.778), about 121.3 degrees.
      fov.x = 2 * std::atan(std::tan(fov.y / 2) * aspect);
      break;
    case FOV_X:
      fov.x = ClampFov(fov.x);
      fov.y = 2 * std::atan(std::tan(fov.x / 2) / aspect);
      break;
    case FOV_XY:
      fov = Vec2(ClampFov(fov.x), ClampFov(fov.y));
      break;
    case FOV_ORTHO_Y: fov.x = fov.y * aspect; break;
    case FOV_ORTHO_X: fov.y = fov.x / aspect; break;
    default: break;
  }
  if (orthographic()) {
    // sinHalf and cosHalf keep their earlier values here.
    tanHalf = fov;
    return;
  }
  sinHalf = Vec2(std::sin(fov.x / 2), std::sin(fov.y / 2));
  cosHalf = Vec2(std::cos(fov.x / 2), std::cos(fov.y / 2));
  tanHalf = Vec2(std::tan(fov.x / 2), std::tan(fov.y / 2));
}

void RenderViewport::updateFov() { fovUpdate(D.squarePixels() ? 1 : D.pixelAspect, false); }

void RenderViewport::fovFollow(Flt pixel_aspect, Bool stereo) {
  if (EditorBuild()) return updateFov();
  fovUpdate(pixel_aspect, stereo);
}

// The derived values are copied as they are, so they still fit src's aspect until fovUpdate runs
// here.
void RenderViewport::copyProjection(const RenderViewport &src) {
  from = src.from;
  range = src.range;
  fov = src.fov;
  sinHalf = src.sinHalf;
  cosHalf = src.cosHalf;
  tanHalf = src.tanHalf;
  fovMode = src.fovMode;
}

Matrix4 RenderViewport::projection(Int shadow_mode) const {
  Flt far = shadow_mode == 2 ? range * 16 : range;
  Matrix4 m(Vec4(0, 0, 0, 0), Vec4(0, 0, 0, 0), Vec4(0, 0, 0, 0), Vec4(0, 0, 0, 0));
  Flt near;
  if (orthographic()) {
    m.x.x = 1 / fov.x;
    m.y.y = 1 / fov.y;
    m.pos.w = 1;
    near = 0;
  } else {
    m.x.x = 1 / tanHalf.x;
    m.y.y = 1 / tanHalf.y;
    m.z.w = 1;
    near = from;
  }
  // Perspective depth is (z * m.z.z + m.pos.z) / z: 0 at near and 1 at far. Orthographic depth is
  // z / far, with from ignored.
  m.z.z = orthographic() ? 1 / far : far / (far - near);
  m.pos.z = -near * m.z.z;
  return m;
}

Flt RenderViewport::farDepth() const {
  Matrix4 m = projection();
  // Solves the depth equation for depth 1; perspective has the extra z because w is the view
  // depth.
  return orthographic() ? (1 - m.pos.z) / m.z.z : m.pos.z / (1 - m.z.z);
}

void RenderViewport::shaderFloats(Flt out[24], const VecI2 &target, Flt eye) const {
  Flt cu = 1.0f / target.x, cv = 1.0f / target.y;
  Flt x0 = Flt(rect.min.x), y0 = Flt(rect.min.y), x1 = Flt(rect.max.x), y1 = Flt(rect.max.y);
  Flt su = (x1 - x0) * cu, sv = (y1 - y0) * cv, tx = tanHalf.x, ty = tanHalf.y;
  Flt eye_term = (2 * tx / su) * eye * 0.25f;
  // The order is the shader's layout. The half-pixel insets are pixel centres. Entries 16 and 18
  // map a texture coordinate to view x: for a full 100-pixel width, tx 1 and eye 0 they are 2 and
  // -1.01, so the first centre, 0.005, gives -1.
  const Flt values[24] = {from,
                          range,
                          (x0 + 0.5f) * cu,
                          (y0 + 0.5f) * cv,
                          (x1 - 0.5f) * cu,
                          (y1 - 0.5f) * cv,
                          cu * (x0 + x1) / 2,
                          cv * (y0 + y1) / 2,
                          su,
                          sv,
                          su / tx,
                          sv / ty,
                          2 * tx,
                          -2 * ty,
                          -tx - eye_term,
                          ty,
                          2 * tx / su,
                          -2 * ty / sv,
                          2 * tx * -(x0 * cu / su + 0.5f) - (cu / 2) * (2 * tx / su) - eye_term,
                          -2 * ty * -(y0 * cv / sv + 0.5f) - (cv / 2) * (-2 * ty / sv),
                          su / 2,
                          -sv / 2,
                          x0 * cu + su / 2 + cu / 2,
                          y0 * cv + sv / 2 + cv / 2};
  std::copy(values, values + 24, out);
}
}  // namespace XN
