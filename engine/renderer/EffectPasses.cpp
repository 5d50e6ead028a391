/*
 * Computes target sizes and shader values for screen-space effects and does their common
 * bind-and-draw step. Sizes start from the smaller of display and render resolution on each axis,
 * so rendering above the display's resolution does not enlarge them. The size and weight functions
 * depend on their arguments alone, while the clamp and draw steps use the global display and
 * renderer.
 */
#include "renderer/EffectPasses.h"

#include <cmath>

#include "graphics/CachedShaderParam.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "image/Image.h"
#include "image/ImageType.h"
#include "shader/ShaderTech.h"

namespace XN {
namespace {
Int Min(Int a, Int b) { return a < b ? a : b; }
CachedShaderParam EffectImgClamp("ImgClamp");
}  // namespace

EyeAdaptLevels EyeAdaptLevelsFor(const VecI2 &display_res, const VecI2 &render_res, const VecI2 &view_px) {
  auto axis = [](Int display, Int render, Int view) -> Long { return display > 0 ? Long(Min(display, render)) * view / display : 0; };
  Long sx = axis(display_res.x, render_res.x, view_px.x), sy = axis(display_res.y, render_res.y, view_px.y);
  // A full 1920 x 1080 view rendered at 960 x 540 gives 540 / 4 = 135, so the loop stops at size
  // 64 with 4 levels: 64, 16, 4 and 1.
  Long s = (sx < sy ? sx : sy) / 4;
  EyeAdaptLevels levels;
  while (Long(levels.size) * 4 <= s) levels.size *= 4, levels.count++;
  return levels;
}

Flt EyeAdaptStep(Flt speed, Dbl dt) {
  if (std::isnan(speed)) speed = 6.5f;
  Flt w = 1 / speed;  // 1 / 0 is infinite: the upper bound
  // A negative speed gives a negative w and so ends at the lower bound.
  w = w > 0.000035f ? (w < 0.999965f ? w : 0.999965f) : 0.000035f;
  // The power makes the weight independent of the frame rate: two steps of dt / 2 multiply to one
  // step of dt.
  return Flt(std::pow(Dbl(w), dt));
}

VecI2 EffectTargetSize(const VecI2 &display_res, const VecI2 &render_res, Int shift) {
  Int w = Min(display_res.x, render_res.x) >> shift, h = Min(display_res.y, render_res.y) >> shift;
  return VecI2(w > 1 ? w : 1, h > 1 ? h : 1);
}
Bool EffectDither(Bool asked, const Image &src, const Image *mid, const Image &dst) {
  auto high = [](const Image &i) { return ImageTypeRow(i.type()).highPrecision != 0; };
  return asked && (high(src) || (mid && high(*mid))) && !high(dst);
}

Vec4 EffectViewClamp(const VecI2 &px) {
  Rect uv = D.screenToUV(D.viewRectScreen);
  // Half a texel inward keeps filtered taps from mixing in texels beyond the view: a width of 480
  // gives about 0.00104. A size of 0 counts as 1 to avoid dividing by zero.
  Flt hx = 0.5f / Flt(px.x > 0 ? px.x : 1), hy = 0.5f / Flt(px.y > 0 ? px.y : 1);
  return Vec4(uv.min.x + hx, uv.min.y + hy, uv.max.x - hx, uv.max.y - hy);
}

void EffectClampSet(const Image &src) {
  if (ShaderParam *p = EffectImgClamp()) p->set(EffectViewClamp(VecI2(src.hwSize().x, src.hwSize().y)));
}

void EffectDraw(Image &target, ShaderTech *tech, const Image &src) {
  Renderer.set(&target, nullptr, nullptr, nullptr, nullptr, false);
  if (tech) tech->draw(&src);
}
}  // namespace XN
