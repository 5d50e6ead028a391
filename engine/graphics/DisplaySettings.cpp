/*
 * Applies the display's quality settings: a new value is limited to its range, stored, and then
 * passed on to whatever depends on it. Effect values go to shader parameters looked up by name,
 * some of them converted on the way. Technique settings run the refresh hooks, and precision
 * settings call rtClean, both only when the stored value really changes. Since a parameter that is
 * not found is skipped, writeShaderParams can send the stored values again once the main shader is
 * loaded.
 */
#include "graphics/DisplaySettings.h"

#include "graphics/Display.h"
#include "graphics/ShaderParam.h"
#include "math/Vec4.h"

namespace XN {
namespace {
Flt AtLeast(Flt x, Flt lo) { return x > lo ? x : lo; }  // NaN gives lo
// Stores value; true when it differs from the stored one.
template <typename T> Bool Store(T &field, T value) {
  Bool changed = field != value;
  field = value;
  return changed;
}
// Render targets of different bit depths: refused only by a device that cannot draw them together.
Bool DifferentDepthsAllowed() { return !D.created() || D.mrtIndependentBitDepths; }
// A parameter that is not found is no error: the setter has still stored its value for a later
// writeShaderParams.
template <typename T> void WriteParam(CChar8 *name, const T &value) {
  if (ShaderParam *p = FindShaderParam(name)) p->set(value);
}
}  // namespace

void DisplaySettings::ambColor(const Vec &color) {
  ambColor_ = Vec(ClampFlt(color.x, 0, 2), ClampFlt(color.y, 0, 2), ClampFlt(color.z, 0, 2));
  WriteParam("AmbColor", Vec4(ambColor_.x, ambColor_.y, ambColor_.z, 1));
}
void DisplaySettings::ambContrast(Flt x) { WriteParam("AmbContrast", ambContrast_ = AtLeast(x, 0)); }
void DisplaySettings::ambRange(const Vec2 &r) {
  WriteParam("AmbRange", ambRange_ = Vec2(AtLeast(r.x, 0.01f), AtLeast(r.y, 0.01f)));
}
void DisplaySettings::ambScale(Flt x) { WriteParam("AmbScale", ambScale_ = AtLeast(x, 0.05f)); }
void DisplaySettings::ambBias(Flt x) { WriteParam("AmbBias", ambBias_ = ClampFlt(x, 0, 1)); }
void DisplaySettings::bloomOriginal(Flt x) { WriteParam("BloomOriginal", bloomOriginal_ = AtLeast(x, 0)); }
void DisplaySettings::bloomScale(Flt x) {
  // NaN is caught here because AtLeast would turn it into 0 instead of the default 0.6.
  WriteParam("BloomScale", bloomScale_ = x != x ? 0.6f : AtLeast(x, 0));
  // The cut is sent multiplied by the scale, so it must be rewritten after bloomScale_ changes: a
  // cut of 0.3 at scale 0.6 is written as 0.18.
  writeBloomCut();
}
void DisplaySettings::bloomCut(Flt x) {
  bloomCut_ = AtLeast(x, 0);
  writeBloomCut();
}
void DisplaySettings::writeBloomCut() const { WriteParam("BloomCut", bloomCut_ * bloomScale_); }
void DisplaySettings::bloomContrast(Flt x) {
  bloomContrast_ = AtLeast(x, 0);
  // Half the first number plus the second is 0.5 for any contrast: 1 gives (1, 0) and 2 gives (2,
  // -0.5).
  WriteParam("BloomContrast", Vec2(bloomContrast_, 0.5f - bloomContrast_ / 2));
}
void DisplaySettings::motionScale(Flt x) {
  motionScale_ = AtLeast(x, 0);
  WriteParam("MotionScale_2", motionScale_ / 2);
}
void DisplaySettings::dofPower(Flt x) { WriteParam("DofPower", dofPower_ = ClampFlt(x, 0, 1)); }
void DisplaySettings::dofZ(Flt x) { WriteParam("DofZ", dofZ_ = AtLeast(x, 0)); }
void DisplaySettings::dofRange(Flt x) {
  dofRange_ = AtLeast(x, 0);
  // Only the written value has this floor; dofRange() still returns a stored 0.
  WriteParam("DofRange", AtLeast(dofRange_, 0.000035f));
}
void DisplaySettings::hdrExposure(Flt x) { WriteParam("HdrExposure", hdrExposure_ = AtLeast(x, 0)); }
void DisplaySettings::hdrContrast(Flt x) {
  // The floor above zero keeps the reciprocal written below finite; the default 0.2 is written as
  // 5.
  hdrContrast_ = AtLeast(x, 0.000035f);
  WriteParam("HdrContrast", 1 / hdrContrast_);
}
void DisplaySettings::hdrMaxDark(Flt x) { WriteParam("HdrMaxDark", hdrMaxDark_ = AtLeast(x, 0)); }
void DisplaySettings::hdrMaxBright(Flt x) { WriteParam("HdrMaxBright", hdrMaxBright_ = AtLeast(x, 0)); }
void DisplaySettings::tesselationDensity(Flt x) {
  WriteParam("TesselationDensity", tesselationDensity_ = AtLeast(x, 0.0002f));
}
void DisplaySettings::grassRange(Flt x) {
  grassRange_ = AtLeast(x, 0);
  grassRange2_ = grassRange_ * grassRange_;
  writeGrassRange();
}
// The pair (m, a) makes d * m + a run from 0 to 1 as a squared distance d goes from (0.8 r)² to
// r². For r = 50 that is 1600 to 2500, so m = 1/900 and a = -1600/900. A range near 0 would divide
// by almost nothing, so it gets the constant (0, 1).
void DisplaySettings::writeGrassRange() const {
  Flt q = (0.8f * grassRange_) * (0.8f * grassRange_);
  Flt span = grassRange2_ - q;
  WriteParam("GrassRangeMulAdd", grassRange2_ > q + 0.000035f ? Vec2(1 / span, -q / span) : Vec2(0, 1));
}

// Repeats the conversions of the setters, such as the halved motion scale and the reciprocal of
// the HDR contrast, so a formula changed in a setter must be changed here too.
void DisplaySettings::writeShaderParams() const {
  WriteParam("AmbColor", Vec4(ambColor_.x, ambColor_.y, ambColor_.z, 1));
  WriteParam("AmbContrast", ambContrast_);
  WriteParam("AmbRange", ambRange_);
  WriteParam("AmbScale", ambScale_);
  WriteParam("AmbBias", ambBias_);
  WriteParam("BloomOriginal", bloomOriginal_);
  WriteParam("BloomScale", bloomScale_);
  writeBloomCut();
  WriteParam("BloomContrast", Vec2(bloomContrast_, 0.5f - bloomContrast_ / 2));
  WriteParam("MotionScale_2", motionScale_ / 2);
  WriteParam("DofPower", dofPower_);
  WriteParam("DofZ", dofZ_);
  WriteParam("DofRange", AtLeast(dofRange_, 0.000035f));
  WriteParam("HdrExposure", hdrExposure_);
  WriteParam("HdrContrast", 1 / hdrContrast_);
  WriteParam("HdrMaxDark", hdrMaxDark_);
  WriteParam("HdrMaxBright", hdrMaxBright_);
  WriteParam("TesselationDensity", tesselationDensity_);
  writeGrassRange();
}

void DisplaySettings::refreshOnChange(Bool changed) {
  if (changed) refreshShaders();
}
// The value is clamped before it is compared, so asking for 7 while 3 is stored is no change and
// causes no refresh.
void DisplaySettings::bumpMode(Int x) { refreshOnChange(Store(bumpMode_, ClampInt(x, 0, 3))); }
void DisplaySettings::detailMode(Int x) { refreshOnChange(Store(detailMode_, ClampInt(x, 0, 2))); }
void DisplaySettings::reflectMode(Int x) { refreshOnChange(Store(reflectMode_, ClampInt(x, 0, 2))); }
void DisplaySettings::macroEnabled(Bool on) { refreshOnChange(Store(macroEnabled_, on)); }
void DisplaySettings::groupBEnabled(Bool on) { refreshOnChange(Store(groupBEnabled_, on)); }
void DisplaySettings::highTechniqueAllow(Bool on) { refreshOnChange(Store(highTechniqueAllow_, on)); }

void DisplaySettings::refreshShaders() {
  if (!D.created()) return;
  // The flag is true just while the hooks run, in the order listed; hooks that are still null are
  // skipped.
  refreshingShaders = true;
  for (void (*hook)() : {refreshMeshes, refreshClothMeshes, refreshWorld, setShaderCallback})
    if (hook) hook();
  refreshingShaders = false;
}

void DisplaySettings::rtCleanOnChange(Bool changed) {
  if (changed && rtClean) rtClean();
}
// The device's refusal is applied before the comparison, so a refused request is stored as false
// and rebuilds the targets only if true was stored before.
void DisplaySettings::highPrecColRT(Bool on) { rtCleanOnChange(Store(highPrecColRT_, on && DifferentDepthsAllowed())); }
void DisplaySettings::highPrecNrmRT(Bool on) { rtCleanOnChange(Store(highPrecNrmRT_, on && DifferentDepthsAllowed())); }
void DisplaySettings::highPrecLumRT(Bool on) { rtCleanOnChange(Store(highPrecLumRT_, on)); }
}  // namespace XN
