// The renderer's volumetric-light stage: the volumetric target that the frame's lights filled
// (renderer/LightVolumetric.h) put onto the finished colour, resolved and at the destination's
// resolution first, each pixel's light at most the display's volMax; with volAdd added
// (VolumetricA), else blended towards the air's light (Volumetric, ALPHA_BLEND_DEC). The target is released in any case.
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderParam.h"
#include "image/ImageRT.h"
#include "shader/EffectShaders.h"
#include "shader/ShaderTech.h"

namespace XN {
void RendererClass::volumetricLights() {
  if (volumetricRequested && volumetric && color) {
    resolveToDestination();
    ShaderVolumetricLights.load();
    ShaderTech *tech = D.volAdd ? ShaderVolumetricLights.volumetricA : ShaderVolumetricLights.volumetric;
    set(color.data(), nullptr, nullptr, nullptr, nullptr, false);
    if (ShaderParam *vol_max = FindShaderParam("VolMax")) vol_max->set(Vec(D.volMax(), D.volMax(), D.volMax()));
    D.alpha(D.volAdd ? ALPHA_ADD : ALPHA_BLEND_DEC);
    if (tech) tech->draw(volumetric.data());
  }
  volumetric.clear();
}
}  // namespace XN
