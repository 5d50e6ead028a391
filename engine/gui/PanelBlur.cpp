/*
 * Splits the effect into two steps around the caller's own drawing: the constructor captures and
 * blurs the background, then draw composites it and releases both targets. An object therefore
 * serves a single draw.
 */
#include "gui/PanelBlur.h"

#include "graphics/Display.h"
#include "graphics/RenderStates.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderParam.h"
#include "image/ImageRT.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"

namespace XN {
PanelBlur::PanelBlur(const Rect &body) : body_(body) {
  const VecI &size = Renderer.mainColor.size();
  blurred_.get(size.x >> 1, size.y >> 1, RT_RGB);
  across_.get(size.x >> 1, size.y >> 1, RT_RGB);
  Rect area = body;
  // The margin gives the blur copied pixels to sample just outside the body, so its edges do not
  // pick up stale target contents.
  area.extend(D.pixelToScreenSize(VecI2(9, 9)));
  // The bindings must be read before the first Renderer.set replaces them; the last set puts them
  // back.
  Image *const color[4] = {Renderer.curColor[0], Renderer.curColor[1], Renderer.curColor[2], Renderer.curColor[3]};
  ImageRT *const depth = Renderer.curDepth;
  const Bool view = !Renderer.viewportFull;
  Renderer.mainColor.copyHwRect(*blurred_, true, area);
  if (color[0] && color[0] != &Renderer.mainColor) Renderer.mainColor.copyHwRect(*color[0], true, body);
  // Blending stays off once the constructor ends, so whatever is drawn before draw must choose its
  // own mode.
  alpha_ = D.alpha(ALPHA_NONE);
  Renderer.set(across_.data(), nullptr, nullptr, nullptr, nullptr, false);
  if (MainShader.blurX[1]) MainShader.blurX[1]->draw(blurred_.data(), &area);
  Renderer.set(blurred_.data(), nullptr, nullptr, nullptr, nullptr, false);
  if (MainShader.blurY[1]) MainShader.blurY[1]->draw(across_.data(), &area);
  Renderer.set(color[0], color[1], color[2], color[3], depth, view);
}

void PanelBlur::draw(const Color &center_color, const Color &blur_color) {
  MainShader.color[0]->set(Color(center_color.r, center_color.g, center_color.b, 0));
  if (Renderer.curColor[0] == &Renderer.mainColor) {
    D.alpha(ALPHA_BLEND);
    MainShader.color[1]->set(blur_color);
  } else {
    D.alphaFactor(Color(blur_color.a, blur_color.a, blur_color.a, 255));
    D.alpha(ALPHA_FACTOR);
    MainShader.color[1]->set(Color(blur_color.r, blur_color.g, blur_color.b, 255));
  }
  if (MainShader.drawC) MainShader.drawC->draw(blurred_.data(), &body_);
  D.alpha(alpha_);
  blurred_.clear();
  across_.clear();
}
}  // namespace XN
