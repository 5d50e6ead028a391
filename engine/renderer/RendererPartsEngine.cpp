// The engine's renderer part calls.
#include "renderer/RendererPartsEngine.h"

#include "graphics/Camera.h"
#include "graphics/Renderer.h"
#include "renderer/Clouds.h"
#include "renderer/Fog.h"
#include "renderer/LightVolumetric.h"
#include "renderer/Lights.h"
#include "graphics/RenderStates.h"
#include "graphics/ShaderParam.h"
#include "renderer/Shadow.h"
#include "renderer/Sky.h"
#include "renderer/Sun.h"
#include "renderer/Water.h"
#include "math/Vec2.h"
#include "mesh/Fur.h"
#include "shader/MainShader.h"

namespace XN {
RendererPartsEngine EngineRendererParts;

// Lights.
Int RendererPartsEngine::lightCount() { return Lights.elms(); }
// i must be an index from 0 to lightCount() - 1, since it goes straight into Lights; the same
// holds for the other calls here that take a light index.
RendererLightInfo RendererPartsEngine::lightInfo(Int i) {
  const LightRecord &l = Lights[i];
  return {l.type == LIGHT_DIR, l.shadow};
}
void RendererPartsEngine::lightsLimit() { LightsLimit(); }
void RendererPartsEngine::lightsStrongestDirFirst() { LightsStrongestDirFirst(); }
void RendererPartsEngine::lightSetDirectional(Int i) { Lights[i].setShader(ViewMatrix); }
void RendererPartsEngine::lightsDraw() { LightsDraw(); }
// The renderer draws the first-pass light with the solid blend mode and every other light as
// an additive pass, which runs the callback again.
void RendererPartsEngine::lightDrawForward(Int i, Byte blend) { LightDrawForward(Lights[i], blend, blend == ALPHA_ADDX); }
void RendererPartsEngine::lightVolumetric(Int i) { LightVolumetricDraw(Lights[i]); }
void RendererPartsEngine::lightsClear() { LightsClear(); }
Int RendererPartsEngine::shadowMapCount() { return ShadowMapCount(); }
// Any value above 0 from LightBlendShadow counts as yes, so the renderer learns only whether there
// is something to blend, not how much.
Bool RendererPartsEngine::lightBlendShadow(Int i) { return LightBlendShadow(Lights[i]) > 0; }

// ---- Sky and fog ----
Bool RendererPartsEngine::skyVisible() { return Sky.isVisible(); }
Bool RendererPartsEngine::fogVisible() { return Fog.draw; }

// The mirrored picture leaves out the astros and the clouds, but both fog calls still run around
// the sky.
void RendererPartsEngine::skyDraw(Bool mirror) {
  FogDraw(false);
  Sky.draw();
  if (!mirror) {
    AstrosDraw();
    CloudsVolumetric();
  }
  FogDraw(true);
}

void RendererPartsEngine::skyFracParam() { Sky.setFracParam(); }

void RendererPartsEngine::skyFogReset() {
  // A factor of 0 and an addend of 1 give a fraction of 1 whatever is multiplied, as in 250 * 0 +
  // 1 = 1.
  if (MainShader.skyFracMulAdd) MainShader.skyFracMulAdd->set(Vec2(0, 1));
}

void RendererPartsEngine::sunRaysUpdate() { SunRaysUpdate(); }
void RendererPartsEngine::sunRaysDraw() { SunRaysDraw(); }
void RendererPartsEngine::sunLightsAdd() { AstrosLights(); }

// Water.
void RendererPartsEngine::waterPrepare() { Water.prepare(); }
// The separate call has to come first in a frame: it decides Water.separateTargets, and the plain
// call only reads it to choose between applying and drawing. Without it the plain call would act
// on the last decision made.
void RendererPartsEngine::waterDraw(Bool separate) {
  if (separate) {
    Water.separateTargets = !Water.drawDirect && Renderer.linearDepth && Renderer.phase == RT_DEFERRED;
    if (Water.separateTargets) Water.drawSurfaces();
  } else if (Water.separateTargets) {
    // The surfaces are already in the water's own targets here, so they are put onto the scene and
    // not drawn a second time.
    Water.apply();
  } else {
    Water.drawSurfaces();
  }
}
// The light comes from the global CurrentLight and not from an index, so it must be set before
// this call.
void RendererPartsEngine::waterLightDraw(Bool shadowed) { LightDrawWater(CurrentLight, shadowed); }
Bool RendererPartsEngine::waterUnder(RendererUnderwater &under) {
  const WaterMtrl *m = Water.underMaterial;
  // No material means the camera is in no water; under is then left untouched, so the caller must
  // not read it after false.
  if (!m) return false;
  under = {Water.underStrength, m->refractUnder, Water.underPlane.pos, Water.underPlane.normal,
           Vec2(m->densityUnder, m->densityUnderAdd), m->colorUnder0, m->colorUnder1};
  return true;
}

// The world.
Installed<RendererWorldCalls> RendererWorld;
void RendererPartsEngine::visibleAreasUpdate() { RendererWorld.used().visibleAreasUpdate(); }
// The reflection stage calls this twice, before its own update and after its drawing, so that the
// second call brings the frame's list back.
void RendererPartsEngine::visibleAreasSwap() { RendererWorld.used().visibleAreasSwap(); }
void RendererPartsEngine::worldDraw() { RendererWorld.used().draw(); }

// Fur.
void RendererPartsEngine::furSetLight(const Image *light) { FurSetLight(light); }
}  // namespace XN
