// Softening of the shadow buffer.
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "renderer/Shadow.h"
#include "renderer/ShadowPass.h"
#include "image/ImageRT.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"

namespace XN {
void ShadowBlur() {
  Int soft = D.shadowSoft();
  if (!soft || !Renderer.shadow[0]) return;
  // Softness 1 picks entry 0 and softness 2 picks entry 1.
  ShaderTech *tech = MainShader.shdBlur[soft - 1];
  if (!tech) return;
  ImageRT &buffer = *Renderer.shadow[0];
  ImageRTPtr copy;
  copy.get(buffer.size().x, buffer.size().y, RT_ONE, 1);
  if (!copy) return;
  // The blur reads neighbouring pixels, so it needs an unchanged source while it overwrites the
  // buffer.
  buffer.copyHw(*copy, false);
  Renderer.set(&buffer, nullptr, nullptr, nullptr, nullptr, true);
  D.alpha(ALPHA_NONE);
  D.depth(false);
  // The rectangles come from the step that filled the buffer, which must therefore run first.
  for (Int eye = D.eyeCount() - 1; eye >= 0; eye--)
    if (ShadowEyeDrawn[eye]) tech->draw(copy.data(), &ShadowEyeRects[eye]);
}
}  // namespace XN
