#pragma once
// The frame's light list and how the renderer draws it.
//
// Lights (the list) is filled by the adds of renderer/Light.h while the renderer runs the
// application's callback in the light-gathering mode, and emptied by LightsClear at the frame's
// end. Before drawing, the renderer limits it to the display's maximum light count (the
// directional lights by brightness, then the others by distance to the active camera's at
// point) and fades lights with an id in over 1/3 s of real frame time (the fade tables survive
// from frame to frame; id 0 never fades), and moves the strongest directional light first.
//
// Drawing: deferred, every light over its screen rectangle into the bound light buffer
// (LightsDraw); forward, one pass of the solid draw lists per light (LightDrawForward), the
// callback run again in the light-gathering mode for lights other than the first so that it
// re-submits what the light touches (with the renderer's forwardSwitch set, which keeps blended
// and unlit parts out of the lists and refuses adds of lights).
// A light with shadow calls the shadow maps' builders (renderer/Shadow.h) first.
//
// CurrentLight is the light being drawn (what the shadow builders read), LightEyeDrawn and
// LightEyeRect the eyes that drew it and their rectangles; all three are scratch state of one
// light's drawing. LightShadowBuilt is the light of the list whose shadow maps were made last
// (null: none this frame), so that the blended objects reuse them, and LightShadowBuiltFlags
// the flags (renderer/Shadow.h) its shadow was built with.
//
// Main thread only, inside the renderer's frame.
#include "base/Types.h"
#include "geometry/Rect.h"
#include "renderer/Light.h"
#include "memory/Memc.h"

namespace XN {
struct ImageRT;

extern Memc<LightRecord> Lights;
extern LightRecord CurrentLight;
extern Bool LightEyeDrawn[2];
extern Rect LightEyeRect[2];
extern const LightRecord *LightShadowBuilt;
extern UInt LightShadowBuiltFlags;

// With a maximum light count m (the display's, 0 unlimited) and more lights than m: keeps the
// m with the smallest keys (directional: 1 - largest colour component; others: 1 + squared
// distance from ActiveCamera.at), in key order; then the fade-in of every remaining light
// (from the last to the first). Nothing for an empty list or m = 0.
void LightsLimit();
// With two lights or more: swaps the directional light of the largest colour component to
// index 0; scanning from the end, only a strictly larger value replaces the candidate, so of
// equal ones the one nearest the end wins.
void LightsStrongestDirFirst();
// A light drawn with its shadow maps adds its volumetric light (renderer/LightVolumetric.h):
// deferred after its pass, forward after its pass once the linear depth is finished (the
// first pass's light is drawn before it is: the renderer adds that one after the depth's
// finish).
//
// Deferred: LightDraw for every light from the last to the first, then (when a light had
// shadow: its views moved them) the centre camera and the view frustum restored.
void LightsDraw();
void LightDraw(const LightRecord &light);
// The water's pass of a deferred light (the renderer's waterLightDraw seam), when the frame has
// the water's light buffer: light drawn again into it where the stencil marks water (32), with
// the water's normals and depth in place of the scene's; with shadowed its shadow buffer is made
// again for the water's depth first.
void LightDrawWater(const LightRecord &light, Bool shadowed);
// Forward: the solid draw lists lit by light into the frame's colour with blend mode blend;
// rerun (every light but the first pass's) runs the callback again for the light's volume.
void LightDrawForward(const LightRecord &light, Byte blend, Bool rerun);
// The blended objects' shadow of light (a directional light with shadow map shadows, else
// nothing): its maps made again unless they are the last made, bound with the shadow matrices
// of Renderer.eye. The number of cascades, 0 without.
Int LightBlendShadow(const LightRecord &light);
// Empties the list (renderer's frame end and shut-down).
void LightsClear();

// The index of a light of type in the forward sets, counting 4 per entry from the set's start
// (slot s of a ForwardSet, shader/ShaderSets.h, at 4 s): directional 8 without shadow, else
// 4 x max(cascades, 1) + 8 (12 for one cascade, 32 for six); point 36 or 40 with shadow, square
// 44 or 48, cone 52 or 56; 0 for another type.
Int LightForwardIndex(Int type, Bool shadowed, Int cascades);

// The screen rectangle of light for eye (0 or 1) of a stereo frame, or the whole light's
// rectangle without stereo: recomputed from the light's shape (false when it covers nothing),
// then moved into the eye's half (and by the eye's lens offset, ProjMatrixEyeOffset). False
// when nothing of it is on the eye's side.
Bool LightClipEye(const LightRecord &light, Int eye, Rect &rect);
// The screen rectangle the light's shape covers (the view's for directional lights); false when
// none.
Bool LightScreenRect(const LightRecord &light, Rect &rect);
}  // namespace XN
