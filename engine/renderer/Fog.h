#pragma once
// Screen-space fog over the scene's linear depth: the global fog (Fog, uniform over the whole
// view, drawn by the renderer's sky stage before or after the sky) and local fog inside a ball,
// an oriented box or a height-fog box (denser towards its bottom), which the application draws
// in its render callback. Each fog blends its colour over the scene by the length of view ray
// it covers: alpha = 1 - (1 - density)^length. Ray-marched 3-D images in an oriented box are
// Image::drawVolume (renderer/ImageDrawVolume.cpp), which shares the shape tests below.
//
// Every pass needs the renderer's linear depth (a frame's "Pos") and its techniques of the main
// shader; without them, or with the shape outside the view frustum, nothing is drawn. Local
// shapes are rasterised from outside (the renderer's volume meshes, depth test on), and drawn as
// a full-target pass when the camera is near the boundary or deep inside, by the margin of
// FogMargin.
//
// Main thread only, inside the renderer's frame.
#include "base/Types.h"
#include "math/Matrix.h"
#include "math/Vec.h"
#include "math/Vec2.h"

namespace XN {
struct Ball;
struct OBox;

// The global fog, set by the environment's settings.
struct FogClass {
  Bool draw = false, affectSky = false;
  Flt density = 0;
  Vec color{0, 0, 0};
};
static_assert(sizeof(FogClass) == 20);
extern FogClass Fog;

// A density as the shaders take it: clamped to [0, 0.9999] (NaN gives 0).
Flt FogDensityClamp(Flt density);
// The margin around a shape within which the camera counts as at its boundary: the view's near
// distance times the square root of 3 (the near plane's corners).
Flt FogMargin();
// Where the camera is: 0 outside (by more than margin), 2 inside by more than margin, else 1.
// A ball by the camera's distance d from its centre, a box by the camera's position c relative
// to its centre in its axes against its half extents.
Int FogInsideBall(Flt d, Flt r, Flt margin);
Int FogInsideBox(const Vec &c, const Vec &half, Flt margin);
// The camera's position relative to the box's centre, in the box's axes; the draw matrix of a
// box's volume mesh: its axes scaled by the half extents, at its centre.
Vec FogBoxLocal(const OBox &box, const Vec &camera);
Matrix FogBoxMatrix(const OBox &box);

// Image::drawVolume's sample counts: samples clamped to 2..512; the maximum 512 from 512 on, else
// at least samples. Its density clamped to [2e-4, 0.9998].
VecI2 VolumeSampleCounts(Int samples, Int samples_max);
Flt VolumeDensityClamp(Flt density);

// The global fog pass: acts when after_sky equals Fog.affectSky. A fog that is not drawn sets
// "FogColor_Density" to zero. Over a multi-sampled scene the marked edge pixels are fogged per
// sample ("FogN" deferred, "FogM" otherwise), the rest per pixel ("Fog").
void FogDraw(Bool after_sky);
// Local fogs of density (clamped) and colour.
void FogDraw(const Ball &ball, Flt density, const Vec &color);
void FogDraw(const OBox &box, Flt density, const Vec &color);
void HeightFogDraw(const OBox &box, Flt density, const Vec &color);
}  // namespace XN
