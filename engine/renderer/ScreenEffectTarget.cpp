/*
 * Redirects drawing into a held pair of targets and back, and mixes two images with one draw. The
 * pair lives in the renderer's effect slots between the two calls, so Begin and End must alternate
 * around the drawing.
 */
#include "renderer/ScreenEffectTarget.h"

#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderImage.h"
#include "graphics/ShaderParam.h"
#include "image/ImageRT.h"
#include "mesh/Material.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"

namespace XN {
void ScreenEffectBegin() {
  RendererClass &r = Renderer;
  if (!r.effect[0]) {
    VecI2 res = D.resolution();
    r.effect[0].get(res.x, res.y, RT_RGBA, 1);
  }
  // Size and samples come from the colour target, as the two are bound together and must match.
  if (!r.effect[1]) r.effect[1].getDS(r.effect[0]->size().x, r.effect[0]->size().y, Byte(r.effect[0]->samples()));
  r.mainColorRef = r.effect[0];
  r.mainDepthRef = r.effect[1];
  r.set(r.effect[0].data(), nullptr, nullptr, nullptr, r.effect[1].data(), false);
}

ImageRTPtr ScreenEffectEnd() {
  RendererClass &r = Renderer;
  // This reference keeps the target held while its slot is emptied.
  ImageRTPtr color = r.effect[0];
  r.effect[0].clear();
  r.effect[1].clear();
  r.mainColorRef = r.outputColor();
  r.mainDepthRef = r.outputDepth();
  r.set(r.outputColor(), nullptr, nullptr, nullptr, r.outputDepth(), true);
  return color;
}

void FadeDraw(const Image &src, Flt step, const Image *image2) {
  MainShader.col1->image = image2;
  // Changing the image directly leaves the remembered material out of step with the slot.
  MaterialClear();
  MainShader.step->set(step);
  MainShader.fade->draw(&src);
}
}  // namespace XN
