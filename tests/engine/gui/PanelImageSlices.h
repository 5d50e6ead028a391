#pragma once
// A panel image for the mesh and draw tests: slices of different widths per band (top (0.1,
// 0.2), middle (0.15, 0.25), bottom (0.05, 0.3)), texture u of their inner edges (0.1, 0.8),
// (0.2, 0.7), (0.3, 0.6), rows 0.1 high at the top and 0.125 at the bottom at v 0.25 and 0.5;
// no picture, unshrunk over (0, 0)-(1, 0.5).
#include "gui/PanelImage.h"

namespace XNTest {
inline XN::PanelImage BandedSlices(XN::Bool uniform) {
  XN::PanelImage p;
  p.uniform_columns = uniform;
  p.column_size[0] = XN::Vec2(0.1f, 0.2f), p.column_size[1] = XN::Vec2(0.15f, 0.25f), p.column_size[2] = XN::Vec2(0.05f, 0.3f);
  p.column_u[0] = XN::Vec2(0.1f, 0.8f), p.column_u[1] = XN::Vec2(0.2f, 0.7f), p.column_u[2] = XN::Vec2(0.3f, 0.6f);
  p.row_size = XN::Vec2(0.1f, 0.125f);
  p.row_v = XN::Vec2(0.25f, 0.5f);
  return p;
}
}  // namespace XNTest
