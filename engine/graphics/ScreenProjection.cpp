/*
 * Converts between world and screen positions using the active camera's matrices and the display's
 * projection scale. The inverse helpers scale a screen offset by view depth in perspective views
 * and lay it along the camera axes. The M forms then divide by ObjMatrix, so that matrix must be
 * current before they are called.
 */
#include "graphics/ScreenProjection.h"

#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/ObjectMatrices.h"
#include "math/VecGeometry.h"

namespace XN {
namespace {
// The camera-space x and y of a screen point at view depth z.
Vec2 ScreenOffset(const Vec2 &screen, Flt z) {
  Vec2 o = (screen - D.viewCenter) * D.projScale;
  // With projScale.x 0.5, a point 1 right of viewCenter is 5 units off the axis at depth 10.
  return D.view.orthographic() ? o : o * z;
}
template <typename T> Int CompareSign(T d) { return d < 0 ? -1 : d > 0 ? 1 : 0; }
}  // namespace

Bool WorldToScreen(const Vec &pos, Vec2 &screen) {
  Vec v = pos * ViewMatrix;
  Vec2 s(v.x / D.projScale.x, v.y / D.projScale.y);
  if (!D.view.orthographic()) s /= v.z;
  screen = s + D.viewCenter;
  // The coordinates are written even for points behind the camera, where a negative v.z flips
  // them, so check the result before using screen.
  return v.z > D.view.from;
}

Bool PosToScreen(const Vec &pos, Vec2 &screen) { return WorldToScreen(pos * ObjMatrix, screen); }

Vec ScreenToDir(const Vec2 &screen) {
  if (D.view.orthographic()) return CameraMatrix.z;
  Vec2 o = ScreenOffset(screen, 1);
  Vec dir = CameraMatrix.x * o.x + CameraMatrix.y * o.y + CameraMatrix.z;
  dir.normalize();
  return dir;
}

Vec ScreenToPosDelta(const Vec2 &delta, Flt z) {
  Vec2 o = delta * D.projScale;
  if (!D.view.orthographic()) o *= z;
  return CameraMatrix.x * o.x + CameraMatrix.y * o.y;
}

Vec ScreenToPos(const Vec2 &screen, Flt z) {
  Vec2 o = ScreenOffset(screen, z);
  return CameraMatrix.pos + CameraMatrix.x * o.x + CameraMatrix.y * o.y + CameraMatrix.z * z;
}

Vec ScreenToPosM(const Vec2 &screen, Flt z) { return ScreenToPos(screen, z).div(ObjMatrix, false); }

Vec ScreenToPosDeltaM(const Vec2 &delta, Flt z) {
  return ScreenToPosDelta(delta, z).div(static_cast<const Matrix3 &>(ObjMatrix), false);
}

void ScreenToPosDir(const Vec2 &screen, Vec &pos, Vec &dir) {
  if (D.view.orthographic()) {
    pos = ScreenToPos(screen, 0);
    dir = CameraMatrix.z;
  } else {
    pos = CameraMatrix.pos;
    dir = ScreenToDir(screen);
  }
}

Int CompareDepth(const Vec &a, const Vec &b) { return CompareSign(Dot(a - b, CenterCameraMatrix.z)); }

Int CompareDistance(const Vec &a, const Vec &b) {
  // Squared distances sort in the same order as distances, which saves the square roots.
  return CompareSign(Dist2(a, CameraMatrix.pos) - Dist2(b, CameraMatrix.pos));
}
}  // namespace XN
