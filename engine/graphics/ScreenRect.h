#pragma once
// The screen rectangle a shape covers in the active camera's view (graphics/ScreenProjection.h),
// used to cull lights and clip their draws. False when the shape covers no part of the screen
// (rect is then undefined); true with the covered rectangle, which may reach beyond the view.
// Main thread only.
#include "base/Types.h"

namespace XN {
struct Rect;
struct Box;
struct OBox;
struct Ball;
struct Capsule;
struct Pyramid;
struct Shape;

// Boxes and pyramids: their edges, cut at the near plane, projected and joined; false when no
// edge reaches in front of it.
Bool ToScreenRect(const Box &box, Rect &rect);
Bool ToScreenRect(const OBox &obox, Rect &rect);
Bool ToScreenRect(const Pyramid &pyramid, Rect &rect);
// Balls and capsules: false outside the view frustum; the full view rectangle (D.viewRectScreen)
// when the camera is inside; else the tangent points' projections, a side whose tangent point
// lies behind the camera reaching to the view's edge.
Bool ToScreenRect(const Ball &ball, Rect &rect);
Bool ToScreenRect(const Capsule &capsule, Rect &rect);
// Types box, oriented box, ball, capsule and pyramid; other types give false.
Bool ToScreenRect(const Shape &shape, Rect &rect);
// The union of the shapes' rectangles; false when none gives one.
Bool ToScreenRect(const Shape *shapes, Int count, Rect &rect);
}  // namespace XN
