// The level-of-detail factors: the squared products of the three factors, scaled by the view's
// field of view, and the one current for the pass being drawn.
#include <cmath>

#include "graphics/Display.h"
#include "graphics/Renderer.h"

namespace XN {
void Display::lodFactors(Flt a, Flt b, Flt c) {
  lodA_ = a > 0 ? a : 0;
  lodB_ = b > 0 ? b : 0;
  lodC_ = c > 0 ? c : 0;
  Flt ca = lodC_ * lodA_, ab = lodA_ * lodB_, cab = lodC_ * ab;
  lodSquares_[0] = lodA_ * lodA_;
  lodSquares_[1] = ca * ca;
  lodSquares_[2] = ab * ab;
  lodSquares_[3] = cab * cab;
  lodUpdate();
}

void Display::lodUpdate() {
  Flt k = view.orthographic() ? viewFovValue * 1.4f : std::tan(viewFovValue / 2) * 1.3032254f;
  k *= k;
  for (Int i = 0; i < 4; i++) lodFactorsCurrent[i] = lodSquares_[i] * k;
  lodSelect();
}

void Display::lodSelect() { lodCurrent = lodFactorsCurrent[(Renderer.mirror ? 1 : 0) + (Renderer.mode == RM_SHADOW ? 2 : 0)]; }
}  // namespace XN
