#pragma once
// Full-screen distortions over what has been drawn so far, each through a copy of the colour
// target bound now (renderer/ScreenPass.h). The techniques "RadialBlur" and "Wave" are looked up
// by name on every call (MainShaderClass::get: a main shader without them stops the program; nothing is drawn
// before the main shader is loaded).
//
// RadialBlur blurs towards center (screen coordinates, Display::w and h the half sizes; y up):
// "Color[0]" = (u, v, scale + 1, alpha) with u = (center.x + w) / 2w and v = (h - center.y) / 2h
// the centre in texture coordinates (v down). Nothing when scale or alpha is not above 0.
//
// Wave squeezes the screen by scale along the direction (cos angle, sin angle) about the
// texture-space centre (0.5, 0.5): the 2-D matrix (WaveMatrix) goes to "Color[0]" = (x.x, x.y,
// pos.x) and "Color[1]" = (y.x, y.y, pos.y); it draws with blending off (ALPHA_NONE) and
// restores the blend mode. Nothing unless 0 < scale < 1.
//
// Arguments outside these ranges, NaN included, leave every state untouched. Main thread,
// inside frame drawing, with the main shader loaded.
#include "base/Types.h"

namespace XN {
struct Matrix;
struct Vec2;

void RadialBlur(Flt scale, Flt alpha, const Vec2 &center);
void Wave(Flt angle, Flt scale);
// The texture-space matrix of Wave: identity axes at (-0.5, -0.5), scaled by scale along the
// direction, then moved by (0.5, 0.5).
Matrix WaveMatrix(Flt angle, Flt scale);
}  // namespace XN
