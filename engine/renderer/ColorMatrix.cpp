/*
 * Fills colour matrices from presets and draws full-screen colour passes with the main shader. The
 * presets go through Axes, which overwrites the whole matrix, so nothing of an earlier preset
 * survives. The passes share one order: leave when alpha is not above 0, set the parameters, set
 * the strength, draw.
 */
#include "renderer/ColorMatrix.h"

#include <algorithm>
#include <cmath>

#include "graphics/ShaderParam.h"
#include "renderer/ScreenPass.h"
#include "shader/MainShader.h"

namespace XN {
namespace {
ColorMatrix &Axes(ColorMatrix &m, const Vec &x, const Vec &y, const Vec &z) {
  m.x = x, m.y = y, m.z = z, m.pos = Vec(0, 0, 0);
  return m;
}
}  // namespace

ColorMatrix &ColorMatrix::setRGB() { return Axes(*this, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}); }
ColorMatrix &ColorMatrix::setBGR() { return Axes(*this, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}); }
// An axis says where its input channel goes, so the name reads as the output: (r, g, b) becomes
// (g, b, r).
ColorMatrix &ColorMatrix::setGBR() { return Axes(*this, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}); }
ColorMatrix &ColorMatrix::setBRG() { return Axes(*this, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}); }
ColorMatrix &ColorMatrix::setGRB() { return Axes(*this, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}); }
ColorMatrix &ColorMatrix::setRBG() { return Axes(*this, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}); }
ColorMatrix &ColorMatrix::setMonochrome() {
  const Vec third(1.0f / 3, 1.0f / 3, 1.0f / 3);
  return Axes(*this, third, third, third);
}

// Three overlapping ramps over x = 3 f: A weighs the channel itself, B and C its neighbours.
ColorMatrix &ColorMatrix::setHue(Flt hue) {
  // Subtracting the floor also wraps negative turns: -0.25 becomes 0.75, so x is 2.25. A tiny
  // negative hue may round up to x = 3, which gives the same identity weights as 0.
  Flt x = (hue - std::floor(hue)) * 3;
  Flt a = std::clamp(x, 0.0f, 1.0f), b = std::clamp(3 - x, 0.0f, 1.0f);
  // The weights add up to 1, so greys keep their value. At x = 0.5 they are 0.5, 0.5 and 0, and
  // pure red becomes half red, half green.
  Flt A = 2 - a - b, B = 1 - std::clamp(std::abs(x - 1), 0.0f, 1.0f), C = 1 - std::clamp(std::abs(x - 2), 0.0f, 1.0f);
  return Axes(*this, {A, B, C}, {C, A, B}, {B, C, A});
}

void ColorMatrix::draw(Flt alpha) const {
  if (!(alpha > 0)) return;
  if (ShaderParam *p = FindShaderParam("ColTransMatrix")) p->setStruct(this);
  MainShader.step->set(alpha);
  DrawScreenPass(*MainShader.colTrans);
}

void ColTransHB(Flt hue, Flt brightness, Flt alpha) {
  if (!(alpha > 0)) return;
  ColorMatrix m;
  m.setHue(hue);
  if (ShaderParam *p = FindShaderParam("ColTransMatrix")) p->setStruct(&m);
  if (ShaderParam *p = FindShaderParam("ColTransHsb")) p->set(Vec(0, 0, brightness));
  MainShader.step->set(alpha);
  DrawScreenPass(*MainShader.colTransHB);
}

void ColTransHSB(Flt hue, Flt saturation, Flt brightness, Flt alpha) {
  if (!(alpha > 0)) return;
  if (ShaderParam *p = FindShaderParam("ColTransHsb")) p->set(Vec(hue, saturation, brightness));
  MainShader.step->set(alpha);
  DrawScreenPass(*MainShader.colTransHSB);
}
}  // namespace XN
