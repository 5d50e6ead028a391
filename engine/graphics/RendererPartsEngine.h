#pragma once
// RendererPartsEngine: the engine's own implementation of the renderer's seams
// (RendererParts.h) for the subsystems that exist, installed by the renderer's create step
// (RendererClass::create). Each subsystem overrides its calls in its own block; the rest keep
// the base's "not there" answers.
//
// Main thread only, inside the renderer's frame.
#include "graphics/RendererParts.h"

namespace XN {
struct RendererPartsEngine : RendererPartCalls {
  // Lights (graphics/Lights.h).
  Int lightCount() override;
  RendererLightInfo lightInfo(Int i) override;
  void lightsLimit() override;
  void lightsStrongestDirFirst() override;
  void lightSetDirectional(Int i) override;
  void lightsDraw() override;
  void lightDrawForward(Int i, Byte blend) override;
  void lightsClear() override;
  Int shadowMapCount() override;
};
extern RendererPartsEngine EngineRendererParts;
}  // namespace XN
