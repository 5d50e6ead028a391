#pragma once
// PanelBlur: the blurred background of a panel whose blur colour is visible. Made over the
// panel's body, it takes two render targets of half the main colour's size (RGB, one sample)
// from the renderer's pool, copies what the main colour shows under the body grown by 9 pixels
// into the first and blurs it there with the main shader's smoother separable blurs ("BlurXH"
// into the second, "BlurYH" back into the first) with blending off, then binds the targets that
// were bound before again. When the bound colour target is not the main colour, the main
// colour's part under the body is also copied into it, so the blurred copy lands on what the
// screen shows there.
//
// draw puts the blurred copy over the body through "DrawC" with "Color[0]" the centre colour at
// alpha 0: into the main colour with blend mode 1 and "Color[1]" the blur colour, into another
// target with blend mode 11, blend factor (a, a, a, 255) of the blur colour and "Color[1]" the
// blur colour made opaque. The blend mode found when the PanelBlur was made is set again after
// draw, and both targets go back to the pool there (or when the PanelBlur ends without a draw).
// Between the two steps the caller draws what belongs under the copy (the panel's shadow).
//
// Main thread only; no allocation once the pool holds the two targets.
#include "geometry/Rect.h"
#include "graphics/ImageRTPtr.h"
#include "math/Color.h"

namespace XN {
class PanelBlur {
 public:
  explicit PanelBlur(const Rect &body);
  PanelBlur(const PanelBlur &) = delete;
  PanelBlur &operator=(const PanelBlur &) = delete;

  void draw(const Color &center_color, const Color &blur_color);

 private:
  Rect body_;
  ImageRTPtr blurred_, across_;
  Byte alpha_ = 0;
};
}  // namespace XN
