#pragma once
// RendererGlDisplay for GUI object pixels: drawnAlone draws one object on the cleared target
// (transparent, alpha blended) with a context over the whole of it (shown, enabled, clip and
// client area from (-1, -1) to (1, 1)) and reads the pixels back, row by row from the top.
#include <vector>

#include "graphics/Display.h"
#include "gui/GuiObj.h"
#include "math/ColorConstants.h"
#include "support/RendererGlDisplay.h"

namespace XNTest {
class GuiObjGl : public RendererGlDisplay {
 protected:
  explicit GuiObjGl(XN::Int size) : RendererGlDisplay(size, size), size_(size) {}
  std::vector<XN::Color> drawnAlone(XN::GuiObj &obj) {
    XN::GuiPC gpc;
    gpc.visible = gpc.enabled = true;
    gpc.clip = gpc.client_rect = XN::Rect(XN::Vec2(-1, -1), XN::Vec2(1, 1));
    XN::D.clearCol(XN::TRANSPARENT);
    XN::D.alpha(XN::ALPHA_BLEND);
    obj.draw(gpc);
    return mainPixels();
  }
  // Pixel (x, y) of a picture read back from this target.
  XN::Color at(const std::vector<XN::Color> &pixels, XN::Int x, XN::Int y) const { return pixels[size_t(y * size_ + x)]; }

 private:
  XN::Int size_;
};
}  // namespace XNTest
