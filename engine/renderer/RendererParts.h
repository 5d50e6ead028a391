#pragma once
// RendererParts: what the renderer's frame asks of the subsystems that draw into it and come
// with later work: the light list (its limit, order, the first-pass choice of the forward
// pipeline, the light passes), the sky with its fog, sun, astros and clouds, water, the
// visible areas of the world and fur. The base is the state of the engine without them: an
// empty light list, a sky that is not visible, no water, no world, no fur; each call does
// nothing. The subsystem that exists installs its implementation (Installed.h), tests install
// recorders.
//
// Main thread only, inside the renderer's frame.
#include "base/Installed.h"
#include "base/Types.h"
#include "math/Vec.h"
#include "math/Vec2.h"

namespace XN {
class Image;

// What the underwater stage reads of the water the camera is in.
struct RendererUnderwater {
  Flt strength = 0;       // how far the camera is under, 0..1
  Flt refraction = 0;     // the material's underwater refraction (before the strength)
  Vec planePos, planeNrm;  // the surface, world space
  Vec2 density;           // the material's underwater density and least share
  Vec color0, color1;     // its underwater colours near and far
};

// What the forward first-pass choice reads of one light of the list.
struct RendererLightInfo {
  Bool directional = false, castsShadow = false;
};

struct RendererPartCalls {
  virtual ~RendererPartCalls() = default;
  // The light list: its length and the kind of light i (0 <= i < lightCount()).
  virtual Int lightCount() { return 0; }
  virtual RendererLightInfo lightInfo(Int i) {
    (void)i;
    return {};
  }
  // Cuts the list to the display's light limit; moves the strongest directional light first.
  virtual void lightsLimit() {}
  virtual void lightsStrongestDirFirst() {}
  // Sets the shader's directional-light values from light i.
  virtual void lightSetDirectional(Int i) { (void)i; }
  // Draws every light of the list into the bound light buffer (deferred).
  virtual void lightsDraw() {}
  // Draws the solid lists lit by light i with blend mode blend (forward).
  virtual void lightDrawForward(Int i, Byte blend) {
    (void)i;
    (void)blend;
  }
  // Adds the volumetric light of light i, the forward first pass's light, once the linear depth
  // is finished (its shadow maps are still the last made).
  virtual void lightVolumetric(Int i) { (void)i; }
  // Empties the list (end of frame).
  virtual void lightsClear() {}
  // The shadow-map count of the shadow set-up, for the blend stage's shadow mask.
  virtual Int shadowMapCount() { return 0; }
  // The blended objects' shadow of light i: its shadow maps made (unless they are the last
  // made) and bound; false when the light has none.
  virtual Bool lightBlendShadow(Int i) {
    (void)i;
    return false;
  }
  // Adds the lights of the sun and the astros (prepare stage).
  virtual void sunLightsAdd() {}

  // The sky: whether it covers the background (then the colour needs no clear), whether the
  // global fog is drawn, its drawing with the fog around it (astros and clouds unless mirror),
  // its fraction parameter, the sky fog parameter reset of the frame's end; the sun rays'
  // per-frame state and pass.
  virtual Bool skyVisible() { return false; }
  virtual Bool fogVisible() { return false; }
  virtual void skyDraw(Bool mirror) { (void)mirror; }
  virtual void skyFracParam() {}
  virtual void skyFogReset() {}
  virtual void sunRaysUpdate() {}
  virtual void sunRaysDraw() {}

  // Water: the per-frame preparation (which may request a reflection), its drawing (separate:
  // into its own buffers before the lights, else onto the lit colour), and whether the camera
  // is under water (then under describes that water).
  virtual void waterPrepare() {}
  virtual void waterDraw(Bool separate) { (void)separate; }
  virtual Bool waterUnder(RendererUnderwater &under) {
    (void)under;
    return false;
  }
  // Deferred lights: draws the light being drawn (CurrentLight, renderer/Lights.h, its shader
  // values set) once more into the water's light buffer when the frame has one; with shadowed,
  // its shadow is drawn again for the water surface first.
  virtual void waterLightDraw(Bool shadowed) { (void)shadowed; }

  // The world's visible areas refreshed from the current frustum.
  virtual void visibleAreasUpdate() {}
  // The world's visible-area list exchanged with the one the water reflection draws from: the
  // reflection swaps them before it refreshes the list for the mirrored view and draws, and
  // swaps them back after it, so the frame's own list is kept.
  virtual void visibleAreasSwap() {}
  // The world's visible areas drawn for the renderer's current mode, before the callback
  // wherever the frame draws its scene (the prepare stage, shadow views, forward re-runs).
  virtual void worldDraw() {}

  // Fur: the light buffer fur reads in the blend stage (null: none).
  virtual void furSetLight(const Image *light) { (void)light; }
};
extern Installed<RendererPartCalls> RendererParts;

// Sets the shader's directional light to the one used when the list has none: straight down,
// black, volumetric values 0, 1 and 0.5.
void RendererDefaultLight();
}  // namespace XN
