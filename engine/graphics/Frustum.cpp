#include "graphics/Frustum.h"

#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "geometry/Ball.h"
#include "geometry/Box.h"
#include "geometry/Capsule.h"
#include "geometry/Shape.h"
#include "geometry/ShapeCuts.h"
#include "base/Variant.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/RenderViewport.h"
#include "graphics/ShadowLight.h"
#include "graphics/VR.h"

namespace XN {
FrustumClass Frustum, FrustumFull, FrustumGrass;

namespace {
constexpr Int FrustumPerspectiveEdges[8][2] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}, {2, 3}, {3, 4}, {4, 1}};
constexpr Int FrustumBoxEdges[12][2] = {{0, 4}, {1, 5}, {2, 6}, {3, 7}, {0, 1}, {1, 2},
                                        {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}};
Vec FrustumAbs(const Vec &v) { return Vec(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }
// The extent towards n of a box with the half-extent axes a, b, c.
Flt FrustumExtent(const Vec &n, const Vec &a, const Vec &b, const Vec &c) {
  return std::fabs(Dot(n, a)) + std::fabs(Dot(n, b)) + std::fabs(Dot(n, c));
}
Flt FrustumPlaneDist(const Vec &p, const Plane &plane) { return Dot(p - plane.pos, plane.normal); }

// The signed distance from the plane of the shape's point that lies deepest on its inner side
// (the side its normal points away from); -infinity for kinds without a test (never outside).
Flt FrustumShapeLowest(const Shape &shape, const Plane &plane) {
  const Vec &n = plane.normal;
  switch (shape.type) {
    case SHAPE_POINT: return FrustumPlaneDist(shape.point, plane);
    case SHAPE_BALL: return FrustumPlaneDist(shape.ball.pos, plane) - shape.ball.r;
    case SHAPE_BOX: {
      const Box &b = shape.box;
      return FrustumPlaneDist((b.min + b.max) * 0.5f, plane) - Dot(FrustumAbs(n), (b.max - b.min) * 0.5f);
    }
    case SHAPE_OBOX: {
      const Box &b = shape.obox.box;
      const Matrix &m = shape.obox.matrix;
      Vec e = (b.max - b.min) * 0.5f;
      return FrustumPlaneDist((b.min + b.max) * 0.5f * m, plane) - FrustumExtent(n, m.x * e.x, m.y * e.y, m.z * e.z);
    }
    case SHAPE_CAPSULE: {
      const Capsule &c = shape.capsule;
      return std::min(FrustumPlaneDist(c.segmentStart(), plane), FrustumPlaneDist(c.segmentEnd(), plane)) - c.r;
    }
    default: return -INFINITY;
  }
}

// Whether some edge of a, cut to the inner sides of b's planes, leaves a piece whose middle
// passes b's point test.
Bool FrustumEdgesMeet(const FrustumClass &a, const FrustumClass &b) {
  for (Int e = 0; e < a.edgeCount; e++) {
    const Vec &p0 = a.points[a.edges[e][0]], &p1 = a.points[a.edges[e][1]];
    Flt t0 = 0, t1 = 1;
    for (Int i = 0; i < 6 && t0 <= t1; i++) {
      Flt d0 = FrustumPlaneDist(p0, b.planes[i]), d1 = FrustumPlaneDist(p1, b.planes[i]);
      if (d0 > 0 && d1 > 0) t0 = 2;  // wholly outside
      else if (d0 > 0) t0 = std::max(t0, d0 / (d0 - d1));
      else if (d1 > 0) t1 = std::min(t1, d0 / (d0 - d1));
    }
    if (t0 <= t1 && b(p0 + (p1 - p0) * ((t0 + t1) * 0.5f))) return true;
  }
  return false;
}
}  // namespace

