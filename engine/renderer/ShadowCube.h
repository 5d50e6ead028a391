#pragma once
// The faces of the shadow cube: for each face (index +x, -x, +y, -y, +z, -z = 0..5) the axis it
// looks along and the world axes its right (+x of its view, towards the texture's +u) and up
// (+y of its view, towards the texture's -v) point to. Drawing face f with the view matrix
// (right, up, forward) through the upper-left-origin projection puts the picture where the
// device's cube look-up reads it: direction forward + right u + up v (u, v in -1..1 across the
// face, v up) lands on the pixel drawn at clip position (u, v). Point and square lights render
// their six views with these matrices and look the cube up by direction; directional cascades
// are turned into such directions by their shadow matrices (ShadowFaceTransform). The table is
// the only place of the convention.
//
// Constant data; any thread.
#include "base/Types.h"
#include "math/Matrix.h"
#include "math/Matrix4.h"
#include "math/Vec.h"

namespace XN {
struct ShadowCubeFace {
  Vec forward, right, up;
};
extern const ShadowCubeFace ShadowCubeFaces[6];
// The cube faces of directional cascades 0..5.
extern const Int ShadowCascadeFaces[6];
// The cube face a cone light's view is drawn into.
constexpr Int ShadowConeFace = 4;

// The view of face (0..5) from pos: axes right, up, forward.
Matrix ShadowFaceView(Int face, const Vec &pos);
// The matrix taking positions of an orthographic view of half sizes half (its x, y across, z
// along) to the direction of face (x, y, z: forward + right x / half.x + up y / half.y) and the
// depth along the view in w, less bias.
Matrix4 ShadowFaceTransform(Int face, const Vec2 &half, Flt bias);
// The same for a perspective view whose half field of view has the tangent tan_half: the
// direction (right x + up y) / tan_half + forward z, and the depth z in w.
Matrix4 ShadowFacePerspective(Int face, Flt tan_half);
}  // namespace XN
