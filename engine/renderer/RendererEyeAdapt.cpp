// Eye adaptation: the source's brightness reduced by powers of 4 down to 1 x 1 (EffectPasses.h
// gives the levels), mixed with the luminance kept from the frames before into the other of the
// two 1 x 1 luminance targets, and the source drawn into the destination scaled by it.
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderImage.h"
#include "graphics/ShaderParam.h"
#include "mesh/Material.h"
#include "renderer/EffectPasses.h"
#include "services/Time.h"
#include "shader/EffectShaders.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"

namespace XN {
void RendererClass::eyeAdapt(ImageRT *src, Image *dst) {
  if (!lum[0].hw() || !lum[1].hw() || !src || !dst) return;
  ShaderHdr.load();
  D.alpha(ALPHA_NONE);
  VecI2 res = D.resolution();
  VecI2 view = D.view.full ? res : VecI2(D.view.rect.max.x - D.view.rect.min.x, D.view.rect.max.y - D.view.rect.min.y);
  EyeAdaptLevels levels = EyeAdaptLevelsFor(res, D.renderRes, view);
  // The reductions: the first from the screen rectangle of the source, each later one from the
  // level before.
  ImageRTPtr level, next;
  Int side = levels.size;
  for (Int j = 0; j < levels.count; j++, side /= 4) {
    next.get(side, side, RT_F32, 1);
    set(next.data(), nullptr, nullptr, nullptr, nullptr, false);
    if (j == 0)
      ShaderHdr.hdrDS0[D.eyeAdaptVariant ? 1 : 0]->drawRT(src, nullptr, D.screenToUV(D.viewRectScreen));
    else
      ShaderHdr.hdrDS1->draw(level.data());
    level = next;
    next.clear();
  }
  // The kept luminance mixed with the new one into the other target.
  MainShader.step->set(EyeAdaptStep(D.eyeAdaptSpeed(), Time.delta));
  MainShader.lum->image = &lum[lumIndex];
  lumIndex ^= 1;
  set(&lum[lumIndex], nullptr, nullptr, nullptr, nullptr, false);
  ShaderHdr.hdrUpdate->draw(level.data());
  level.clear();
  // The source scaled by it.
  MainShader.lum->image = &lum[lumIndex];
  set(dst, nullptr, nullptr, nullptr, nullptr, false);
  ShaderHdr.hdr->draw(src);
  MainShader.lum->image = nullptr;
  MaterialClear();
}
}  // namespace XN
