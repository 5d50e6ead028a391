// The slice data of a generated panel image: where its fixed border ends on each band and row,
// as picture fractions and screen sizes (PanelImageGen.h).
#include <algorithm>
#include <cmath>

#include "gui/PanelImageGen.h"

namespace XN {
namespace {
// A line's x at row y, and its y at column x.
Flt LineX(const PanelLine &l, Flt y) { return l.point.x - l.normal.y * (y - l.point.y) / l.normal.x; }
Flt LineY(const PanelLine &l, Flt x) { return l.point.y - l.normal.x * (x - l.point.x) / l.normal.y; }

// How far past where a line crosses the picture's edge a border of m pixels reaches, for the
// edge met with +1 (first row or column) or -1 (last).
Flt Reach(Flt along, Flt across, Flt sign, Flt m) {
  Flt d = std::fabs(across + sign);
  return d > 0 ? std::fabs(along) / d * m : 0;
}

Bool Visible(const Color &c) { return c.a != 0; }
}  // namespace

void PanelImageGen::slices(PanelImage &out) {
  const PanelImageParams &p = params;
  const PanelImageParams::Section &inner = p.sections[0], &band = p.sections[1];
  const Flt half_s = 0.5f * s, ss = Flt(supersample), fw = Flt(w), fh = Flt(h);

  // 1. The fixed border.
  Flt a = 0;
  if (Visible(inner.outer_line_color)) a = p.line_width;
  if (Visible(inner.inner_line_color)) a = std::max(a, 2 * p.line_width);
  if (p.bevel_height != 0 && inner.start_height != inner.end_height) a = std::max(a, inner.rise);
  Flt b = std::max(band.width + a, p.corner_radius) * half_s;
  Flt e = p.bevel_height == 0 || !(p.bevel_size > 0) ? 0 : p.bevel_size;
  if (Visible(p.inner_shadow_color)) e = std::max(e, p.inner_shadow_size);
  e *= half_s;
  const Flt m = std::max(b, e);
  Flt columns[3][2];
  for (auto &c : columns) c[0] = m, c[1] = fw - m;
  Flt rows[2] = {std::max(b + shape.top_shift, e), fh - m};

  // 2. Decoration regions widen the border they lie in.
  const Image *const *img = images;  // top, bottom, centre, left, right, top-left, top-right, bottom-left, bottom-right
  const Int band_left[3][2] = {{5, 0}, {3, 2}, {7, 1}}, band_right[3][2] = {{6, 0}, {4, 2}, {8, 1}};
  for (Int i = 0; i < 3; i++) {
    if (img[band_left[i][0]] || img[band_left[i][1]]) columns[i][0] = std::max(columns[i][0], Flt(region_columns[i][0]));
    if (img[band_right[i][0]] || img[band_right[i][1]]) columns[i][1] = std::min(columns[i][1], Flt(region_columns[i][1]));
  }
  Bool middle = img[2] || img[3] || img[4];
  if (middle || img[0] || img[5] || img[6]) rows[0] = std::max(rows[0], Flt(region_rows[0]));
  if (middle || img[1] || img[7] || img[8]) rows[1] = std::min(rows[1], Flt(region_rows[1]));

  // 3. Whole final pixels: left edges up, right edges down.
  auto snap = [&]() {
    for (auto &c : columns) c[0] = std::ceil(c[0] / ss) * ss, c[1] = std::floor(c[1] / ss) * ss;
    rows[0] = std::ceil(rows[0] / ss) * ss, rows[1] = std::floor(rows[1] / ss) * ss;
  };
  snap();

  // 4. Cut and slant lines keep the stretched part clear of them.
  const Flt margin = (0.5f + (supersample > 1 ? 1 : 0)) * ss;
  const Flt last_x = fw - 1, last_y = fh - 1;
  const PanelLine *lines = shape.lines;
  Flt lx = std::min({columns[0][0], columns[1][0], columns[2][0]}), rx = std::max({columns[0][1], columns[1][1], columns[2][1]});
  for (Int i : {0, 2, 4})
    if (lines[i].active)
      lx = std::max({lx, LineX(lines[i], 0) + Reach(lines[i].normal.x, lines[i].normal.y, 1, m),
                     LineX(lines[i], last_y) + Reach(lines[i].normal.x, lines[i].normal.y, -1, m)});
  for (Int i : {1, 3, 5})
    if (lines[i].active)
      rx = std::min({rx, LineX(lines[i], 0) - Reach(lines[i].normal.x, lines[i].normal.y, 1, m),
                     LineX(lines[i], last_y) - Reach(lines[i].normal.x, lines[i].normal.y, -1, m)});
  stretch_x = rx > lx + margin;
  if (stretch_x)
    for (auto &c : columns) c[0] = std::max(c[0], lx), c[1] = std::min(c[1], rx);
  Flt ty = rows[0], by = rows[1];
  for (Int i : {0, 1})
    if (lines[i].active)
      ty = std::max({ty, LineY(lines[i], 0) + Reach(lines[i].normal.y, lines[i].normal.x, 1, m),
                     LineY(lines[i], last_x) + Reach(lines[i].normal.y, lines[i].normal.x, -1, m)});
  for (Int i : {2, 3})
    if (lines[i].active)
      by = std::min({by, LineY(lines[i], 0) - Reach(lines[i].normal.y, lines[i].normal.x, 1, m),
                     LineY(lines[i], last_x) - Reach(lines[i].normal.y, lines[i].normal.x, -1, m)});
  stretch_y = by > ty + margin;
  if (stretch_y) rows[0] = std::max(rows[0], ty), rows[1] = std::min(rows[1], by);

  // 5. Relative axes span the whole picture.
  if (p.relative_x)
    for (auto &c : columns) c[0] = 0, c[1] = fw;
  if (p.relative_y) rows[0] = 0, rows[1] = fh;
  snap();

  // 6. Inside the margin, as fractions.
  auto fraction = [&](Flt lo, Flt hi, Flt full) {
    if (lo != 0) lo += margin;
    if (hi != full) hi -= margin;
    Vec2 f(lo / full, hi / full);
    if (f.x > f.y) f.x = f.y = (f.x + f.y) * 0.5f;
    return f;
  };
  for (Int i = 0; i < 3; i++) out.column_u[i] = fraction(columns[i][0], columns[i][1], fw);
  out.row_v = fraction(rows[0], rows[1], fh);

  // 7. Uniform columns, the content.
  auto same = [](const Vec2 &a, const Vec2 &b) { return std::fabs(a.x - b.x) <= PanelTolerance && std::fabs(a.y - b.y) <= PanelTolerance; };
  out.uniform_columns = same(out.column_u[0], out.column_u[1]) && same(out.column_u[0], out.column_u[2]);
  out.content[0] = out.content[1] = 0, out.content[2] = out.content[3] = 1;

  // 8. Sizes in screen units.
  const Flt sc = std::max(p.screen_scale, 0.0f), ux = Flt(p.size[0]) * sc, uy = Flt(p.size[1]) * sc;
  const Flt hx = p.extension.x * sc * 0.5f, hy = p.extension.y * sc * 0.5f;
  Flt widest = 0;
  for (Int i = 0; i < 3; i++) {
    out.column_size[i] = Vec2(out.column_u[i].x * ux - hx, (1 - out.column_u[i].y) * ux - hx);
    widest = std::max(widest, std::max(out.column_size[i].x, 0.0f) + std::max(out.column_size[i].y, 0.0f));
  }
  out.row_size = Vec2(out.row_v.x * uy - hy, (1 - out.row_v.y) * uy - hy);
  out.min_size.x = stretch_x ? widest : ux;
  out.min_size.y = stretch_y ? std::max(out.row_size.x, 0.0f) + std::max(out.row_size.y, 0.0f) : uy;
}
}  // namespace XN
