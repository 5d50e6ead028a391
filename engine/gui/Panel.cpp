/*
 * Works out a panel's geometry: where its side images go, how far it reaches beyond its rectangle
 * and how much room it takes from the content. body yields the rectangle that sideRects hangs the
 * stretched images on, and extendedRect merges those placements with the shadow and border.
 * Mirroring travels inside the rectangles as a max below its min, so code that measures them has
 * to sort them first.
 */
#include "gui/Panel.h"

#include <algorithm>

#include "gui/PanelImage.h"

namespace XN {
namespace {
// Width over height, with 0 for an image of no height instead of a division by zero. A 200 by 100
// picture gives 2, so at size 0.1 it is placed 0.2 wide.
Flt PictureAspect(const Image &image) { return image.size().y ? Flt(image.size().x) / Flt(image.size().y) : 0.0f; }

// A picture height tall and width wide centred on centre; mirrored on x (y) by exchanging the
// rectangle's x (y) values.
Rect PlacedRect(const Vec2 &centre, Flt width, Flt height, Bool mirror_x, Bool upside_down) {
  Rect r(Vec2(centre.x - width / 2, centre.y - height / 2), Vec2(centre.x + width / 2, centre.y + height / 2));
  if (mirror_x) r.flipX();
  if (upside_down) r.flipY();
  return r;
}
}  // namespace

Panel &Panel::reset() {
  stretch_center = stretch_sides = shadow_shifted = false;
  shadow_opacity = 170;
  center_color = border_color = side_color = Color(255, 255, 255, 255);
  blur_color = Color(0, 0, 0, 0);
  shadow_size = 0.035f;
  shadow_offset = border_size = 0;
  center_scale = 1;
  top_size = bottom_size = left_right_size = top_corner_size = bottom_corner_size = 0.1f;
  top_offset = bottom_offset = 0;
  left_right_offset = top_corner_offset = bottom_corner_offset = Vec2(0, 0);
  for (ImagePtr *image : {&center_image, &border_image, &top_image, &bottom_image, &left_right_image, &top_corner_image, &bottom_corner_image})
    image->clear();
  panel_image.clear();
  return *this;
}

Rect Panel::body(const Rect &rect) const {
  Rect body = rect;
  // The signs differ by edge: positive left_right_offset.x and top_offset push outwards, while a
  // positive bottom_offset raises the bottom edge and so insets it. For y from 0 to 1, top_offset
  // -0.1 and bottom_offset 0.1 leave 0.1 to 0.9.
  if (stretch_sides) {
    body.min.x -= left_right_offset.x, body.max.x += left_right_offset.x;
    body.min.y += bottom_offset, body.max.y += top_offset;
  }
  return body;
}

Int Panel::sideRects(const Rect &rect, SideRect (&out)[SideRectsMax]) const {
  Int count = 0;
  // Absent images are skipped here, so an index in out does not identify a particular side. Either
  // layout makes at most eight calls, which is what SideRectsMax allows for.
  auto add = [&](const Image *image, const Rect &r, Int outward_x, Int outward_y) {
    if (image) out[count++] = SideRect{image, r, SByte(outward_x), SByte(outward_y)};
  };
  const Bool bottom_flipped = bottom_image && bottom_image.get() == top_image.get();
  const Bool corner_flipped = bottom_corner_image && bottom_corner_image.get() == top_corner_image.get();
  // Corner widths follow from the picture's aspect; the test keeps an unset pointer from being
  // dereferenced.
  const Flt top_w = top_corner_image ? PictureAspect(*top_corner_image) * top_corner_size : 0;
  const Flt bottom_w = bottom_corner_image ? PictureAspect(*bottom_corner_image) * bottom_corner_size : 0;
  if (stretch_sides) {
    const Rect b = body(rect);
    // The top and bottom strips run between the corner anchors, which are taken from rect rather
    // than body, so a corner's x offset also changes the strip's length. With rect x from 0 to 1
    // and top_corner_offset.x -0.1, the top strip spans 0.1 to 0.9.
    const Flt tl = rect.min.x - top_corner_offset.x, tr = rect.max.x + top_corner_offset.x;
    const Flt bl = rect.min.x - bottom_corner_offset.x, br = rect.max.x + bottom_corner_offset.x;
    Rect bottom(Vec2(bl, b.min.y - bottom_size), Vec2(br, b.min.y));
    if (bottom_flipped) bottom.flipY();
    // The left corner's max.x lies bottom_w to the left of its min.x: this mirrors the picture and
    // keeps its inner edge on the anchor.
    Rect bottom_left(Vec2(bl, b.min.y - bottom_corner_size), Vec2(bl - bottom_w, b.min.y));
    Rect bottom_right(Vec2(br, b.min.y - bottom_corner_size), Vec2(br + bottom_w, b.min.y));
    if (corner_flipped) bottom_left.flipY(), bottom_right.flipY();
    add(top_image, Rect(Vec2(tl, b.max.y), Vec2(tr, b.max.y + top_size)), 0, 1);
    add(bottom_image, bottom, 0, -1);
    add(left_right_image, Rect(Vec2(b.min.x, b.min.y), Vec2(b.min.x - left_right_size, b.max.y)), -1, 0);
    add(left_right_image, Rect(Vec2(b.max.x, b.min.y), Vec2(b.max.x + left_right_size, b.max.y)), 1, 0);
    add(top_corner_image, Rect(Vec2(tl, b.max.y), Vec2(tl - top_w, b.max.y + top_corner_size)), -1, 1);
    add(top_corner_image, Rect(Vec2(tr, b.max.y), Vec2(tr + top_w, b.max.y + top_corner_size)), 1, 1);
    add(bottom_corner_image, bottom_left, -1, -1);
    add(bottom_corner_image, bottom_right, 1, -1);
    return count;
  }
  const Flt x0 = rect.min.x, x1 = rect.max.x, y0 = rect.min.y, y1 = rect.max.y, cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  if (top_image) add(top_image, PlacedRect(Vec2(cx, y1 + top_offset), PictureAspect(*top_image) * top_size, top_size, false, false), 0, 1);
  if (bottom_image)
    add(bottom_image, PlacedRect(Vec2(cx, y0 + bottom_offset), PictureAspect(*bottom_image) * bottom_size, bottom_size, false, bottom_flipped), 0, -1);
  if (left_right_image) {
    const Flt w = PictureAspect(*left_right_image) * left_right_size, y = cy + left_right_offset.y;
    add(left_right_image, PlacedRect(Vec2(x0 - left_right_offset.x, y), w, left_right_size, true, false), -1, 0);
    add(left_right_image, PlacedRect(Vec2(x1 + left_right_offset.x, y), w, left_right_size, false, false), 1, 0);
  }
  // The corners' y offsets count only in this placed layout; stretched corners sit on body's
  // edges. A positive y raises top and bottom corners alike, so a vertically symmetric look needs
  // opposite signs.
  const Flt top_y = y1 + top_corner_offset.y, bottom_y = y0 + bottom_corner_offset.y;
  add(top_corner_image, PlacedRect(Vec2(x0 - top_corner_offset.x, top_y), top_w, top_corner_size, true, false), -1, 1);
  add(top_corner_image, PlacedRect(Vec2(x1 + top_corner_offset.x, top_y), top_w, top_corner_size, false, false), 1, 1);
  add(bottom_corner_image, PlacedRect(Vec2(x0 - bottom_corner_offset.x, bottom_y), bottom_w, bottom_corner_size, true, corner_flipped), -1, -1);
  add(bottom_corner_image, PlacedRect(Vec2(x1 + bottom_corner_offset.x, bottom_y), bottom_w, bottom_corner_size, false, corner_flipped), 1, -1);
  return count;
}

Rect Panel::extendedRect(const Rect &rect) const {
  Rect out = rect;
  if (panel_image) panel_image->extendedRect(rect, out);
  if (shadow_opacity) {
    const Vec2 shift(shadow_offset, -shadow_offset);
    out.include(Rect(rect.min + shift, rect.max + shift).extend(shadow_size));
  }
  if (border_color.a && -border_size > 0) out.extend(-border_size);
  SideRect sides[SideRectsMax];
  for (Int i = 0, count = sideRects(rect, sides); i < count; i++) {
    Rect r;
    // Mirrored sides arrive with exchanged edges; sorting makes min.x the true left edge before
    // the extents are merged.
    r.setSorted(sides[i].rect);
    if (!stretch_sides) {
      out.include(r);
      continue;
    }
    // A stretched piece counts only in the directions it faces: the top strip can raise the top
    // edge but not widen the result, while a corner can do both.
    if (sides[i].outward_x) out.includeX(sides[i].outward_x < 0 ? r.min.x : r.max.x);
    if (sides[i].outward_y) out.includeY(sides[i].outward_y < 0 ? r.min.y : r.max.y);
  }
  return out;
}

void Panel::innerPadding(Rect &padding) const {
  padding = Rect(Vec2(0, 0), Vec2(0, 0));
  if (panel_image) panel_image->padding(padding);
  innerPaddingOfSides(padding);
}

void Panel::innerPadding(const Rect &rect, Rect &padding) const {
  padding = Rect(Vec2(0, 0), Vec2(0, 0));
  if (panel_image) panel_image->padding(rect, padding);
  innerPaddingOfSides(padding);
}

void Panel::innerPaddingOfSides(Rect &padding) const {
  if (!stretch_sides) return;
  // An inset top has a negative top_offset, hence the negation. The larger value wins, so the
  // insets do not add up: with 0.05 from the panel image, top_offset -0.1 gives 0.1, and
  // top_offset 0.1 leaves 0.05.
  if (top_image) padding.max.y = std::max(padding.max.y, -top_offset);
  if (bottom_image) padding.min.y = std::max(padding.min.y, bottom_offset);
  if (left_right_image) {
    padding.min.x = std::max(padding.min.x, -left_right_offset.x);
    padding.max.x = std::max(padding.max.x, -left_right_offset.x);
  }
}

Vec2 Panel::paddingSize() const {
  Rect padding;
  // This form knows no rectangle, so the sum ignores the reduced padding of a panel image drawn
  // below its minimum size.
  innerPadding(padding);
  return Vec2(padding.min.x + padding.max.x, padding.min.y + padding.max.y);
}

// The exact comparison survives scale, since 0 times any finite factor is still 0.
Bool Panel::pixelBorder() const { return border_color.a && !border_image && border_size == 0; }

Panel &Panel::scale(Flt s) {
  // Works in place, so calls compound: scale(2) twice gives four times the sizes.
  for (Flt *size : {&border_size, &top_size, &bottom_size, &left_right_size, &top_corner_size, &bottom_corner_size, &top_offset, &bottom_offset})
    *size *= s;
  left_right_offset *= s, top_corner_offset *= s, bottom_corner_offset *= s;
  return *this;
}
}  // namespace XN
