#include "graphics/VrSimHeadset.h"

#include <algorithm>
#include <cmath>

#include "math/Saturate.h"
#include "services/Time.h"

namespace XN {
namespace {
constexpr UInt SimHandle = 1;
constexpr Int SimType = 1;
// Radial barrel distortion: the source is sampled at the screen point scaled by
// 1 + K1 r^2 + K2 r^4 (r the distance from the lens centre on the eye's half, 1 at its sides);
// red is sampled a little nearer the centre and blue a little farther, as a lens spreads them.
constexpr Flt K1 = 0.22f, K2 = 0.24f, RedScale = 0.994f, BlueScale = 1.014f;
// The vignette fades the picture to black over the last 5% before the eye image's edge.
constexpr Flt VignetteFade = 20;

Flt Side(Int eye, Flt eye0, Flt other) { return eye ? other : eye0; }
}  // namespace

Int VrSimHeadset::detect() {
  counts.detect++;
  return plugged ? 1 : 0;
}

UInt VrSimHeadset::create(Int index) {
  counts.create++;
  return plugged && index == 0 ? SimHandle : 0;
}

void VrSimHeadset::destroy(UInt hmd) {
  if (hmd) counts.destroy++;
}

Int VrSimHeadset::type(UInt hmd) { return hmd ? SimType : 0; }

VrFov VrSimHeadset::defaultFov(UInt hmd, Int eye) {
  if (!hmd) return {};
  return {eye0Fov.up, eye0Fov.down, Side(eye, eye0Fov.left, eye0Fov.right), Side(eye, eye0Fov.right, eye0Fov.left)};
}

VecI2 VrSimHeadset::textureSize(UInt hmd, Int eye, const VrFov &fov, Flt density) {
  (void)eye;
  if (!hmd) return {0, 0};
  Flt scale = PixelsPerTangent * density;
  return {Int(std::ceil((fov.left + fov.right) * scale)), Int(std::ceil((fov.up + fov.down) * scale))};
}

VecI2 VrSimHeadset::resolution(UInt hmd) { return hmd ? displaySize : VecI2(0, 0); }

Vec VrSimHeadset::viewOffset(UInt hmd, Int eye, const VrFov &fov) {
  (void)fov;
  if (!hmd) return {0, 0, 0};
  return {eye ? 0.032f : -0.032f, 0, 0};
}

Dbl VrSimHeadset::time() { return Time.frameTime.load(); }

VrPose VrSimHeadset::scriptedPose(Dbl time) {
  Flt t = Flt(time);
  VrPose pose;
  pose.orientation.setRotate(0.1f * std::sin(0.7f * t), 0.3f * std::sin(0.5f * t), 0);
  pose.position = Vec(0.01f * std::sin(0.3f * t), 0, 0.02f * std::sin(0.4f * t));
  return pose;
}

VrTracking VrSimHeadset::tracking(UInt hmd, Dbl time) {
  counts.tracking++;
  VrTracking state;
  if (!hmd || !plugged) return state;
  state.status = status;
  state.pose = scriptedPose(time - recentredAt_);
  for (Int i = 0; i < 9; i++) state.sensors[i] = sensors[i];
  return state;
}

VrFrameTiming VrSimHeadset::beginFrame(UInt hmd, UInt frame) {
  (void)frame;
  counts.beginFrame++;
  if (!hmd) return {};
  Dbl now = time();
  return {now, now};
}

void VrSimHeadset::endFrame(UInt hmd) {
  if (hmd) counts.endFrame++;
}

Bool VrSimHeadset::distortionMesh(UInt hmd, Int eye, const VrFov &fov, UInt caps, Memc<VrDistortionVertex> &vertices, Memc<UShort> &indices) {
  vertices.clear();
  indices.clear();
  if (!hmd) return false;
  counts.meshes++;
  // The eye image's centre and half extents in tangents (y down), the mesh over the eye's half
  // of the screen in normalised device coordinates.
  Vec2 centre((fov.right - fov.left) / 2, (fov.down - fov.up) / 2), half((fov.left + fov.right) / 2, (fov.up + fov.down) / 2);
  Bool chromatic = caps & VR_DISTORTION_CHROMATIC, vignette = caps & VR_DISTORTION_VIGNETTE, warp = caps & VR_DISTORTION_TIME_WARP;
  vertices.setNum(MeshSide * MeshSide);
  for (Int y = 0; y < MeshSide; y++)
    for (Int x = 0; x < MeshSide; x++) {
      Vec2 s(Flt(x) / (MeshSide - 1) * 2 - 1, Flt(y) / (MeshSide - 1) * 2 - 1);
      Flt r2 = s.x * s.x + s.y * s.y, f = 1 + K1 * r2 + K2 * r2 * r2;
      Vec2 n(s.x * f, s.y * f);  // where the green sample lies on the eye image (-1..1 inside)
      VrDistortionVertex &v = vertices[y * MeshSide + x];
      v.screenPos = Vec2((s.x + (eye ? 1 : -1)) / 2, -s.y);
      v.timeWarpLerp = warp ? (s.x + 1) / 2 : 0;
      v.vignette = vignette ? Saturate((1 - std::max(std::fabs(n.x), std::fabs(n.y))) * VignetteFade) : 1;
      auto tangent = [&](Flt scale) { return Vec2(centre.x + n.x * scale * half.x, centre.y + n.y * scale * half.y); };
      v.texG = tangent(1);
      v.texR = chromatic ? tangent(RedScale) : v.texG;
      v.texB = chromatic ? tangent(BlueScale) : v.texG;
    }
  Int cells = MeshSide - 1;
  indices.setNum(cells * cells * 6);
  UShort *out = indices.data();
  for (Int y = 0; y < cells; y++)
    for (Int x = 0; x < cells; x++) {
      UShort a = UShort(y * MeshSide + x), b = UShort(a + 1), c = UShort(a + MeshSide), d = UShort(c + 1);
      const UShort cell[6] = {a, b, c, c, b, d};
      for (UShort i : cell) *out++ = i;
    }
  return true;
}

Vec4 VrSimHeadset::renderScaleOffset(const VrFov &fov, const VecI2 &texture_size, const Vec4 &viewport) {
  Flt w = fov.left + fov.right, h = fov.up + fov.down;
  if (texture_size.x <= 0 || texture_size.y <= 0 || !(w > 0) || !(h > 0)) return {0, 0, 0, 0};
  Flt tw = Flt(texture_size.x), th = Flt(texture_size.y);
  return {viewport.z / (tw * w), viewport.w / (th * h), (viewport.x + fov.left / w * viewport.z) / tw, (viewport.y + fov.up / h * viewport.w) / th};
}

void VrSimHeadset::recenter(UInt hmd) {
  if (!hmd) return;
  counts.recenter++;
  recentredAt_ = time();
}
}  // namespace XN
