#include "graphics/ScreenProjection.h"
#include "graphics/ViewDepth.h"
#include "graphics/VtxBatch.h"
#include "graphics/VtxInd.h"
#include "math/Color.h"
#include "math/Vec.h"
#include "math/Vec2.h"

namespace XN {
namespace {
// A square of half-size r around the screen point, as a strip of two triangles. The drawing
// ends also when the vertex buffer had no room.
void DrawSquare(const Color &color, const Vec2 &p, Flt r) {
  const Vec2 strip[4] = {Vec2(p.x - r, p.y + r), Vec2(p.x + r, p.y + r), Vec2(p.x - r, p.y - r), Vec2(p.x + r, p.y - r)};
  DrawPoints(color, VTX_STRIP, strip, 4);
}
}  // namespace

void Vec2::draw(const Color &color, Flt r) const { DrawSquare(color, *this, r); }
void VecD2::draw(const Color &color, Flt r) const { Vec2(*this).draw(color, r); }

void Vec::draw(const Color &color, Flt r) const {
  Vec2 screen;
  if (PosToScreen(*this, screen)) DrawSquare(color, screen, r);
}
void Vec::drawScaled(const Color &color, Flt r) const {
  Vec2 screen;
  if (PosToScreen(*this, screen)) DrawSquare(color, screen, r / ViewDepth(*this));
}
void VecD::draw(const Color &color, Flt r) const { Vec(*this).draw(color, r); }
void VecD::drawScaled(const Color &color, Flt r) const { Vec(*this).drawScaled(color, r); }
}  // namespace XN
