/*
 * Writes a water material into shader parameters and image slots, and skips the work when the same
 * object was written last. That memory is one address shared by all materials and compares
 * identity, not values: a field changed after set reaches the shaders only once forget has run or
 * another material has been set.
 */
#include "renderer/WaterMtrl.h"

#include <algorithm>

#include "graphics/CachedShaderParam.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderImage.h"
#include "shader/MainShader.h"

namespace XN {
namespace {
const WaterMtrl *LastWritten = nullptr;
}  // namespace

Flt WaterMtrl::*const WaterMtrl::FloatFields[Floats] = {
    &WaterMtrl::density,    &WaterMtrl::densityAdd,  &WaterMtrl::densityUnder,   &WaterMtrl::densityUnderAdd, &WaterMtrl::scaleColor,
    &WaterMtrl::scaleNormal, &WaterMtrl::scaleBump,  &WaterMtrl::rough,          &WaterMtrl::reflectFake,     &WaterMtrl::reflect,
    &WaterMtrl::refract,    &WaterMtrl::refractReflect, &WaterMtrl::refractUnder, &WaterMtrl::specular,       &WaterMtrl::wave,
    &WaterMtrl::fresnelPow, &WaterMtrl::fresnelRough};
Vec WaterMtrl::*const WaterMtrl::VecFields[Vecs] = {&WaterMtrl::fresnelColor, &WaterMtrl::color, &WaterMtrl::colorUnder0, &WaterMtrl::colorUnder1};

WaterMtrl::~WaterMtrl() {
  // A later material could be created at this address, and set would then take it for one already
  // written.
  if (LastWritten == this) forget();
}

WaterMtrl &WaterMtrl::reset() {
  *this = WaterMtrl();
  // The address stays the same while the values change, so without this the next set could return
  // early.
  forget();
  return *this;
}

WaterMtrl &WaterMtrl::colorMap(const ImagePtr &image) {
  colorMap_ = image;
  bumpMap_ = image;
  return *this;
}

Bool WaterMtrl::waves() const { return bumpMap_ && wave > 2e-4f; }

void WaterMtrl::forget() { LastWritten = nullptr; }

void WaterMtrl::set() const {
  if (LastWritten == this) return;
  LastWritten = this;
  static CachedShaderParam dns("WaterDns"), scale_dif("WaterScaleDif"), scale_nrm("WaterScaleNrm"), scale_bump("WaterScaleBump"),
      rgh("WaterRgh_2"), rfl_fake("WaterRflFake"), rfl("WaterRfl"), rfr("WaterRfr"), rfr_rfl("WaterRfrRfl"), spc("WaterSpc"),
      wave_param("WaterWave"), fresnel_pow("WaterFresnelPow"), fresnel_rough("WaterFresnelRough"), fresnel_col("WaterFresnelColor"),
      col("WaterCol"), under_col0("WaterUnderCol0"), under_col1("WaterUnderCol1"), bump_dot("WaterBumpDot"), maps("WaterMaps");
  // Without a reflection target both reflection strengths are written as 0, while the material
  // keeps its own values.
  Bool reflection = Bool(Renderer.reflection);
  dns.set(Vec2(std::clamp(density, 0.01f, 0.9999f), densityAdd));
  scale_dif.set(scaleColor);
  scale_nrm.set(scaleNormal);
  scale_bump.set(scaleBump);
  rgh.set(rough * 0.5f);
  rfl_fake.set(reflectFake);
  rfl.set(reflection ? reflect : 0.0f);
  rfr.set(refract);
  rfr_rfl.set(reflection ? refractReflect : 0.0f);
  spc.set(specular);
  // drawMesh writes this parameter again after set, as 0 for a material that does not wave, so
  // that order must stay.
  wave_param.set(wave);
  fresnel_pow.set(fresnelPow);
  fresnel_rough.set(fresnelRough);
  fresnel_col.set(fresnelColor);
  col.set(color);
  under_col0.set(colorUnder0);
  under_col1.set(colorUnder1);
  IMAGE_TYPE bump_type = bumpMap_ ? bumpMap_->type() : IMAGE_NONE;
  bump_dot.set(bump_type == IMAGE_L8 || bump_type == IMAGE_F32 ? Vec4(1, 0, 0, 0) : Vec4(0, 0, 0, 1));
  maps.set(Vec2(colorMap_ ? 1.0f : 0.0f, normalMap ? 1.0f : 0.0f));
  // Empty maps are bound as null, which keeps the previous material's images from staying in the
  // slots.
  ShaderImageSet(MainShader.col, colorMap_.get());
  ShaderImageSet(MainShader.nrm, normalMap.get());
  ShaderImageSet(MainShader.rfl, reflectionMap.get());
  ShaderImageSet(MainShader.nrm1, bumpMap_.get());
}
}  // namespace XN
