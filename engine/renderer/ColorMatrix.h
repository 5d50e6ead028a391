#pragma once
// Colour transforms over what has been drawn so far: a 3x4 colour matrix, hue with brightness,
// and hue, saturation and brightness. Each pass copies the colour target bound now into a
// pooled target (RendererClass::captureScreen), sets its parameters and draws one technique of
// the main shader over the whole target with the copy as "Col".
//
// ColorMatrix is a Matrix used as a colour transform: (r, g, b) becomes r x + g y + b z + pos.
// The presets set all twelve floats (pos zero): the channel permutations, the average of the
// three channels in each (monochrome), and a hue rotation by h turns (setHue; h wraps, so 1.25,
// 0.25 and -0.75 give the same matrix; at 1/3 red goes to green, green to blue, blue to red).
//
// The passes' strength "Step" is alpha (0 the source, 1 the full effect). A pass whose alpha is
// not above 0 (NaN included) returns without drawing and without touching any state.
// "ColTransMatrix" and "ColTransHsb" are looked up by name on every call and skipped when the
// main shader has none; brightness and saturation are factors (1 keeps them).
//
// Main thread, inside frame drawing, with the main shader loaded.
#include "math/Matrix.h"

namespace XN {
struct ColorMatrix : Matrix {
  ColorMatrix &setRGB();
  ColorMatrix &setBGR();
  ColorMatrix &setGBR();
  ColorMatrix &setBRG();
  ColorMatrix &setGRB();
  ColorMatrix &setRBG();
  ColorMatrix &setMonochrome();
  ColorMatrix &setHue(Flt hue);

  // "ColTransMatrix" = this matrix, "Step" = alpha, technique "ColTrans".
  void draw(Flt alpha) const;
};
static_assert(sizeof(ColorMatrix) == 48);

// "ColTransMatrix" = setHue(hue), "ColTransHsb" = (0, 0, brightness), "Step" = alpha, technique
// "ColTransHB".
void ColTransHB(Flt hue, Flt brightness, Flt alpha);
// "ColTransHsb" = (hue, saturation, brightness), "Step" = alpha, technique "ColTransHSB".
void ColTransHSB(Flt hue, Flt saturation, Flt brightness, Flt alpha);
}  // namespace XN
