#pragma once
// RendererPartsEngine: the engine's own implementation of the renderer's seams
// (RendererParts.h) for the subsystems that exist, installed by the renderer's create step
// (RendererClass::create). Each subsystem overrides its calls in its own block; the rest keep
// the base's "not there" answers.
//
// Main thread only, inside the renderer's frame.
#include "renderer/RendererParts.h"

namespace XN {
struct RendererPartsEngine : RendererPartCalls {
  // Lights (renderer/Lights.h).
  Int lightCount() override;
  RendererLightInfo lightInfo(Int i) override;
  void lightsLimit() override;
  void lightsStrongestDirFirst() override;
  void lightSetDirectional(Int i) override;
  void lightsDraw() override;
  void lightDrawForward(Int i, Byte blend) override;
  void lightVolumetric(Int i) override;
  void lightsClear() override;
  Int shadowMapCount() override;
  Bool lightBlendShadow(Int i) override;
  // The sky stage: the fog drawn before the sky, the sky, the astros and the clouds stage (not in
  // mirrors), the fog drawn after it; the scene's fade into the sky ("SkyFracMulAdd"), reset to no fade at the
  // frame's end; the sun's rays.
  Bool skyVisible() override;
  Bool fogVisible() override;
  void skyDraw(Bool mirror) override;
  void skyFracParam() override;
  void skyFogReset() override;
  void sunRaysUpdate() override;
  void sunRaysDraw() override;
  // The sun's and the astros' lights (Sun.h), added in the prepare stage.
  void sunLightsAdd() override;
  // Water (Water.h): the per-frame preparation (under-water test, reflection requests); the
  // surfaces drawn into the water's own targets (the separate call, when drawDirect is off and
  // the frame is deferred with a linear depth) and applied after the lights, else directly;
  // the water the camera is in (Water.underMaterial, its strength and surface).
  void waterPrepare() override;
  void waterDraw(Bool separate) override;
  Bool waterUnder(RendererUnderwater &under) override;
  // The lights' water pass (LightDrawWater) for the light being drawn.
  void waterLightDraw(Bool shadowed) override;
  // The world (RendererWorld, installed by the world layer).
  void visibleAreasUpdate() override;
  void visibleAreasSwap() override;
  void worldDraw() override;
  // Fur (mesh/Fur.h): the light buffer bound to "FurLight".
  void furSetLight(const Image *light) override;
};
extern RendererPartsEngine EngineRendererParts;

// The world's side of the frame: the world layer, above the renderer, installs its calls here
// while its global world exists; the base is no world. Main thread only.
struct RendererWorldCalls {
  virtual ~RendererWorldCalls() = default;
  virtual void visibleAreasUpdate() {}
  virtual void visibleAreasSwap() {}
  virtual void draw() {}
};
extern Installed<RendererWorldCalls> RendererWorld;
}  // namespace XN
