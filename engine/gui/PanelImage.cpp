/*
 * Clears the slice data and turns a rectangle's size into border measurements. One shrink factor,
 * derived from min_size, scales both the padding and any non-relative extension, so they stay in
 * step on small rectangles.
 */
#include "gui/PanelImage.h"

#include <algorithm>

namespace XN {
namespace {
Vec2 SizeOf(const Rect &rect) { return Vec2(rect.max.x - rect.min.x, rect.max.y - rect.min.y); }
}  // namespace

// The constructor relies on this, as the fields have no initialisers; a new slice field must be
// cleared here too.
PanelImage &PanelImage::zeroSlices() {
  uniform_columns = extend = extend_x_relative = extend_y_relative = false;
  for (Int band = 0; band < 3; band++) column_size[band] = column_u[band] = Vec2(0, 0);
  row_size = row_v = min_size = extension = Vec2(0, 0);
  std::fill(content, content + 4, 0.0f);
  return *this;
}

PanelImage &PanelImage::del() {
  Image::del();
  return zeroSlices();
}

Bool PanelImage::scaleFactor(const Vec2 &size, Flt &scale) const {
  if (min_size.x > size.x) {
    scale = size.x / min_size.x;
    // With min_size (40, 20) and size (20, 5), the width gives 0.5, but 20 * 0.5 = 10 exceeds 5,
    // so the factor drops to 5 / 20 = 0.25.
    if (min_size.y * scale > size.y) scale = size.y / min_size.y;
    return true;
  }
  if (min_size.y > size.y) {
    scale = size.y / min_size.y;
    return true;
  }
  scale = 1;
  return false;
}

Bool PanelImage::scaleFactor(const Rect &rect, Flt &scale) const { return scaleFactor(SizeOf(rect), scale); }

Vec2 PanelImage::extensionOf(const Vec2 &size) const {
  if (!extend) return Vec2(0, 0);
  Flt scale;
  // The returned flag can be ignored: scale is set either way, to 1 when nothing shrinks.
  scaleFactor(size, scale);
  return Vec2(extension.x * (extend_x_relative ? size.x : scale), extension.y * (extend_y_relative ? size.y : scale));
}

Bool PanelImage::extendedRect(const Rect &rect, Rect &out) const {
  out = rect;
  if (!extend) return false;
  out.extend(extensionOf(SizeOf(rect)));
  return true;
}

void PanelImage::padding(Rect &p) const {
  p.min = Vec2(column_size[1].x, row_size.y);
  p.max = Vec2(column_size[1].y, row_size.x);
}

void PanelImage::padding(const Rect &rect, Rect &p) const {
  padding(p);
  Flt scale;
  if (scaleFactor(rect, scale)) p.min *= scale, p.max *= scale;
}

Vec2 PanelImage::paddingSize() const {
  // Each side is clamped before adding, so widths -4 and 10 give 10, not 6.
  return Vec2(std::max(column_size[1].x, 0.0f) + std::max(column_size[1].y, 0.0f), std::max(row_size.x, 0.0f) + std::max(row_size.y, 0.0f));
}
}  // namespace XN
