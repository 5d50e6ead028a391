// The renderer's creation with the display and its deletion, and the calls the application's
// frame makes into it (RendererCalls' own steps).
#include "application/Log.h"
#include "graphics/Renderer.h"
#include "graphics/RendererPartsEngine.h"
#include "mesh/Material.h"

namespace XN {
void RendererCalls::update() { Renderer.timingUpdate(); }
void RendererCalls::setTargets() { Renderer.set(&Renderer.mainColor, nullptr, nullptr, nullptr, &Renderer.mainDepth, false); }
void RendererCalls::releaseTargets() { Renderer.rtRelease(); }

void RendererClass::create() {
  if (LogFlag) LogLine("RendererClass.create");
  RendererParts.use(&EngineRendererParts);
  Material::loadUserEnums();
}

void RendererClass::del() {
  cleanup();
  getResult_.clear();
}
}  // namespace XN
