// The shape of a generated panel image: its sides, rounded corners, cut and slant lines, and the
// distances of each working pixel to them (PanelImageGen.h).
#include <algorithm>
#include <cmath>

#include "gui/PanelImageGen.h"

namespace XN {
namespace {
constexpr Flt Far = 1e9f;  // the distance of an open side

// A line through a point with an inward normal. The normal may come in at any non-zero length;
// scaling it to 1 is what makes LineDistance return pixels.
PanelLine Line(Flt px, Flt py, Flt nx, Flt ny, Bool active) {
  Vec2 n(nx, ny);
  n.normalize();
  return PanelLine{Vec2(px, py), n, active};
}

// Signed: positive on the side the normal points to, negative in the part cut away.
Flt LineDistance(const PanelLine &line, Flt x, Flt y) { return (x - line.point.x) * line.normal.x + (y - line.point.y) * line.normal.y; }
}  // namespace

void PanelShape::setUp(const PanelImageParams &p, Int width, Int height, Flt scale) {
  w = width, h = height, s = scale;
  closed[0] = !p.open_left, closed[1] = !p.open_right, closed[2] = !p.open_top, closed[3] = !p.open_bottom;
  // Parameter sizes count half units, so a corner_radius of 10 at scale 4 gives 20 pixels. Half a
  // pixel or less counts as a square corner.
  radius = s * 0.5f * p.corner_radius;
  Bool rounded = radius > 0.5f;
  corner[0] = rounded && closed[2] && closed[0];
  corner[1] = rounded && closed[2] && closed[1];
  corner[2] = rounded && closed[3] && closed[0];
  corner[3] = rounded && closed[3] && closed[1];
  const PanelImageParams::Section &band = p.sections[1];
  // Normally offset / 2 * s. An offset below -width is held there: width 4 and offset -6 give -2 *
  // s, not -3 * s.
  top_shift = (std::max(band.width + band.offset, 0.0f) - band.width) * 0.5f * s;

  Flt c = s * 0.5f * p.cut_size, slope = std::max(p.cut_slope, 0.0f);
  Bool cuts = c > 0.5f;
  Flt right = Flt(w - 1), bottom = Flt(h - 1);
  // Passes through (0, c) and meets the top row at x = c * slope, so slope 1 cuts at 45 degrees. A
  // cut needs both of its sides closed.
  lines[0] = Line(0, c, 1, slope, cuts && p.cut_enabled[0] && closed[2] && closed[0]);
  lines[1] = Line(right, c, -1, slope, cuts && p.cut_enabled[1] && closed[2] && closed[1]);
  lines[2] = Line(0, bottom - c, 1, -slope, cuts && p.cut_enabled[2] && closed[3] && closed[0]);
  lines[3] = Line(right, bottom - c, -1, -slope, cuts && p.cut_enabled[3] && closed[3] && closed[1]);
  Flt units_y = Flt(p.size[1]);
  // The sign picks the end that stays in place: a positive slant pivots at the bottom and moves
  // the top inwards, a negative one pivots at the top.
  lines[4] = Line(0, p.slant_left >= 0 ? bottom : 0, 1, p.slant_left / units_y, closed[0] && std::fabs(p.slant_left) > PanelTolerance);
  lines[5] = Line(right, p.slant_right >= 0 ? bottom : 0, -1, p.slant_right / units_y, closed[1] && std::fabs(p.slant_right) > PanelTolerance);
}

PanelShape::Distances PanelShape::at(Int x, Int y) const {
  // Undoes the s / 2 scaling of setUp, so the results are in the same half units as the
  // parameters.
  const Flt k = 2 / s, fx = Flt(x), fy = Flt(y);
  const Flt left = closed[0] ? fx : Far, right = closed[1] ? Flt(w - 1 - x) : Far;
  const Flt top = closed[2] ? fy : Far, bottom = closed[3] ? Flt(h - 1 - y) : Far;
  const Flt band_top = closed[2] ? fy - top_shift : Far;
  Flt outer = std::min(std::min(left, right), std::min(top, bottom));
  Flt band = std::min(std::min(left, right), std::min(band_top, bottom));
  for (const PanelLine &line : lines)
    if (line.active) {
      Flt d = LineDistance(line, fx, fy);
      outer = std::min(outer, d), band = std::min(band, d);
    }
  // Rounded corners: inside a corner's square the distance to its circle.
  const Flt r = radius, far_x = Flt(w - 1) - r, far_y = Flt(h - 1) - r;
  // Positive inside the circle, 0 on the arc, negative outside it.
  auto circle = [&](Flt cx, Flt cy) { return r - std::sqrt((fx - cx) * (fx - cx) + (fy - cy) * (fy - cy)); };
  for (Int i = 0; i < 4; i++) {
    if (!corner[i]) continue;
    Bool is_left = !(i & 1), is_top = i < 2;
    Flt cx = is_left ? r : far_x;
    if (is_left ? fx >= r : fx <= far_x) continue;
    if (is_top) {
      if (fy < r) outer = std::min(outer, circle(cx, r));
      // The band's circle moves down with its top edge, so its corner square is tested and centred
      // separately from the outer one.
      if (fy < r + top_shift) band = std::min(band, circle(cx, r + top_shift));
    } else if (fy > far_y) {
      Flt d = circle(cx, far_y);
      outer = std::min(outer, d), band = std::min(band, d);
    }
  }
  outer *= k, band *= k;
  return Distances{outer, band, std::clamp(std::min(0.5f, outer), 0.0f, 1.0f), std::clamp(std::min(0.5f, band), 0.0f, 1.0f)};
}

Vec2 PanelSectionArea::uv(Int x, Int y) const {
  // An area without width or height yields 0 instead of dividing by zero.
  Flt u = right > left ? (Flt(x) - left) / (right - left) : 0, v = bottom > top ? (Flt(y) - top) / (bottom - top) : 0;
  return Vec2(u, v);
}
}  // namespace XN
