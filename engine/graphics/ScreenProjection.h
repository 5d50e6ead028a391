#pragma once
// Between world positions and screen positions of the active camera (graphics/Camera.h) and
// the display's view (D.view's field-of-view mode and near distance, D.projScale, D.viewCenter,
// graphics/Display.h):
//   v = pos * ViewMatrix; perspective: screen = (v.x / (projScale.x * v.z), v.y / (projScale.y *
//   v.z)) + viewCenter; orthographic (fov mode above 2): (v.x / projScale.x, v.y / projScale.y)
//   + viewCenter.
// The inverse helpers take a screen point s to the offset ((s - viewCenter) * projScale), times
// the view depth z in perspective views, along the camera's x and y axes.
// No allocation; main thread only.
#include "base/Types.h"

namespace XN {
struct Vec;
struct Vec2;

// The screen point of a world position (written always); true when it lies beyond the near
// distance in front of the camera.
Bool WorldToScreen(const Vec &pos, Vec2 &screen);
// The same for a position in the current object's space (through ObjMatrix first).
Bool PosToScreen(const Vec &pos, Vec2 &screen);
// The unit direction of the view ray through a screen point (orthographic: the camera's z).
Vec ScreenToDir(const Vec2 &screen);
// The world point on the view ray through screen at view depth z; the M form in the current
// object's space (divided by ObjMatrix).
Vec ScreenToPos(const Vec2 &screen, Flt z);
Vec ScreenToPosM(const Vec2 &screen, Flt z);
// The world offset of a screen offset at view depth z (no camera position); the M form divided by
// the object matrix's axes.
Vec ScreenToPosDelta(const Vec2 &delta, Flt z);
Vec ScreenToPosDeltaM(const Vec2 &delta, Flt z);
// The view ray through screen: perspective from the camera position with a unit direction;
// orthographic from the point on the view plane along the camera's z.
void ScreenToPosDir(const Vec2 &screen, Vec &pos, Vec &dir);
// Sort comparators (-1, 0, 1): a against b by depth along the centre camera's z axis, and by
// squared distance from the camera position.
Int CompareDepth(const Vec &a, const Vec &b);
Int CompareDistance(const Vec &a, const Vec &b);
}  // namespace XN