void FrustumClass::setFrom(const RenderViewport &viewport, const Matrix &camera, Flt far, const Plane *mirror,
                           Flt eye_offset) {
  perspective = !viewport.orthographic();
  Plane local[6];
  if (perspective) {
    eyeOffset = eye_offset;
    Flt cx = viewport.cosHalf.x, sx = viewport.sinHalf.x, cy = viewport.cosHalf.y, sy = viewport.sinHalf.y;
    local[0] = {Vec(eyeOffset, 0, 0), Vec(cx, 0, -sx)};
    local[1] = {Vec(-eyeOffset, 0, 0), Vec(-cx, 0, -sx)};
    local[2] = {Vec(0, 0, 0), Vec(0, cy, -sy)};
    local[3] = {Vec(0, 0, 0), Vec(0, -cy, -sy)};
  } else {
    eyeOffset = 0;
    Vec2 size = viewport.fov;
    local[0] = {Vec(size.x, 0, 0), Vec(1, 0, 0)};
    local[1] = {Vec(-size.x, 0, 0), Vec(-1, 0, 0)};
    local[2] = {Vec(0, size.y, 0), Vec(0, 1, 0)};
    local[3] = {Vec(0, -size.y, 0), Vec(0, -1, 0)};
  }
  local[4] = {Vec(0, 0, far), Vec(0, 0, 1)};
  local[5] = {Vec(0, 0, viewport.from), Vec(0, 0, -1)};
  setPlanes(local, camera);
  extraPlane = mirror != nullptr;
  if (mirror) extra = {mirror->pos, -mirror->normal};
  extraPlaneAbs = FrustumAbs(extra.normal);
  range = far;
  matrix = camera;
  if (perspective) {
    tanHalf = Vec2(viewport.tanHalf.x + eyeOffset, viewport.tanHalf.y);
    cosHalf = viewport.cosHalf;
    invCosHalf_ = Vec2(1 / cosHalf.x, 1 / cosHalf.y);
    Flt x = tanHalf.x * far, y = tanHalf.y * far;
    const Vec corners[5] = {Vec(0, 0, 0), Vec(-x, y, far), Vec(x, y, far), Vec(x, -y, far), Vec(-x, -y, far)};
    pointCount = 5;
    for (Int i = 0; i < 5; i++) points[i] = corners[i] * camera;
    edgeCount = 8;
    std::copy(&FrustumPerspectiveEdges[0][0], &FrustumPerspectiveEdges[0][0] + 16, &edges[0][0]);
  } else {
    orthoSize = Vec(viewport.fov.x, viewport.fov.y, far / 2);
    matrix.pos += camera.z * (far / 2);
    setOrthoCorners();
  }
}

void FrustumClass::setPlanes(const Plane (&local)[6], const Matrix &camera) {
  const Matrix3 &rot = camera;
  for (Int i = 0; i < 6; i++) {
    planes[i] = {local[i].pos * camera, local[i].normal * rot};
    planeAbs[i] = FrustumAbs(planes[i].normal);
  }
}

void FrustumClass::setOrthoCorners() {
  pointCount = 8;
  for (Int i = 0; i < 8; i++) {
    Vec c(i == 0 || i == 3 || i == 4 || i == 7 ? -orthoSize.x : orthoSize.x, i % 4 < 2 ? orthoSize.y : -orthoSize.y,
          i < 4 ? -orthoSize.z : orthoSize.z);
    points[i] = c * matrix;
  }
  edgeCount = 12;
  std::copy(&FrustumBoxEdges[0][0], &FrustumBoxEdges[0][0] + 24, &edges[0][0]);
}

void FrustumClass::setBox(const Box &box, const Matrix &camera) {
  const Plane local[6] = {{Vec(box.max.x, 0, 0), Vec(1, 0, 0)},  {Vec(box.min.x, 0, 0), Vec(-1, 0, 0)},
                          {Vec(0, box.max.y, 0), Vec(0, 1, 0)},  {Vec(0, box.min.y, 0), Vec(0, -1, 0)},
                          {Vec(0, 0, box.max.z), Vec(0, 0, 1)},  {Vec(0, 0, box.min.z), Vec(0, 0, -1)}};
  setPlanes(local, camera);
  perspective = extraPlane = false;
  eyeOffset = 0;
  extraPlaneAbs = Vec(0, 0, 0);
  orthoSize = (box.max - box.min) * 0.5f;
  range = box.max.z - box.min.z;
  matrix = camera;
  matrix.pos = (box.min + box.max) * 0.5f * camera;
  setOrthoCorners();
}

void FrustumClass::setLight(const Matrix &light, Flt fov, Flt far) {
  RenderViewport view;
  view.from = 0;
  view.range = far;
  view.fov = Vec2(fov, fov);
  view.fovMode = FOV_XY;
  view.fovUpdate();
  setFrom(view, light, far);
}

