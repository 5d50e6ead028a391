/*
 * Redraws the whole target from a copy of itself, with arguments and technique checked before the
 * shared colour parameters are written, so an early return changes nothing.
 */
#include "renderer/ScreenDistort.h"

#include <cmath>

#include "graphics/Display.h"
#include "graphics/ShaderParam.h"
#include "math/Matrix.h"
#include "math/Vec2.h"
#include "math/Vec4.h"
#include "renderer/ScreenPass.h"
#include "shader/MainShader.h"

namespace XN {
void RadialBlur(Flt scale, Flt alpha, const Vec2 &center) {
  if (!(scale > 0) || !(alpha > 0)) return;
  // The screen centre (0, 0) gives (0.5, 0.5), and the top right corner (w, h) gives (1, 0).
  Flt u = (center.x + D.w) / (2 * D.w), v = (D.h - center.y) / (2 * D.h);
  ShaderTech *tech = MainShader.get("RadialBlur");
  if (!tech) return;
  MainShader.color[0]->set(Vec4(u, v, scale + 1, alpha));
  DrawScreenPass(*tech);
}

Matrix WaveMatrix(Flt angle, Flt scale) {
  Matrix m;
  m.setPos(Vec2(-0.5f, -0.5f));
  // With angle 0 and scale 0.5, pos.x goes from -0.5 to -0.25 and ends at 0.25, so u = 0.5 stays
  // at 0.5 * 0.5 + 0.25.
  m.scaleAlong(Vec(std::cos(angle), std::sin(angle), 0), scale);
  m.pos.x += 0.5f;
  m.pos.y += 0.5f;
  return m;
}

void Wave(Flt angle, Flt scale) {
  if (!(scale > 0 && scale < 1)) return;
  ShaderTech *tech = MainShader.get("Wave");
  if (!tech) return;
  Matrix m = WaveMatrix(angle, scale);
  MainShader.color[0]->set(Vec(m.x.x, m.x.y, m.pos.x));
  MainShader.color[1]->set(Vec(m.y.x, m.y.y, m.pos.y));
  Byte previous = D.alpha(ALPHA_NONE);
  DrawScreenPass(*tech);
  D.alpha(previous);
}
}  // namespace XN
