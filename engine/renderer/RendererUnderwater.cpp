// The renderer's underwater stage: the finished colour seen from under the water the camera is
// in (RendererParts' waterUnder), through the "Water" shader file's Under techniques. With the
// material's underwater refraction times the strength above 0.0002 the scene is drawn shifted
// into a new colour buffer (the smaller of the colour and the destination, one sample, high
// precision when the scene is); otherwise, at the destination's resolution, the water's tint is
// blended over it. Nothing without a linear depth or when the scene went straight into the
// destination (postProcessSkipped).
#include <algorithm>

#include "graphics/CachedShaderParam.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderImage.h"
#include "image/ImageType.h"
#include "math/Matrix.h"
#include "renderer/RendererParts.h"
#include "services/Time.h"
#include "shader/EffectShaders.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"

namespace XN {
namespace {
CachedShaderParam UnderStepParam("Step"), UnderPlnPosParam("WaterPlnPos"), UnderPlnNrmParam("WaterPlnNrm"), UnderStrengthParam("WaterUnder"),
    UnderRfrParam("WaterUnderRfr"), UnderDnsParam("WaterDns"), UnderCol0Param("WaterUnderCol0"), UnderCol1Param("WaterUnderCol1");
}  // namespace

void RendererClass::underwater() {
  RendererUnderwater u;
  if (!linearDepth || postProcessSkipped || !color || !RendererParts.used().waterUnder(u)) return;
  // 1.
  ShaderWater.load();
  Flt strength = std::clamp(u.strength, 0.0f, 1.0f), refraction = u.refraction * strength;
  Bool refract = refraction > 0.0002f;
  ShaderTech *tech = ShaderWater.under[refract];
  if (!tech) return;
  // 2: the scene drawn anew, or the tint drawn over it.
  ImageRTPtr source;
  if (refract) {
    resolve(true, true);
    source = color;
    const ImageRT &s = *source, &d = *destination;
    color.get(std::min(s.size().x, d.size().x), std::min(s.size().y, d.size().y),
              ImageTypeRow(s.type()).highPrecision ? RT_RGBA_F : RT_RGBA, 1);
    D.alpha(ALPHA_NONE);
  } else {
    resolveToDestination();
    source = color;
    D.alpha(ALPHA_BLEND_DEC);
  }
  // 3.
  set(color.data(), nullptr, nullptr, nullptr, nullptr, false);
  UnderStepParam.set(Flt(Time.frameTime.load()));
  UnderPlnPosParam.set(u.planePos * ViewMatrix);
  UnderPlnNrmParam.set(u.planeNrm * Matrix3(ViewMatrix));
  UnderStrengthParam.set(strength);
  UnderRfrParam.set(refraction);
  UnderDnsParam.set(Vec2(std::clamp(u.density.x, 0.0f, 0.9999f), u.density.y));
  UnderCol0Param.set(u.color0);
  UnderCol1Param.set(u.color1);
  ShaderImageSet(MainShader.pos, linearDepth.data());
  // 4: per eye.
  if (!D.stereo()) {
    tech->draw(source.data());
  } else {
    for (Int eye = 1; eye >= 0; eye--) tech->draw(source.data(), &D.viewEyeRect[eye]);
  }
}
}  // namespace XN
