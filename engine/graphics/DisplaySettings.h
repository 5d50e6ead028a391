#pragma once
// The display's quality and effect settings, a base of the display object D. Every setter clamps
// its argument to the setting's range and stores it; the settings that feed shader parameters
// then write their parameter of the main shader's table (when the main shader defines it); the
// technique settings re-select the techniques (refreshShaders) and the precision settings make
// the renderer rebuild its targets, each only when the stored value changed. Settings changed
// before the device exists take effect when it is created (writeShaderParams).
//
// Main thread only, like the rest of D.
#include "base/Types.h"
#include "math/Vec.h"
#include "math/Vec2.h"

namespace XN {
class DisplaySettings {
 public:
  // Settings that feed shader parameters (parameter names in quotes).
  Vec ambColor() const { return ambColor_; }
  void ambColor(const Vec &color);  // each 0..2; "AmbColor" = (colour, 1)
  void ambColor(Flt grey) { ambColor(Vec(grey, grey, grey)); }
  Flt ambContrast() const { return ambContrast_; }
  void ambContrast(Flt x);  // at least 0; "AmbContrast"
  Vec2 ambRange() const { return ambRange_; }
  void ambRange(const Vec2 &r);  // each at least 0.01; "AmbRange"
  Flt ambScale() const { return ambScale_; }
  void ambScale(Flt x);  // at least 0.05; "AmbScale"
  Flt ambBias() const { return ambBias_; }
  void ambBias(Flt x);  // 0..1; "AmbBias"
  Flt bloomOriginal() const { return bloomOriginal_; }
  void bloomOriginal(Flt x);  // at least 0; "BloomOriginal"
  Flt bloomScale() const { return bloomScale_; }
  void bloomScale(Flt x);  // at least 0 (NaN: the default); "BloomScale", and "BloomCut" = cut x scale
  Flt bloomCut() const { return bloomCut_; }
  void bloomCut(Flt x);  // at least 0; "BloomCut" = cut x scale
  Flt bloomContrast() const { return bloomContrast_; }
  void bloomContrast(Flt x);  // at least 0; "BloomContrast" = (x, 0.5 - x / 2)
  Flt motionScale() const { return motionScale_; }
  void motionScale(Flt x);  // at least 0; "MotionScale_2" = x / 2
  Flt dofPower() const { return dofPower_; }
  void dofPower(Flt x);  // 0..1; "DofPower"
  Flt dofZ() const { return dofZ_; }
  void dofZ(Flt x);  // at least 0; "DofZ"
  Flt dofRange() const { return dofRange_; }
  void dofRange(Flt x);  // at least 0; "DofRange" = max(x, 0.000035)
  Flt hdrExposure() const { return hdrExposure_; }
  void hdrExposure(Flt x);  // at least 0; "HdrExposure"
  Flt hdrContrast() const { return hdrContrast_; }
  void hdrContrast(Flt x);  // at least 0.000035; "HdrContrast" = 1 / x
  Flt hdrMaxDark() const { return hdrMaxDark_; }
  void hdrMaxDark(Flt x);  // at least 0; "HdrMaxDark"
  Flt hdrMaxBright() const { return hdrMaxBright_; }
  void hdrMaxBright(Flt x);  // at least 0; "HdrMaxBright"
  Flt tesselationDensity() const { return tesselationDensity_; }
  void tesselationDensity(Flt x);  // at least 0.0002; "TesselationDensity"
  // At least 0; "GrassRangeMulAdd" = (1 / (r² - q), -q / (r² - q)) with q = (0.8 r)², or (0, 1)
  // when r² is not above q + 0.000035.
  Flt grassRange() const { return grassRange_; }
  Flt grassRange2() const { return grassRange2_; }
  void grassRange(Flt x);
  // Writes every parameter above from the stored values (the display's create).
  void writeShaderParams() const;

  // Technique selection: a change re-selects the techniques (refreshShaders).
  Int bumpMode() const { return bumpMode_; }
  void bumpMode(Int x);  // 0..3
  Int detailMode() const { return detailMode_; }
  void detailMode(Int x);  // 0..2
  Int reflectMode() const { return reflectMode_; }
  void reflectMode(Int x);  // 0..2
  Bool macroEnabled() const { return macroEnabled_; }
  void macroEnabled(Bool on);
  Bool groupBEnabled() const { return groupBEnabled_; }
  void groupBEnabled(Bool on);
  Bool highTechniqueAllow() const { return highTechniqueAllow_; }
  void highTechniqueAllow(Bool on);
  // With a device: a refreshing flag around the hooks that re-select the techniques of meshes,
  // cloth meshes and the world (each null until its owner installs it), then setShaderCallback.
  void refreshShaders();
  void (*refreshMeshes)() = nullptr;
  void (*refreshClothMeshes)() = nullptr;
  void (*refreshWorld)() = nullptr;
  void (*setShaderCallback)() = nullptr;
  Bool refreshingShaders = false;

