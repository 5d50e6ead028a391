// The renderer's creation with the display and its deletion, and the calls the application's
// frame makes into it (RendererCalls' own steps).
#include "services/Log.h"
#include "renderer/Clouds.h"
#include "graphics/Renderer.h"
#include "renderer/RendererPartsEngine.h"
#include "renderer/Sky.h"
#include "renderer/Sun.h"
#include "renderer/VolumeMeshes.h"
#include "graphics/VtxDecl.h"
#include "mesh/DefaultShader.h"
#include "mesh/Material.h"
#include "shader/MainShader.h"

namespace XN {
void RendererCalls::update() { Renderer.timingUpdate(); }
void RendererCalls::setTargets() { Renderer.set(&Renderer.mainColor, nullptr, nullptr, nullptr, &Renderer.mainDepth, false); }
void RendererCalls::releaseTargets() { Renderer.rtRelease(); }

void RendererClass::create() {
  if (LogFlag) LogLine("RendererClass.create");
  RendererParts.use(&EngineRendererParts);
  // The shared techniques the draw lists batch material-less parts under: early-Z of
  // positions, and shadows of positions alone and of skinned positions. Only with the main
  // shader (a display that runs shaders) are the material shader files there.
  if (MainShader.shader) {
    earlyZTech = DefaultShader(RM_EARLY_Z, nullptr, VTX_POS, 0, true);
    shadowTech = DefaultShader(RM_SHADOW, nullptr, VTX_POS, 0, true);
    defaultShadowTech = DefaultShader(RM_SHADOW, nullptr, VTX_POS | VTX_MATRIX | VTX_BLEND, 0, true);
  }
  Material::loadUserEnums();
  VolumeMeshesCreate();
  Sky.create();
  Clouds.layered.create();
}

void RendererClass::del() {
  Sky.del();
  Astros.clear();
  Clouds.layered.del();
  if (&RendererParts.used() == &EngineRendererParts) RendererParts.use(nullptr);
  cleanup();
  getResult_.clear();
  VolumeMeshesDel();
  // Their shader files go with the "Shader" cache.
  earlyZTech = shadowTech = defaultShadowTech = nullptr;
}
}  // namespace XN
