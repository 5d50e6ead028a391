#pragma once
// RendererGlDisplay for GUI object pixels: drawnAlone draws one object on the cleared target
// (transparent, alpha blended) with a context over the whole of it (shown, enabled, clip and
// client area from (-1, -1) to (1, 1)) and reads the pixels back, row by row from the top.
#include <algorithm>
#include <vector>

#include "geometry/Rect.h"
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
  // The pixels of a picture inside the screen rectangle r (cut to the target), row by row.
  std::vector<XN::Color> inside(const std::vector<XN::Color> &pixels, const XN::Rect &r) const {
    const XN::RectI p = XN::D.screenToPixelI(r);
    std::vector<XN::Color> out;
    for (XN::Int y = std::max(p.min.y, 0); y < std::min(p.max.y, size_); y++)
      for (XN::Int x = std::max(p.min.x, 0); x < std::min(p.max.x, size_); x++) out.push_back(at(pixels, x, y));
    return out;
  }

 private:
  XN::Int size_;
};
}  // namespace XNTest