void FrustumClass::set(const RenderViewport &viewport, const Matrix &camera, Flt grass_range, Int render_mode,
                       const Plane *mirror, Flt eye_offset) {
  // The editor's VR frames cull once for both eyes: the side planes moved out by half the eye
  // distance and the horizontal tangent widened to the VR projection's, (c + 1) t with c the
  // first eye's projection centre offset.
  RenderViewport vr;
  const RenderViewport *view = &viewport;
  if (EditorBuild() && !viewport.orthographic() && VR.frameImage()) {
    vr = viewport;
    const Flt t = (ProjMatrixEyeOffset[0] + 1) * viewport.tanHalf.x;
    vr.tanHalf.x = t;
    vr.cosHalf.x = 1 / std::sqrt(1 + t * t);
    vr.sinHalf.x = t * vr.cosHalf.x;
    eye_offset = D.eyeDistance() / 2;
    view = &vr;
  }
  setFrom(*view, camera, view->range, mirror, eye_offset);
  if (render_mode == 10) return;  // shadow-map views keep the full view's frustum
  FrustumFull = *this;
  FrustumGrass = *this;
  FrustumGrass.setFrom(*view, camera, std::min(grass_range, view->range), mirror, eye_offset);
}

Bool FrustumClass::operator()(const Vec &point) const { return (*this)(Ball(0, point)); }

Bool FrustumClass::operator()(const Ball &ball) const {
  Vec d = ball.pos - matrix.pos;
  Flt r = ball.r;
  if (!perspective)
    return !(std::fabs(Dot(d, matrix.y)) > orthoSize.y + r || std::fabs(Dot(d, matrix.x)) > orthoSize.x + r ||
             std::fabs(Dot(d, matrix.z)) > orthoSize.z + r);
  // All bounds are evaluated without early exits: on scattered shapes mispredicted branches cost
  // more than the few products.
  Flt z = Dot(d, matrix.z), zc = std::max(z, 0.0f);
  Bool out = (z < -r) | (z > range + r) |
             (std::fabs(Dot(d, matrix.x)) > r * invCosHalf_.x + tanHalf.x * zc + eyeOffset) |
             (std::fabs(Dot(d, matrix.y)) > r * invCosHalf_.y + tanHalf.y * zc);
  if (out) return false;
  return !extraPlane || Dot(ball.pos - extra.pos, extra.normal) <= r;
}

template <typename Extent>
Bool FrustumClass::boxTest(const Vec &c, const Extent &extent, Bool *fully_inside) const {
  Vec d = c - matrix.pos;
  Bool inside = true;
  if (!perspective) {
    const Flt dist[3] = {Dot(d, matrix.y), Dot(d, matrix.x), Dot(d, matrix.z)};
    const Flt size[3] = {orthoSize.y, orthoSize.x, orthoSize.z};
    const Int plane[3] = {2, 0, 4};  // the top, right and far normals are up, right and forward
    for (Int i = 0; i < 3; i++) {
      Flt e = extent(plane[i]);
      if (std::fabs(dist[i]) > size[i] + e) return false;
      if (std::fabs(dist[i]) > size[i] - e) inside = false;
    }
    if (fully_inside) *fully_inside = inside;
    return true;
  }
  // Evaluated without early exits, as in the ball test.
  Flt z = Dot(d, matrix.z), ez = extent(4), zc = std::max(z, 0.0f);
  Flt x = Dot(d, matrix.x), ox = tanHalf.x * zc + eyeOffset;
  Flt er = extent(0) * invCosHalf_.x, el = extent(1) * invCosHalf_.x;
  Flt y = Dot(d, matrix.y), oy = tanHalf.y * zc;
  Flt et = extent(2) * invCosHalf_.y, eb = extent(3) * invCosHalf_.y;
  Bool out = (-z > ez) | (z - range > ez) | (x > er + ox) | (x < -ox - el) | (y > et + oy) | (y < -oy - eb);
  if (out) return false;
  inside = !((z < ez) | (z > range - ez) | (x > ox - er) | (x < el - ox) | (y > oy - et) | (y < eb - oy));
  if (extraPlane) {
    Flt dist = Dot(c - extra.pos, extra.normal), e = extent(-1);
    if (dist > e) return false;
    if (dist > -e) inside = false;
  }
  if (fully_inside) *fully_inside = inside;
  return true;
}

