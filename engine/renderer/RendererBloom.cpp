// Bloom: the source's bright parts (and glow) reduced into the half- or quarter-size blur pair,
// widened by the maximum filters when asked and blurred, then added to the source as it is
// drawn into the destination. Without glow and with a bloom scale of 0 the bloom target is
// cleared and the source still composed.
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderImage.h"
#include "mesh/Material.h"
#include "renderer/EffectPasses.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"

namespace XN {
void RendererClass::bloom(Image *src, Image *dst, Bool dither) {
  if (!src || !dst) return;
  D.alpha(ALPHA_NONE);
  Bool half = D.bloomHalf != 0;
  ImageRTPtr(&pair)[2] = half ? blurHalf : blurQuarter;
  VecI2 size = EffectTargetSize(D.resolution(), D.renderRes, half ? 1 : 2);
  for (ImageRTPtr &t : pair) t.get(size.x, size.y, RT_RGB, 1);
  ImageRT &a = *pair[0], &b = *pair[1];
  if (glow || D.bloomScale() != 0) {
    Bool clamp = !D.view.full;
    if (clamp) EffectClampSet(*src);
    EffectDraw(a, MainShader.bloomDS[glow][clamp][half], *src);
    if (D.bloomMaximum) {
      EffectDraw(b, MainShader.maxX, a);
      EffectDraw(a, MainShader.maxY, b);
    }
    Int v = D.bloomBlurVariant ? 1 : 0;
    for (Int i = 0; i < D.bloomBlurs(); i++) {
      EffectDraw(b, MainShader.blurX[v], a);
      EffectDraw(a, MainShader.blurY[v], b);
    }
  } else {
    a.clearHw(Vec4(0, 0, 0, 0), true);
  }
  set(dst, nullptr, nullptr, nullptr, nullptr, false);
  MainShader.col1->image = &a;
  MaterialClear();
  MainShader.bloom[EffectDither(dither, *src, &a, *dst)]->draw(src);
  MainShader.col1->image = nullptr;
  for (ImageRTPtr &t : pair) t.clear();
}
}  // namespace XN