  // Render-target precision: a change makes the renderer rebuild its targets (rtClean).
  Bool highPrecColRT() const { return highPrecColRT_; }
  void highPrecColRT(Bool on);  // false on a device needing equal render-target bit depths
  Bool highPrecNrmRT() const { return highPrecNrmRT_; }
  void highPrecNrmRT(Bool on);  // the same
  Bool highPrecLumRT() const { return highPrecLumRT_; }
  void highPrecLumRT(Bool on);
  // The renderer's target rebuild (least form until the renderer's targets install it).
  void (*rtClean)() = nullptr;

  // Settings the renderer, lights, shadows and effects read (stored clamped).
  Int ambientMode() const { return ambientMode_; }
  void ambientMode(Int x) { ambientMode_ = ClampInt(x, 0, 4); }
  Bool ambientVariant = true, ambientNormal = true;
  Byte ambientQuality() const { return ambientQuality_; }
  void ambientQuality(Int x) { ambientQuality_ = Byte(ClampInt(x, 0, 3)); }
  Byte ambientRes() const { return ambientRes_; }
  void ambientRes(Int x) { ambientRes_ = Byte(ClampInt(x, 0, 2)); }
  // 0 none, 1 shadow maps, 2 stencil shadows; reads 0 while the renderer could not make its
  // shadow targets (shadowTargetsMissing, set by the renderer's target creation).
  Int shadowMode() const { return shadowTargetsMissing ? 0 : shadowMode_; }
  void shadowMode(Int x) { shadowMode_ = ClampInt(x, 0, 2); }
  Bool shadowTargetsMissing = false;
  Byte shadowSoft() const { return shadowSoft_; }
  void shadowSoft(Int x) { shadowSoft_ = Byte(ClampInt(x, 0, 2)); }
  Bool shadowJitter = false, shadowReduceFlicker = false;
  Byte shadowMapNum() const { return shadowMapNum_; }
  void shadowMapNum(Int x) { shadowMapNum_ = Byte(ClampInt(x, 1, 6)); }
  Int shadowMapSize() const { return shadowMapSize_; }
  void shadowMapSize(Int x) { shadowMapSize_ = x > 0 ? x : 0; }
  Int cloudsShadowMapSize() const { return cloudsShadowMapSize_; }
  void cloudsShadowMapSize(Int x) { cloudsShadowMapSize_ = x > 0 ? x : 0; }
  Flt shadowFrac() const { return shadowFrac_; }
  void shadowFrac(Flt x) { shadowFrac_ = ClampFlt(x, 0, 1); }
  Flt shadowFade() const { return shadowFade_; }
  void shadowFade(Flt x) { shadowFade_ = ClampFlt(x, 0, 1); }
  Flt shadowMapSizeLod() const { return shadowMapSizeLod_; }
  void shadowMapSizeLod(Flt x) { shadowMapSizeLod_ = ClampFlt(x, 0, 1); }
  Flt shadowMapLodScale() const { return shadowMapLodScale_; }
  void shadowMapLodScale(Flt x) { shadowMapLodScale_ = ClampFlt(x, 0, 2); }
  Byte shadowApplyVariant = 0, maxLights = 0;  // maxLights 0: unlimited
  Int motionMode() const { return motionMode_; }
  void motionMode(Int x) { motionMode_ = ClampInt(x, 0, 2); }
  Byte motionVariant = 0;
  Byte motionLevel() const { return motionLevel_; }
  void motionLevel(Int x) { motionLevel_ = Byte(ClampInt(x, 0, 3)); }
  Bool velocityClear = true;
  Int dofMode() const { return dofMode_; }
  void dofMode(Int x) { dofMode_ = ClampInt(x, 0, 2); }
  Byte dofHalf = 1;
  Byte dofBlurs() const { return dofBlurs_; }
  void dofBlurs(Int x) { dofBlurs_ = Byte(ClampInt(x, 1, 4)); }
  Byte bloomHalf = 1, bloomMaximum = 0;
  Byte bloomBlurs() const { return bloomBlurs_; }
  void bloomBlurs(Int x) { bloomBlurs_ = Byte(ClampInt(x, 1, 4)); }
  Byte bloomBlurVariant = 1, glowAllow = 1, glowAllowAlpha = 1;
  Bool eyeAdapt = false, eyeAdaptVariant = true;
  Flt eyeAdaptSpeed() const { return eyeAdaptSpeed_; }
  void eyeAdaptSpeed(Flt x) { eyeAdaptSpeed_ = x != x ? 6.5f : x > 1 ? x : 1; }  // NaN: the default
  Int edgeDetect() const { return edgeDetect_; }
  void edgeDetect(Int x) { edgeDetect_ = ClampInt(x, 0, 2); }
  Int antiAlias() const { return antiAlias_; }
  void antiAlias(Int x) { antiAlias_ = ClampInt(x, 0, 3); }  // 1 FXAA, 2 MLAA, 3 SMAA
  Byte upscaleHQ = 1;
  Bool dither = true;
  Int outlineMode() const { return outlineMode_; }
  void outlineMode(Int x) { outlineMode_ = ClampInt(x, 0, 2); }
  Bool outlineAlways = false, volLight = false, volAdd = false;
  Flt volMax() const { return volMax_; }
  void volMax(Flt x) { volMax_ = x > 0 ? x : 0; }
  Bool particlesSoft = true, particlesVariant = true, colorPaletteAllow = true;
  Byte textureReduction() const { return textureReduction_; }
  void textureReduction(Int x) { textureReduction_ = Byte(ClampInt(x, 0, 16)); }
  Flt fontSharpness = 0.75f;
  Flt stereoFovScale() const { return stereoFovScale_; }
  void stereoFovScale(Flt x) { stereoFovScale_ = ClampFlt(x, 0, 2); }
  Flt eyeDistance() const { return eyeDistance_; }
  void eyeDistance(Flt x) { eyeDistance_ = x; }
  // Fixed answers of this device layer: background loading is always allowed; pointer drag
  // distances are never halved.
  static constexpr Bool backgroundLoadingAllowed() { return true; }
  static constexpr Bool halfPointerDistances() { return false; }