Bool FrustumClass::operator()(const Box &box) const {
  Vec e = (box.max - box.min) * 0.5f;
  return boxTest((box.min + box.max) * 0.5f, [&](Int i) { return Dot(i < 0 ? extraPlaneAbs : planeAbs[i], e); },
                 nullptr);
}

Bool FrustumClass::operator()(const Box &box, Bool &fully_inside) const {
  Vec e = (box.max - box.min) * 0.5f;
  return boxTest((box.min + box.max) * 0.5f, [&](Int i) { return Dot(i < 0 ? extraPlaneAbs : planeAbs[i], e); },
                 &fully_inside);
}

Bool FrustumClass::operator()(const Box &box, const Matrix &m) const {
  Vec e = (box.max - box.min) * 0.5f, ax = m.x * e.x, ay = m.y * e.y, az = m.z * e.z;
  return boxTest((box.min + box.max) * 0.5f * m,
                 [&](Int i) { return FrustumExtent(i < 0 ? extra.normal : planes[i].normal, ax, ay, az); }, nullptr);
}

FrustumClass::BoxesUnder::BoxesUnder(const FrustumClass &frustum, const Matrix &m) : frustum_(frustum), m_(m) {
  const auto local = [&](const Vec &n) { return FrustumAbs(Vec(Dot(n, m.x), Dot(n, m.y), Dot(n, m.z))); };
  for (Int i = 0; i < 6; i++) abs_[i] = local(frustum.planes[i].normal);
  extraAbs_ = local(frustum.extra.normal);
  const Matrix &f = frustum.matrix;
  mx_ = Spread(m.x), my_ = Spread(m.y), mz_ = Spread(m.z), mpos_ = Spread(m.pos);
  fx_ = Spread(f.x), fy_ = Spread(f.y), fz_ = Spread(f.z), fpos_ = Spread(f.pos);
  for (Int i = 0; i < 6; i++) abs4_[i] = Spread(abs_[i]);
  extraAbs4_ = Spread(extraAbs_), extraPos_ = Spread(frustum.extra.pos), extraNormal_ = Spread(frustum.extra.normal);
  ortho_ = Spread(frustum.orthoSize);
  range_ = Lanes{} + frustum.range, eyeOffset_ = Lanes{} + frustum.eyeOffset;
  tanX_ = Lanes{} + frustum.tanHalf.x, tanY_ = Lanes{} + frustum.tanHalf.y;
  invCosX_ = Lanes{} + frustum.invCosHalf_.x, invCosY_ = Lanes{} + frustum.invCosHalf_.y;
}

Bool FrustumClass::BoxesUnder::operator()(const Box &box) const {
  const Vec e = (box.max - box.min) * 0.5f;
  return frustum_.boxTest((box.min + box.max) * 0.5f * m_, [&](Int i) { return Dot(i < 0 ? extraAbs_ : abs_[i], e); }, nullptr);
}

