// Depth of field: the source reduced with its blur amount (from the linear depth) into the half-
// or quarter-size blur pair and blurred there (weighted by the amount in mode 2), then mixed in
// by each pixel's amount as the source is drawn into the destination. Without the file's
// techniques or a linear depth the source is copied.
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderImage.h"
#include "mesh/Material.h"
#include "renderer/EffectPasses.h"
#include "shader/EffectShaders.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"

namespace XN {
void RendererClass::depthOfField(Image *src, Image *dst, Bool dither) {
  if (!src || !dst) return;
  ShaderDepthOfField.load();
  const ShaderDepthOfFieldClass &s = ShaderDepthOfField;
  D.alpha(ALPHA_NONE);
  ShaderTech *mix = s.dof[EffectDither(dither, *src, nullptr, *dst)];
  if (!mix || !linearDepth) {
    EffectDraw(*dst, MainShader.draw, *src);
    return;
  }
  Bool half = D.dofHalf != 0, clamp = !D.view.full, weighted = D.dofMode() == 2 && D.shaderModel != SM_2;
  ImageRTPtr(&pair)[2] = half ? blurHalf : blurQuarter;
  VecI2 size = EffectTargetSize(D.resolution(), D.renderRes, half ? 1 : 2);
  for (ImageRTPtr &t : pair) t.get(size.x, size.y, RT_RGBA, 1);
  ImageRT &a = *pair[0], &b = *pair[1];
  if (clamp) EffectClampSet(*src);
  const Image *pos = MainShader.pos->image;
  MainShader.pos->image = linearDepth.data();
  if (!weighted) {
    EffectDraw(a, clamp ? s.dofDSC : s.dofDS, *src);
    for (Int i = 0; i < D.dofBlurs(); i++) {
      EffectDraw(b, s.dofBX, a);
      EffectDraw(a, s.dofBY, b);
    }
  } else {
    ImageRTPtr temp;
    temp.get(size.x, size.y, RT_RGBA, 1);
    EffectDraw(*temp, clamp ? s.dofDSHC : s.dofDSH, *src);
    MainShader.col1->image = temp.data();
    EffectDraw(a, s.dofCopy, *src);
    for (Int i = 0; i < D.dofBlurs(); i++) {
      EffectDraw(b, s.dofBXH, a);
      EffectDraw(a, s.dofBYH, b);
    }
  }
  set(dst, nullptr, nullptr, nullptr, nullptr, false);
  MainShader.col1->image = &a;
  MaterialClear();
  mix->draw(src);
  MainShader.col1->image = nullptr;
  MainShader.pos->image = pos;
  for (ImageRTPtr &t : pair) t.clear();
}
}  // namespace XN
