#include "graphics/RendererPartsEngine.h"

#include "graphics/Camera.h"
#include "graphics/Lights.h"
#include "graphics/RenderStates.h"
#include "graphics/Shadow.h"

namespace XN {
RendererPartsEngine EngineRendererParts;

// Lights.
Int RendererPartsEngine::lightCount() { return Lights.elms(); }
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
void RendererPartsEngine::lightsClear() { LightsClear(); }
Int RendererPartsEngine::shadowMapCount() { return ShadowMapCount(); }
}  // namespace XN