UInt FrustumClass::BoxesUnder::four(const Box *const b[4]) const {
  using Masks = Int __attribute__((vector_size(16)));
  // The boxes' six floats lie side by side (min, then max): four rows of min.x, min.y, min.z,
  // max.x transposed into lanes, and the max.y, max.z halves of four rows from min.z on.
  static_assert(sizeof(Box) == 6 * sizeof(Flt) && offsetof(Box, max) == 3 * sizeof(Flt));
  __m128 r0 = _mm_loadu_ps(&b[0]->min.x), r1 = _mm_loadu_ps(&b[1]->min.x), r2 = _mm_loadu_ps(&b[2]->min.x), r3 = _mm_loadu_ps(&b[3]->min.x);
  _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
  const __m128 high01 = _mm_unpackhi_ps(_mm_loadu_ps(&b[0]->min.z), _mm_loadu_ps(&b[1]->min.z));
  const __m128 high23 = _mm_unpackhi_ps(_mm_loadu_ps(&b[2]->min.z), _mm_loadu_ps(&b[3]->min.z));
  const Lanes3 min{Lanes(r0), Lanes(r1), Lanes(r2)};
  const Lanes3 max{Lanes(r3), Lanes(_mm_movelh_ps(high01, high23)), Lanes(_mm_movehl_ps(high23, high01))};
  const Lanes3 mid{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f};
  const Lanes3 e{(max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f, (max.z - min.z) * 0.5f};
  const auto dot = [](const Lanes3 &v, const Lanes3 &w) { return v.x * w.x + v.y * w.y + v.z * w.z; };
  const auto extent = [&](const Lanes3 &abs) { return abs.x * e.x + abs.y * e.y + abs.z * e.z; };
  // The centre under the matrix (v.x * m.x + v.y * m.y + v.z * m.z + m.pos, in that order).
  const Lanes3 c{mx_.x * mid.x + my_.x * mid.y + mz_.x * mid.z + mpos_.x, mx_.y * mid.x + my_.y * mid.y + mz_.y * mid.z + mpos_.y,
                 mx_.z * mid.x + my_.z * mid.y + mz_.z * mid.z + mpos_.z};
  const Lanes3 d{c.x - fpos_.x, c.y - fpos_.y, c.z - fpos_.z};
  Masks out;
  if (!frustum_.perspective) {
    // Each pair of faces: the distance along its axis beyond the half size plus the extent.
    const auto beyond = [&](const Lanes3 &axis, const Lanes &size, const Lanes3 &abs) {
      const Lanes dist = Lanes(Masks(dot(d, axis)) & 0x7fffffff);  // fabs
      return dist > size + extent(abs);
    };
    out = beyond(fy_, ortho_.y, abs4_[2]) | beyond(fx_, ortho_.x, abs4_[0]) | beyond(fz_, ortho_.z, abs4_[4]);
  } else {
    const Lanes z = dot(d, fz_), ez = extent(abs4_[4]);
    const Lanes zc = Lanes(Masks(z) & ~Masks(z < 0.0f));  // max(z, 0)
    const Lanes x = dot(d, fx_), ox = tanX_ * zc + eyeOffset_;
    const Lanes er = extent(abs4_[0]) * invCosX_, el = extent(abs4_[1]) * invCosX_;
    const Lanes y = dot(d, fy_), oy = tanY_ * zc;
    const Lanes et = extent(abs4_[2]) * invCosY_, eb = extent(abs4_[3]) * invCosY_;
    out = (-z > ez) | (z - range_ > ez) | (x > er + ox) | (x < -ox - el) | (y > et + oy) | (y < -oy - eb);
    if (frustum_.extraPlane) {
      const Lanes3 rel{c.x - extraPos_.x, c.y - extraPos_.y, c.z - extraPos_.z};
      out |= dot(rel, extraNormal_) > extent(extraAbs4_);
    }
  }
  return ~UInt(_mm_movemask_ps(__m128(out))) & 15;
}

Bool FrustumClass::operator()(const OBox &obox) const { return (*this)(obox.box, obox.matrix); }

Bool FrustumClass::operator()(const Capsule &capsule) const {
  Vec ends[2] = {capsule.segmentStart() - matrix.pos, capsule.segmentEnd() - matrix.pos};
  Flt r = capsule.r;
  Flt x[2], y[2], z[2];
  for (Int i = 0; i < 2; i++) {
    x[i] = Dot(ends[i], matrix.x);
    y[i] = Dot(ends[i], matrix.y);
    z[i] = Dot(ends[i], matrix.z);
  }
  // The swept ball is outside when both end balls lie beyond the same bound (each bound is convex).
  auto both = [](auto outside) { return outside(0) && outside(1); };
  if (!perspective) {
    const Vec &s = orthoSize;
    return !(both([&](Int i) { return y[i] > s.y + r; }) || both([&](Int i) { return y[i] < -s.y - r; }) ||
             both([&](Int i) { return x[i] > s.x + r; }) || both([&](Int i) { return x[i] < -s.x - r; }) ||
             both([&](Int i) { return z[i] > s.z + r; }) || both([&](Int i) { return z[i] < -s.z - r; }));
  }
  auto ox = [&](Int i) { return r * invCosHalf_.x + tanHalf.x * std::max(z[i], 0.0f) + eyeOffset; };
  auto oy = [&](Int i) { return r * invCosHalf_.y + tanHalf.y * std::max(z[i], 0.0f); };
  if (both([&](Int i) { return z[i] < -r; }) || both([&](Int i) { return z[i] > range + r; }) ||
      both([&](Int i) { return x[i] > ox(i); }) || both([&](Int i) { return x[i] < -ox(i); }) ||
      both([&](Int i) { return y[i] > oy(i); }) || both([&](Int i) { return y[i] < -oy(i); }))
    return false;
  if (!extraPlane) return true;
  Vec base = matrix.pos - extra.pos;
  return !both([&](Int i) { return Dot(ends[i] + base, extra.normal) > r; });
}

Bool FrustumClass::operator()(const Shape &shape) const {
  switch (shape.type) {
    case SHAPE_POINT: return (*this)(shape.point);
    case SHAPE_BOX: return (*this)(shape.box);
    case SHAPE_OBOX: return (*this)(shape.obox);
    case SHAPE_BALL: return (*this)(shape.ball);
    case SHAPE_CAPSULE: return (*this)(shape.capsule);
    default: return false;
  }
}

Bool FrustumClass::operator()(const Shape *shapes, Int count) const {
  for (Int i = 0; i < count; i++)
    if ((*this)(shapes[i])) return true;
  return false;
}

Bool FrustumClass::operator()(const FrustumClass &other) const {
  return FrustumEdgesMeet(*this, other) || FrustumEdgesMeet(other, *this);
}

Bool FrustumClass::castsShadow(const Shape &shape, const ShadowLight &light) const {
  switch (light.type) {
    case LIGHT_DIR: {
      // Sweeping a shape moves every point's distance from a plane by the same amount, so the
      // deepest point before and after the sweep decides.
      Flt sweep = range * 16;
      for (Int i = 5; i >= 0; i--) {
        Flt d = FrustumShapeLowest(shape, planes[i]);
        if (d > 0 && d + Dot(light.dir, planes[i].normal) * sweep > 0) return false;
      }
      return true;
    }
    case LIGHT_POINT:
    case LIGHT_SQR:
    case LIGHT_CONE: {
      if (shape.type != SHAPE_POINT && shape.type != SHAPE_BALL && shape.type != SHAPE_BOX &&
          shape.type != SHAPE_OBOX && shape.type != SHAPE_CAPSULE)
        return true;
      if (Cuts(light.pos, shape)) return true;
      Flt nearest = Dist(Shape(light.pos), shape);
      if (light.range <= nearest) return false;  // the light does not reach the shape
      for (Int i = 5; i >= 0; i--) {
        Flt d = FrustumShapeLowest(shape, planes[i]);
        if (d <= 0) continue;
        Flt dl = FrustumPlaneDist(light.pos, planes[i]);
        if (dl <= d) return false;  // every shadow ray heads away from the plane
        // A shadow ray from the light through a shape point p gets at most range x (dl - d(p)) /
        // |p - light| nearer to the plane than the light, and that ratio is at most 1 and at
        // most (dl - d) / nearest.
        Flt ratio = nearest > dl - d ? (dl - d) / nearest : 1;
        if (dl - light.range * ratio > 0) return false;
      }
      return true;
    }
    default: return true;
  }
}

Bool FrustumClass::castsShadow(const Vec &point, const ShadowLight &light) const {
  return castsShadow(Shape(point), light);
}
Bool FrustumClass::castsShadow(const Ball &ball, const ShadowLight &light) const {
  return castsShadow(Shape(ball), light);
}
Bool FrustumClass::castsShadow(const Box &box, const ShadowLight &light) const { return castsShadow(Shape(box), light); }
Bool FrustumClass::castsShadow(const OBox &obox, const ShadowLight &light) const {
  return castsShadow(Shape(obox), light);
}
Bool FrustumClass::castsShadow(const Capsule &capsule, const ShadowLight &light) const {
  return castsShadow(Shape(capsule), light);
}
Bool FrustumClass::castsShadow(const Shape *shapes, Int count, const ShadowLight &light) const {
  for (Int i = 0; i < count; i++)
    if (castsShadow(shapes[i], light)) return true;
  return false;
}

Bool FrustumClass::cameraOutsideShadow(const Ball &ball, const ShadowLight &light) const {
  if (light.type != LIGHT_POINT && light.type != LIGHT_SQR && light.type != LIGHT_CONE) return false;
  Vec v = ball.pos - light.pos, eye = CameraMatrix.pos - light.pos;
  Flt a = v.length(), r = ball.r;
  if (r >= a) return false;  // the light lies in the ball
  Flt e = Dot(eye, v) / a;
  if (e < a - r) return true;  // the camera is nearer to the light than the ball's far side
  // Inside the cone of the ball's shadow when the angle between v and the camera is within the
  // cone's half angle (e > 0 here, so |eye| too).
  return e / eye.length() < std::sqrt(1 - (r / a) * (r / a));
}
}  // namespace XN
