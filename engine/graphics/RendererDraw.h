#pragma once
// What mesh drawing reads and writes of the renderer while it queues and draws parts, in least
// form until the renderer's pipeline sets them per pass: the draw phase, the draw mask, the
// deferred technique slot, the blend and stencil values new records carry, the highlight
// colour, the linked shader-parameter changes, the forward switch, the reflection-pass flag,
// the shared early-Z, shadow and default-shadow techniques, the blend-light offset of the
// current light, depth sorting of blended records with its camera plane, the current variation
// index, and the fur flag drawing sets. RendererClass (Renderer.h) holds them; the render mode
// is its mode.
//
// Main thread only (drawing).
#include "base/Types.h"
#include "math/Color.h"
#include "math/Vec.h"

namespace XN {
class ShaderTech;
struct FrustumClass;
struct ShaderParamChanges;  // the application's linked parameter changes

// The three pipelines a frame draws with.
enum RENDER_PATH : Int { RT_DEFERRED, RT_FORWARD, RT_SIMPLE, RT_PATH_NUM };

struct RendererDraw {
  RENDER_PATH phase = RT_DEFERRED;  // the pipeline of the pass being drawn
  UInt drawMask = 0xFFFFFFFF;   // parts whose drawMask shares no bit are left out
  Byte deferredSlot = 2;        // technique slot of the deferred stage: 2 or 3
  Byte blendMode = 0;           // ALPHA_MODE of blended mesh drawing
  Byte blendStencil = 0;        // stencil byte of new blended records: 2 or 0
  Byte solidStencil = 0;        // stencil byte of new solid instances: 128 or 0
  Color highlight{0, 0, 0, 0};  // highlight colour of new records
  ShaderParamChanges *linkedChanges = nullptr;
  Bool forwardSwitch = false;   // forward lights: marked forward sets are left out
  Bool reflectionPass = false;  // drawing the clip-plane reflection pass
  ShaderTech *earlyZTech = nullptr, *shadowTech = nullptr, *defaultShadowTech = nullptr;
  Int blendLightOffset = 0;     // technique of the current light in a BlendLightSet
  Int forwardLight = 0;         // technique of the current light in a ForwardSet (techs index)
  Bool postProcessSkipped = false;  // the scene goes straight to the destination: plain alpha blending
  Bool sortBlend = false;       // blended records get their depth key
  Vec cameraPos{0, 0, 0}, cameraDir{0, 0, 1};  // the plane of the depth key
  UInt variationIndex = 0xFFFFFFFF;  // the current variation minus 1 (SetVariation)
  Bool directionalLight = true;      // the current light is directional (stencil shadows)
  // The current light's volume for stencil-shadow culling; null (no light volume yet) passes
  // every box.
  const FrustumClass *lightFrustum = nullptr;
  Bool fur = false;                  // set when a fur record is queued
  Color outlineColor{0, 0, 0, 0};    // the colour outlines are drawn in (RendererClass::setOutline)

  // The pipeline the application asks for and the one the water's reflection draws with (least
  // form until water exists: deferred). The default technique choice makes only the techniques
  // these need.
  RENDER_PATH typeRequested = RT_DEFERRED, waterReflectionType = RT_DEFERRED;
  Bool needDeferredTechniques() const { return typeRequested == RT_DEFERRED || waterReflectionType == RT_DEFERRED; }
  Bool needForwardTechniques() const { return typeRequested == RT_FORWARD || waterReflectionType == RT_FORWARD; }
  // A digit of the default technique names; a change re-selects every technique
  // (D.refreshShaders).
  Bool defaultShaderFlag() const { return defaultShaderFlag_; }
  void defaultShaderFlag(Bool on);

 private:
  Bool defaultShaderFlag_ = true;
};

// The variation parts are drawn in: i - 1 stored unsigned, so 0 (and any i above a part's
// count) draws the default.
void SetVariation(Int i);
}  // namespace XN
