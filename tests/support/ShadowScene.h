#pragma once
// The scene of the shadow tests: a box floating above the square y = 0 plane, seen by a camera
// from above. Where a pixel of an S x S view sees the plane, and whether that point is in the
// box's shadow, are found by casting rays: from the camera through the pixel, and from the
// plane point towards the light.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "math/Vec.h"
#include "support/SavedView.h"

namespace XNTest {
struct ShadowSceneBox {
  XN::Vec min, max;
};
inline constexpr ShadowSceneBox ShadowCasterBox{{-0.6f, 1.0f, -0.6f}, {0.6f, 2.0f, 0.6f}};
inline constexpr XN::Flt ShadowPlaneHalf = 4;

// The scene's view of an s x s frame, saved to be put back: the camera at (0, 7, -7) looking at
// the origin, a vertical field of view of 1 from 0.1 to 30, shadows reaching 30; and the shadow
// targets made with 512 x 512 faces (Renderer.shadowMap.hw() tells whether they were).
inline std::unique_ptr<SavedView> ShadowSceneView(int s) {
  using namespace XN;
  Renderer.shadowMapSize = 512;
  Renderer.shadowTargetsCreate();
  std::unique_ptr<SavedView> view = FrameView(s, s);
  const Vec2 fov(1.0f, 1.0f);
  D.setView(RectI({0, 0}, {s, s}), 0.1f, 30, &fov, FOV_Y);
  Camera cam;
  cam.setFromAt(Vec(0, 7, -7), Vec(0, 0, 0)).set();
  Renderer.shadowRange = 30;
  return view;
}

// The distance along o + t d (t > 0) to the box, or -1.
inline XN::Flt ShadowBoxHit(const XN::Vec &o, const XN::Vec &d, const ShadowSceneBox &b) {
  XN::Flt t0 = 0, t1 = 1e30f;
  const XN::Flt os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z}, lo[3] = {b.min.x, b.min.y, b.min.z},
                hi[3] = {b.max.x, b.max.y, b.max.z};
  for (int a = 0; a < 3; a++) {
    if (std::abs(ds[a]) < 1e-9f) {
      if (os[a] < lo[a] || os[a] > hi[a]) return -1;
      continue;
    }
    XN::Flt ta = (lo[a] - os[a]) / ds[a], tb = (hi[a] - os[a]) / ds[a];
    t0 = std::max(t0, std::min(ta, tb));
    t1 = std::min(t1, std::max(ta, tb));
  }
  return t0 <= t1 && t1 > 0 ? t0 : -1;
}

// The plane point seen at pixel (x, y) of an s x s view through the centre camera; false where
// the box, nothing, or the plane's outer 0.2 is seen.
inline bool ShadowPlanePoint(int x, int y, int s, XN::Vec &p) {
  using namespace XN;
  const Matrix &cam = CenterCameraMatrix;
  Vec2 ndc((x + 0.5f) / s * 2 - 1, 1 - (y + 0.5f) / s * 2);
  Vec d = cam.z + cam.x * (ndc.x * D.viewApplied.tanHalf.x) + cam.y * (ndc.y * D.viewApplied.tanHalf.y);
  if (d.y >= 0) return false;
  Flt t = -cam.pos.y / d.y;
  Flt box = ShadowBoxHit(cam.pos, d, ShadowCasterBox);
  if (box >= 0 && box < t) return false;
  p = cam.pos + d * t;
  return std::abs(p.x) < ShadowPlaneHalf - 0.2f && std::abs(p.z) < ShadowPlaneHalf - 0.2f;
}

// 1 when p is in the box's shadow of the light (its direction of travel, or its position when
// point), 0 when lit, -1 where points within margin of p disagree (the shadow's edge).
inline int ShadowExpected(const XN::Vec &p, const XN::Vec &light, bool point, XN::Flt margin) {
  using namespace XN;
  int in = -2;
  for (const Vec &o : {Vec(0, 0, 0), Vec(margin, 0, 0), Vec(-margin, 0, 0), Vec(0, 0, margin), Vec(0, 0, -margin)}) {
    Vec q = p + o, to = point ? light - q : -light;
    Flt t = ShadowBoxHit(q, to, ShadowCasterBox);
    int s = t >= 0 && (!point || t < 1);
    if (in == -2) in = s;
    if (in != s) return -1;
  }
  return in;
}

// Calls visit(x, y, shadowed) for every pixel of an s x s view that sees the plane away from the
// shadow's edge (margin 0.2), shadowed true where the light's shadow falls there; both kinds are
// seen often enough to mean something.
template <typename Visit> void ShadowRegionVisit(int s, const XN::Vec &light, bool point, const char *what, Visit visit) {
  int in = 0, out = 0;
  for (int y = 0; y < s; y++)
    for (int x = 0; x < s; x++) {
      XN::Vec p;
      if (!ShadowPlanePoint(x, y, s, p)) continue;
      int e = ShadowExpected(p, light, point, 0.2f);
      if (e < 0) continue;
      (e ? in : out)++;
      visit(x, y, e == 1);
    }
  EXPECT_GT(in, 30) << what;
  EXPECT_GT(out, 2000) << what;
}
}  // namespace XNTest