 protected:
  DisplaySettings() = default;
  ~DisplaySettings() = default;
  // NaN clamps to the low end.
  static Int ClampInt(Int x, Int lo, Int hi) { return x < lo ? lo : x > hi ? hi : x; }
  static Flt ClampFlt(Flt x, Flt lo, Flt hi) { return x > lo ? (x < hi ? x : hi) : lo; }

 private:
  void writeBloomCut() const;
  void writeGrassRange() const;
  void refreshOnChange(Bool changed);
  void rtCleanOnChange(Bool changed);

  Vec ambColor_{0.4f, 0.4f, 0.4f};
  Flt ambContrast_ = 1.2f;
  Vec2 ambRange_{0.3f, 0.3f};
  Flt ambScale_ = 2.5f, ambBias_ = 0.3f;
  Flt bloomOriginal_ = 1, bloomScale_ = 0.6f, bloomCut_ = 0.3f, bloomContrast_ = 1;
  Flt motionScale_ = 0.04f;
  Flt dofPower_ = 1, dofZ_ = 0, dofRange_ = 30;
  Flt hdrExposure_ = 0.75f, hdrContrast_ = 0.2f, hdrMaxDark_ = 0.1f, hdrMaxBright_ = 2;
  Flt tesselationDensity_ = 60;
  Flt grassRange_ = 50, grassRange2_ = 2500;
  Int bumpMode_ = 2, detailMode_ = 2, reflectMode_ = 2;
  Bool macroEnabled_ = true, groupBEnabled_ = true, highTechniqueAllow_ = false;
  Bool highPrecColRT_ = false, highPrecNrmRT_ = false, highPrecLumRT_ = false;
  Int ambientMode_ = 0;
  Byte ambientQuality_ = 1, ambientRes_ = 1;
  Int shadowMode_ = 1;
  Byte shadowSoft_ = 0, shadowMapNum_ = 6;
  Int shadowMapSize_ = 1024, cloudsShadowMapSize_ = 80;
  Flt shadowFrac_ = 1, shadowFade_ = 1, shadowMapSizeLod_ = 1, shadowMapLodScale_ = 1;
  Int motionMode_ = 0;
  Byte motionLevel_ = 2;
  Int dofMode_ = 0;
  Byte dofBlurs_ = 1, bloomBlurs_ = 2;
  Flt eyeAdaptSpeed_ = 6.5f;
  Int edgeDetect_ = 0, antiAlias_ = 0, outlineMode_ = 1;
  Flt volMax_ = 1;
  Byte textureReduction_ = 0;
  Flt stereoFovScale_ = 1, eyeDistance_ = 0.064f;
};
}  // namespace XN
