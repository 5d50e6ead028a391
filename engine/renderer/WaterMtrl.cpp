#include "renderer/WaterMtrl.h"

#include <algorithm>

#include "graphics/CachedShaderParam.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderImage.h"
#include "shader/MainShader.h"

namespace XN {
namespace {
const WaterMtrl *LastWritten = nullptr;

void Write(CachedShaderParam &param, const auto &value) {
  if (ShaderParam *p = param()) p->set(value);
}
void Bind(ShaderImage *slot, const ImagePtr &image) {
  if (slot) slot->image = image.get();
}
}  // namespace

Flt WaterMtrl::*const WaterMtrl::FloatFields[Floats] = {
    &WaterMtrl::density,    &WaterMtrl::densityAdd,  &WaterMtrl::densityUnder,   &WaterMtrl::densityUnderAdd, &WaterMtrl::scaleColor,
    &WaterMtrl::scaleNormal, &WaterMtrl::scaleBump,  &WaterMtrl::rough,          &WaterMtrl::reflectFake,     &WaterMtrl::reflect,
    &WaterMtrl::refract,    &WaterMtrl::refractReflect, &WaterMtrl::refractUnder, &WaterMtrl::specular,       &WaterMtrl::wave,
    &WaterMtrl::fresnelPow, &WaterMtrl::fresnelRough};
Vec WaterMtrl::*const WaterMtrl::VecFields[Vecs] = {&WaterMtrl::fresnelColor, &WaterMtrl::color, &WaterMtrl::colorUnder0, &WaterMtrl::colorUnder1};

WaterMtrl::~WaterMtrl() {
  if (LastWritten == this) forget();
}

WaterMtrl &WaterMtrl::reset() {
  *this = WaterMtrl();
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
      col("WaterCol"), under_col0("WaterUnderCol0"), under_col1("WaterUnderCol1"), bump_dot("WaterBumpDot");
  Bool reflection = Bool(Renderer.reflection);
  Write(dns, Vec2(std::clamp(density, 0.01f, 0.9999f), densityAdd));
  Write(scale_dif, scaleColor);
  Write(scale_nrm, scaleNormal);
  Write(scale_bump, scaleBump);
  Write(rgh, rough * 0.5f);
  Write(rfl_fake, reflectFake);
  Write(rfl, reflection ? reflect : 0.0f);
  Write(rfr, refract);
  Write(rfr_rfl, reflection ? refractReflect : 0.0f);
  Write(spc, specular);
  Write(wave_param, wave);
  Write(fresnel_pow, fresnelPow);
  Write(fresnel_rough, fresnelRough);
  Write(fresnel_col, fresnelColor);
  Write(col, color);
  Write(under_col0, colorUnder0);
  Write(under_col1, colorUnder1);
  IMAGE_TYPE bump_type = bumpMap_ ? bumpMap_->type() : IMAGE_NONE;
  Write(bump_dot, bump_type == IMAGE_L8 || bump_type == IMAGE_F32 ? Vec4(1, 0, 0, 0) : Vec4(0, 0, 0, 1));
  Bind(MainShader.col, colorMap_);
  Bind(MainShader.nrm, normalMap);
  Bind(MainShader.rfl, reflectionMap);
  Bind(MainShader.nrm1, bumpMap_);
}
}  // namespace XN
