// A line segment against an image read as a height field over the unit square.
#include <algorithm>
#include <cmath>

#include "geometry/Rect.h"
#include "geometry/RectSweep.h"
#include "image/Image.h"
#include "math/Matrix.h"
#include "math/Rounding.h"

namespace XN {
namespace {
// Steps of a walk are counted in Int; a longer one is cut to this many.
constexpr Flt RaycastMaxSteps = 1 << 30;

// The component of v on axis a (0 x, 1 y, 2 z).
Flt Along(const Vec &v, Int a) { return a == 0 ? v.x : a == 1 ? v.y : v.z; }
}  // namespace

Bool Image::raycast(const Vec &start, const Vec &move, const Matrix *image_matrix, Flt *hit_frac, Vec *hit_pos, Flt precision) const {
  Vec s = start, m = move;
  if (image_matrix) {
    s.div(*image_matrix, false);
    m.div(Matrix3(image_matrix->x, image_matrix->y, image_matrix->z), false);
  }
  const Rect unit(Vec2(0, 0), Vec2(1, 1));
  Flt enter, leave;
  if (!SweepPointRect(Vec2(s.x, s.y), Vec2(m.x, m.y), unit, &enter, nullptr)) return false;
  if (!SweepPointRect(Vec2(s.x + m.x, s.y + m.y), Vec2(-m.x, -m.y), unit, &leave, nullptr)) return false;
  if (!lockRead()) return false;

  // From here on x and y are in pixels.
  Flt sx = Flt(size_.x - 1), sy = Flt(size_.y - 1);
  s = Vec(s.x * sx, s.y * sy, s.z);
  m = Vec(m.x * sx, m.y * sy, m.z);
  Vec p = s + m * enter, over = m * (1 - enter - leave);
  Flt k = over.length() * precision;
  Int steps = k >= 1 ? RoundInt(std::min(k, RaycastMaxSteps)) : 1;
  Vec step = over / Flt(steps);
  Flt hp = pixelFLinear(p.x, p.y, true), hn = 0;
  Bool hit = false;
  for (Int i = 0; i < steps && !hit; i++) {
    Vec n = p + step;
    hn = pixelFLinear(n.x, n.y, true);
    hit = (p.z >= hp && hn >= n.z) || (hp >= p.z && n.z >= hn);
    if (!hit) p = n, hp = hn;
  }
  if (hit && (hit_frac || hit_pos)) {
    Flt denominator = step.z + hp - hn;
    Vec h = denominator != 0 ? p + step * ((hp - p.z) / denominator) : p;
    Flt ax = std::fabs(m.x), ay = std::fabs(m.y), az = std::fabs(m.z);
    Int axis = ax >= ay && ax >= az ? 0 : ay >= az ? 1 : 2;
    Flt along = Along(m, axis);
    Flt fraction = along != 0 ? (Along(h, axis) - Along(s, axis)) / along : 0;
    if (hit_frac) *hit_frac = fraction;
    if (hit_pos) *hit_pos = start + move * fraction;
  }
  unlockRead();
  return hit;
}
}  // namespace XN
