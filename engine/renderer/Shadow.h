#pragma once
// Shadows of the renderer's lights. With the display's shadow mode 1 a light's shadow is drawn
// as shadow maps: the application's render callback runs in render mode 10 (RM_SHADOW) once per
// shadow view and draws its shadow casters, whose "Position" techniques write the caster's depth
// along the view (view-space z) into the map. Directional lights use up to six cascades fitted
// to slices of the view frustum, point and square lights a cube of six views, cone lights one
// perspective view. Shadow mode 2 uses stencil shadow volumes drawn by the callback in render
// mode 11 instead. The result of either is the screen-space shadow buffer (Renderer.shadow[0]:
// 1 lit, 0 in shadow, one channel per pixel) that the light pass multiplies in, optionally
// blurred.
//
// On this device layer (the GL shader model, below shader model 3) the shadow map is the
// renderer's single square F32 colour cube target with its own D24X8 depth surface
// (Renderer.shadowMap, Renderer.shadowTarget): each view renders into one face (tile index =
// face index +x, -x, +y, -y, +z, -z = 0..5), is cleared to 2 x its range in every
// channel, and directional cascades 0..5 fill faces 4, 5, 0, 1, 2, 3. How a face's pixels map to
// cube directions is the table of ShadowCube.h, which the view matrices and the shadow matrices
// handed to the shaders are both built from.
//
// Shadow matrices (ShadowMatrices, per eye): "ShdMatrix" takes the eye's camera space to the
// light's space around its position (point and square lights: world axes, so the vector is the
// cube's look-up direction; cone lights: the cone's view); "ShdMatrix4[i]" takes camera space to
// the cube direction of cascade i in xyz and its depth along the light in w. "ShdStep[i]" holds
// the view-space depth where cascade i ends.
//
// Flags returned by ShadowDir, ShadowPoint, ShadowCone and ShadowStencil: SHADOW_BUFFER (the
// shadow buffer was filled), SHADOW_STENCIL (stencil shadows are in use: the light pass tests the
// stencil instead of a buffer), SHADOW_CLOUDS (directional lights: the volumetric clouds' shadow
// was drawn into Renderer.cloudShadow beside the cascades and bound as "ShdMap1"; the shadow
// buffer and the volumetric pass hold it, the passes reading the maps themselves do without it), SHADOW_MAPS (the light's shadow maps and
// ShadowMatricesBuilt are made, for passes that read the maps themselves: the forward lights and
// the blended objects).
//
// Failure: without shadow targets the display's shadow mode reads 0 and no light asks for a
// shadow; every function here then does nothing and returns 0. Without a render callback the
// views are cleared and stay empty (nothing casts).
//
// Main thread only, inside the renderer's frame (its light stage, or the forward passes).
#include "base/Types.h"
#include "math/Matrix.h"
#include "math/Matrix4.h"
#include "math/Vec.h"
#include "math/Vec2.h"

namespace XN {
struct LightCone;

enum SHADOW_FLAG : UInt { SHADOW_BUFFER = 1, SHADOW_STENCIL = 2, SHADOW_CLOUDS = 4, SHADOW_MAPS = 8 };
// The stencil of stencil shadows: the volumes count in the low five bits, set to
// ShadowStencilLit first (the higher bits, the draw lists' marks, are kept), so that a pixel they
// leave lit reads 16 there; the stencil mode ShadowStencilTest passes those pixels whatever
// reference the draw lists set (theirs have no low bits), so the forward lists lit by a light
// test the stencil while they draw.
constexpr Byte ShadowStencilLit = 16, ShadowStencilTest = 11;
// ShadowView's flags: skip the view when its frustum misses the camera's; also draw the cloud
// shadow.
enum SHADOW_VIEW_FLAG : UInt { SHADOW_VIEW_CULL = 1, SHADOW_VIEW_CLOUDS = 2 };
// ShadowView's projections.
enum SHADOW_PROJECTION : Int { SHADOW_PERSPECTIVE, SHADOW_ORTHOGRAPHIC };

// The fraction (0..1) of the shadow range at which cascade i of n starts: 0 for i = 0, 1 for
// i = n, else CascadeSplitOverride when the application set one, else with x = i / n:
// (x^2.3 - 0.035 x) x + 0.035 x. i outside 0..n is clamped to it; n below 1 counts as 1.
Flt CascadeSplit(Int i, Int n);
extern Flt (*CascadeSplitOverride)(Int i, Int n);

// The number of directional cascades: the display's shadow-map count clamped to 1..4 on shader
// model 2.0 and 1..6 otherwise, rounded up to a multiple of 2 on the forward path.
Int ShadowMapCount();

// The shadow views of a directional light travelling along dir (unit), of a point or square
// light reaching range from pos, of a cone light; with apply the shadow buffer is filled (and
// blurred) as well. cascades, when given, receives the number of cascades drawn (0 when none).
UInt ShadowDir(const Vec &dir, Bool apply, Int *cascades = nullptr);
UInt ShadowPoint(Flt range, const Vec &pos, Bool apply);
UInt ShadowCone(const LightCone &cone, Bool apply);

// Renders one shadow view into face tile of the shadow cube seen from view (its z axis the view
// direction) from near to the far distance range: a perspective projection of the fields of view size
// (radians, x and y), or an orthographic one of the half sizes size. border and depth_offset
// belong to the shadow-map atlas of shader model 3 and are not used here. With SHADOW_VIEW_CULL
// a view whose frustum misses the camera's frustum (FrustumFull) is skipped. With
// SHADOW_VIEW_CLOUDS, when the volumetric clouds cast a shadow, the light they let through is
// drawn into the same face of Renderer.cloudShadow (all of it). True when drawn.
// Leaves the shadow view's camera and viewport applied: the callers restore them.
Bool ShadowView(Int tile, const Matrix &view, UInt flags, Flt near, Flt range, const Vec2 &size, Int projection,
                Int border = 0, Flt depth_offset = 0);

// Stencil shadows of a light at light_pos_in_view (a directional light: its direction), shadow
// mode 2: the callback draws shadow volumes in render mode 11 into the stencil; with soft
// shadows the stencil becomes the shadow buffer, blurred. SHADOW_STENCIL, with SHADOW_BUFFER when
// the buffer was made.
UInt ShadowStencil(const Vec &light_pos_in_view);

// Softens the shadow buffer with the display's shadow softness (1 or 2) over each drawn eye's
// rectangle; nothing at softness 0 or without a buffer.
void ShadowBlur();

// The matrices of the last shadow built, per eye (eye 1 only with stereo rendering).
struct ShadowMatrices {
  Matrix light[2];       // "ShdMatrix"
  Matrix4 views[2][6];   // "ShdMatrix4[i]"
  Int viewCount = 0;     // entries of views in use
};
extern ShadowMatrices ShadowMatricesBuilt;
// Writes "ShdMatrix" and "ShdMatrix4[0..viewCount-1]" of Renderer.eye's entry.
void ShadowSetMatrices();
}  // namespace XN
