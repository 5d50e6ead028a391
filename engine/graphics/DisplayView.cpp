// Screen units, the aspect, the scale, the conversions between screen units, pixels and
// texture coordinates, and the application's 3-D view.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "services/ProcessCalls.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/DisplayUsers.h"
#include "graphics/Frustum.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderParam.h"
#include "graphics/VR.h"
#include "math/Matrix4.h"
#include "math/Rounding.h"
#include "math/VecCompare.h"

namespace XN {
namespace {
// Round half away from zero of a value nudged down by 1e-4, as every pixel conversion rounds.
Int PixelRound(Flt x) { return RoundInt(x - 0.0001f); }
}  // namespace

Int DesktopWidth() { return ProcessServices.used().desktopSize().x; }
Int DesktopHeight() { return ProcessServices.used().desktopSize().y; }

// The result is a half size, the distance from the screen's centre to its edges. Mode 1 fixes the
// half width at 1, mode 2 fixes the shorter side, and other modes fix the half height. For r =
// 0.5, mode 2 gives (1, 2), while mode 0 gives (0.5, 1).
Vec2 AspectSize(Int mode, Flt r) {
  switch (mode) {
    case 1: return {1, 1 / r};
    case 2: return r >= 1 ? Vec2(r, 1) : Vec2(1, 1 / r);
    default: return {r, 1};
  }
}

// Neither axis is ever below 1, so the divisions by the resolution stay finite while the window
// has no size.
VecI2 Display::resolution() const { return {windowW > 0 ? windowW : 1, windowH > 0 ? windowH : 1}; }

Flt Display::desktopAspect() const {
  Int dw = DesktopWidth(), dh = DesktopHeight();
  return dw > 0 && dh > 0 ? Flt(dw) / Flt(dh) : 4.0f / 3;
}

Flt Display::aspectWanted() const { return aspectRatio_ > 0.0002f ? aspectRatio_ : desktopAspect(); }

// Zero, negative and NaN input are stored as 0, which makes aspectWanted follow the desktop.
// Before creation only the wanted value is recorded; the sizes wait for aspectUpdate.
void Display::aspectRatio(Flt x) {
  aspectRatio_ = x > 0 ? x : 0;
  if (aspectWanted() == aspectInUse) return;
  if (created_)
    aspectUpdate();
  else
    aspectInUse = aspectWanted();
}

void Display::aspectMode(Int mode) {
  aspectMode_ = mode < 0 ? 0 : mode > 2 ? 2 : mode;
  if (created_) aspectUpdate();
}

void Display::aspectUpdate() {
  Flt a = aspectInUse = aspectWanted();
  VecI2 res = resolution();
  Flt window_aspect = Flt(res.x) / Flt(res.y);
  // The factor a / desktopAspect() corrects for desktop pixels that are not square. A 16:9 window
  // on a 16:9 desktop with a wanted aspect of 4:3 gives g = 4/3 and a pixelAspect of 0.75.
  Flt g = window_aspect * a / desktopAspect();
  size = AspectSize(aspectMode_, fullScreen ? a : g);
  sizeAspect = size.x / size.y;
  pixelAspect = a / (fullScreen ? window_aspect : desktopAspect());
  // The former half sizes must be saved before w and h are overwritten, because sizeChanged hands
  // them to the listeners.
  Flt old_w = w, old_h = h;
  w = size.x / scale_;
  h = size.y / scale_;
  sizeChanged(old_w, old_h);
}

void Display::scale(Flt s) {
  // The negated comparison also rejects NaN, which would otherwise spread through w and h into
  // each conversion.
  if (!(s > 0) || !std::isfinite(s) || s == scale_) return;
  scale_ = s;
  if (!created_) return;
  Flt old_w = w, old_h = h;
  w = size.x / s;
  h = size.y / s;
  sizeChanged(old_w, old_h);
}

// Expects w and h to hold the new half sizes already. It refreshes the values derived from them
// first, then the view, and the listeners last, so that they see a consistent display.
void Display::sizeChanged(Flt old_w, Flt old_h) {
  VecI2 res = resolution();
  w2 = 2 * w;
  h2 = 2 * h;
  pixelSize = Vec2(w2 / Flt(res.x), h2 / Flt(res.y));
  pixelSizeHalf = pixelSize / 2;
  pixelsPerUnit = Vec2(Flt(res.x) / w2, Flt(res.y) / h2);
  // This impossible rectangle defeats the early return in viewRect. The pixel rectangle may be
  // unchanged while the screen units differ, and the view must still be applied again. A partial
  // view rectangle set earlier is replaced by the whole window.
  view.rect = RectI({0, 0}, {-1, -1});
  viewRect(nullptr);
  // At the first sizing there is no valid former size to rescale from, so nobody is told.
  if (!(old_w > 0 && old_h > 0)) return;
  DisplayUsers.used().sizeChanged(old_w, old_h);
  if (sizeChangedCallback) sizeChangedCallback(old_w, old_h);
}

Vec2 Display::unitsPerPixel() const {
  VecI2 res = resolution();
  return {2 * w / Flt(res.x), 2 * h / Flt(res.y)};
}
// Divides by w and h, so both must be nonzero before any conversion from screen units to pixels.
Vec2 Display::pixelsPerUnitNow() const {
  VecI2 res = resolution();
  return {Flt(res.x) / (2 * w), Flt(res.y) / (2 * h)};
}

// Pixels count from the top left with y down; screen units count from the centre with y up. In a
// 1280 x 720 window, pixel (0, 0) becomes (-w, h) and (640, 360) becomes (0, 0).
Vec2 Display::pixelToScreen(const Vec2 &p) const {
  Vec2 u = unitsPerPixel();
  return {p.x * u.x - w, h - p.y * u.y};
}
Vec2 Display::pixelToScreen(const VecI2 &p) const { return pixelToScreen(Vec2(Flt(p.x), Flt(p.y))); }
Rect Display::pixelToScreenRect(const Rect &p) const {
  // The y flip turns the top pixel edge into the larger screen y, so the corners' y values are
  // swapped to keep min below max.
  Vec2 a = pixelToScreen(p.min), b = pixelToScreen(p.max);
  return {{a.x, b.y}, {b.x, a.y}};
}
Rect Display::pixelToScreenRect(const RectI &p) const {
  return pixelToScreenRect(Rect({Flt(p.min.x), Flt(p.min.y)}, {Flt(p.max.x), Flt(p.max.y)}));
}
// A size takes the scale alone, without the offset or the y flip, so positive sizes stay positive.
Vec2 Display::pixelToScreenSize(const Vec2 &s) const { return s * unitsPerPixel(); }
Vec2 Display::pixelToScreenSize(const VecI2 &s) const { return pixelToScreenSize(Vec2(Flt(s.x), Flt(s.y))); }
Vec2 Display::screenToPixel(const Vec2 &s) const {
  Vec2 k = pixelsPerUnitNow();
  return {(s.x + w) * k.x, (h - s.y) * k.y};
}
Rect Display::screenToPixelRect(const Rect &s) const {
  Vec2 a = screenToPixel(s.min), b = screenToPixel(s.max);
  return {{a.x, b.y}, {b.x, a.y}};
}
VecI2 Display::screenToPixelI(const Vec2 &s) const {
  Vec2 p = screenToPixel(s);
  return {PixelRound(p.x), PixelRound(p.y)};
}
// Edges are rounded, not the size: rectangles sharing an edge still meet without a gap, but a
// moved rectangle may change its size by a pixel.
RectI Display::screenToPixelI(const Rect &s) const {
  Rect p = screenToPixelRect(s);
  return {{PixelRound(p.min.x), PixelRound(p.min.y)}, {PixelRound(p.max.x), PixelRound(p.max.y)}};
}
Vec2 Display::screenToPixelSize(const Vec2 &s) const { return s * pixelsPerUnitNow(); }
Vec2 Display::screenToUV(const Vec2 &s) const { return {(s.x + w) / (2 * w), (h - s.y) / (2 * h)}; }
Rect Display::screenToUV(const Rect &s) const {
  Vec2 a = screenToUV(s.min), b = screenToUV(s.max);
  return {{a.x, b.y}, {b.x, a.y}};
}
Vec2 Display::uvToScreen(const Vec2 &uv) const { return {uv.x * 2 * w - w, h - uv.y * 2 * h}; }
Vec2 Display::screenAlignedToPixel(const Vec2 &s) const {
  Vec2 p = screenToPixel(s);
  return pixelToScreen(Vec2(Flt(PixelRound(p.x)), Flt(PixelRound(p.y))));
}
void Display::screenAlignToPixel(Vec2 &s) const { s = screenAlignedToPixel(s); }
void Display::screenAlignToPixelX(Flt &x) const { x = screenAlignedToPixel(Vec2(x, 0)).x; }
// The whole rectangle shifts by what its top left corner needs, which keeps its size; the right
// and bottom edges can still fall between pixels.
void Display::screenAlignToPixel(Rect &r) const {
  Vec2 corner(r.min.x, r.max.y), moved = screenAlignedToPixel(corner) - corner;
  r.min += moved;
  r.max += moved;
}

// A null fov keeps the present one. Unlike the single setters below, this applies the view even
// when nothing changed.
void Display::setView(const RectI &rect, Flt from, Flt range, const Vec2 *fov, Int fov_mode) {
  view.set(rect, resolution(), from, range, fov ? *fov : view.fov, fov_mode, viewPixelAspect(), stereo_);
  viewApply();
}
void Display::setView(const Rect &screen_rect, Flt from, Flt range, const Vec2 *fov, Int fov_mode) {
  setView(screenToPixelI(screen_rect), from, range, fov, fov_mode);
}

void DisplayDriver::viewRect(const RectI *rect) {
  Display &d = D;
  RectI r = rect ? *rect : RectI({0, 0}, d.resolution());
  const RectI &now = d.view.rect;
  if (r.min.x == now.min.x && r.min.y == now.min.y && r.max.x == now.max.x && r.max.y == now.max.y) return;
  d.view.setRect(r, d.resolution());
  d.view.fovFollow(d.viewPixelAspect(), d.stereo());
  d.viewApply();
}
void Display::viewRect(const Rect &screen_rect) {
  RectI r = screenToPixelI(screen_rect);
  viewRect(&r);
}

void Display::viewFrom(Flt from) {
  if (Equal(from, view.from)) return;
  view.from = from;
  viewApply();
}
void Display::viewRange(Flt range) {
  if (Equal(range, view.range)) return;
  view.range = range;
  viewApply();
}
void Display::viewFov(Flt fov, Int fov_mode) {
  if (Equal(fov, viewFovValue) && fov_mode == view.fovMode) return;
  view.fov = Vec2(fov, fov);
  view.fovMode = fov_mode;
  view.fovFollow(viewPixelAspect(), stereo_);
  viewApply();
}
void Display::viewFovXY(const Vec2 &fov) {
  if (Equal(fov.x, view.fov.x) && Equal(fov.y, view.fov.y) && view.fovMode == FOV_XY) return;
  view.fov = fov;
  view.fovMode = FOV_XY;
  view.fovFollow(viewPixelAspect(), stereo_);
  viewApply();
}
void Display::squarePixels(Bool on) {
  if (on == squarePixels_) return;
  squarePixels_ = on;
  view.fovFollow(viewPixelAspect(), stereo_);
  viewApply();
}

void Display::viewApply() {
  VecI2 res = resolution();
  // Without a device only the values computed below are refreshed; viewApplied keeps its old
  // contents.
  if (created_) {
    viewApplied = view;
    viewportSet(viewApplied.rect);
    viewAppliedWrite();
  }
  // Modes that fix both axes report the vertical angle here, and viewFov compares against this
  // value.
  viewFovValue = view.fovMode == FOV_X || view.fovMode == FOV_ORTHO_X ? view.fov.x : view.fov.y;
  viewRectScreen = pixelToScreenRect(view.rect);
  viewCenter = (viewRectScreen.min + viewRectScreen.max) / 2;
  viewEyeRect[0] = Rect(viewRectScreen.min, Vec2(viewCenter.x, viewRectScreen.max.y));
  viewEyeRect[1] = Rect(Vec2(viewCenter.x, viewRectScreen.min.y), viewRectScreen.max);
  // Half the view's size in screen units: a view 640 pixels wide in a 1280 pixel window has half_w
  // = w / 2. Dividing the tangents by it gives the tangent per screen unit.
  Flt half_w = Flt(view.rect.max.x - view.rect.min.x) * w / Flt(res.x);
  Flt half_h = Flt(view.rect.max.y - view.rect.min.y) * h / Flt(res.y);
  projScale = Vec2(view.tanHalf.x / half_w, view.tanHalf.y / half_h);
  coordsWrite(-1);
  lodUpdate();
}

void Display::coordsWrite(Int eye) {
  // Coords maps onto the viewport applied to this device: without a device viewApplied may still
  // hold the rectangle of a display deleted before, of another size.
  Flt vw = Flt(viewApplied.rect.max.x - viewApplied.rect.min.x), vh = Flt(viewApplied.rect.max.y - viewApplied.rect.min.y);
  ShaderParam *p = FindShaderParam("Coords");
  if (!p || !created_ || !(vw > 0) || !(vh > 0)) return;
  // The first pair maps screen units to -1..1. The second is half a pixel, left and up: a pixel
  // spans 2 / vw of that range, so half of it is 1 / vw.
  if (eye != 0 && eye != 1) return p->set(Vec4(1 / w, 1 / h, -1 / vw, 1 / vh));
  Flt s = stereoFovScale() > 0 ? stereoFovScale() : 1;
  // An eye covers half the width, so the horizontal scale and the half pixel both double; for vw =
  // 1280 the shift is 2 / 1280, which is half a pixel of a 640 pixel viewport.
  p->set(Vec4(2 / (w * s), 1 / (h * s), ProjMatrixEyeOffset[eye] - 2 / vw, 1 / vh));
}

void Display::viewEyeWrite(Int eye) {
  if (eye != 0 && eye != 1) {
    viewportWrite(viewApplied, 0);
  } else {
    // An eye's "Viewport" describes its half of the view's rectangle, where its pixels are.
    RenderViewport half = viewApplied;
    half.rect = viewEyePixels(eye);
    viewportWrite(half, ProjMatrixEyeOffset[eye]);
  }
  coordsWrite(eye);
}

RectI Display::viewEyePixels(Int eye) const {
  RectI r = viewApplied.rect;
  // Both eyes use the same middle, so the halves neither overlap nor leave a gap; a width of 1281
  // from pixel 0 splits into 640 and 641. The clamp keeps either half from getting a negative
  // width.
  Int middle = screenToPixelI(viewCenter).x;
  (eye ? r.min.x : r.max.x) = std::clamp(middle, r.min.x, r.max.x);
  return r;
}

void Display::viewportWrite(const RenderViewport &v, Flt eye_offset) {
  Flt floats[24];
  v.shaderFloats(floats, resolution(), eye_offset);
  Vec4 rows[6];
  std::memcpy(rows, floats, sizeof(floats));
  if (ShaderParam *p = FindShaderParam("Viewport")) p->setArray(rows, 6);
}

void Display::viewAppliedWrite() {
  viewportWrite(viewApplied, 0);
  ProjMatrix = viewApplied.projection(shadowMode());
  SetProjMatrix(nullptr);
  // Culling takes CameraMatrix as it stands at this call. In render mode 10, set leaves
  // FrustumFull and FrustumGrass as they were.
  Frustum.set(viewApplied, CameraMatrix, grassRange(), Renderer.mode);
}

Flt Display::viewFromActual() const { return view.orthographic() ? 0 : view.from; }
}  // namespace XN
