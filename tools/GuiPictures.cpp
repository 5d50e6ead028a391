#include "GuiPictures.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "file/FileChange.h"
#include "image/Image.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"

using namespace XN;

namespace {
constexpr Int PictureSide = 32, ShadowSide = 64, Samples = 4;

// Written as a one-level texture, so it loads ready to draw.
Bool SaveAsTexture(Image &image, const Str &name) { return image.copyTry(image, -1, -1, -1, -1, IMAGE_MODE_TEXTURE, 1) && image.save(name); }

struct Point {
  Flt x, y;
};

// A picture in a unit square (y down): lines of half-width `radius` with round ends, and
// filled triangles; outlined pictures are black inside a white band of `outline`.
struct Picture {
  std::vector<Point> lines;  // pairs of ends
  std::vector<Point> triangles;  // triples of corners
  Flt radius = 0.05f, outline = 0;

  // The distance from p to the nearest shape (0 inside one).
  Flt distance(Point p) const {
    Flt nearest = 2;
    for (size_t i = 0; i + 1 < lines.size(); i += 2) nearest = std::min(nearest, SegmentDistance(p, lines[i], lines[i + 1]) - radius);
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) nearest = std::min(nearest, TriangleDistance(p, &triangles[i]));
    return std::max(nearest, 0.0f);
  }

  static Flt SegmentDistance(Point p, Point a, Point b) {
    const Flt dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    const Flt t = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0f, 1.0f) : 0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
  }
  static Flt TriangleDistance(Point p, const Point *c) {
    Flt side[3];
    for (Int i = 0; i < 3; i++) {
      const Point a = c[i], b = c[(i + 1) % 3];
      side[i] = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    }
    const Bool inside = (side[0] >= 0 && side[1] >= 0 && side[2] >= 0) || (side[0] <= 0 && side[1] <= 0 && side[2] <= 0);
    if (inside) return 0;
    return std::min({SegmentDistance(p, c[0], c[1]), SegmentDistance(p, c[1], c[2]), SegmentDistance(p, c[2], c[0])});
  }

  // The part of pixel (x, y) of a side x side picture within d of the shapes, 0 to 1.
  Flt coverage(Int x, Int y, Int side, Flt d) const {
    Int in = 0;
    for (Int sy = 0; sy < Samples; sy++)
      for (Int sx = 0; sx < Samples; sx++) {
        const Point p{(x + (sx + 0.5f) / Samples) / side, (y + (sy + 0.5f) / Samples) / side};
        in += distance(p) <= d;
      }
    return Flt(in) / (Samples * Samples);
  }

  Bool save(const Str &name) const {
    Image image;
    if (!image.createTry(PictureSide, PictureSide, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1)) return false;
    for (Int y = 0; y < PictureSide; y++)
      for (Int x = 0; x < PictureSide; x++) {
        const Flt fill = coverage(x, y, PictureSide, 0), band = outline > 0 ? coverage(x, y, PictureSide, outline) : fill;
        const Byte grey = outline > 0 && band > 0 ? Byte(std::lround(255 * (1 - fill / band))) : 255;
        image.setColor(x, y, Color(grey, grey, grey, Byte(std::lround(255 * band))));
      }
    return SaveAsTexture(image, name);
  }
};

// A double arrow through the centre, turned by angle (radians, clockwise on the screen from
// pointing across), reaching half of the square's side from the centre.
void AddDoubleArrow(Picture &p, Flt angle, Flt reach = 0.42f) {
  const Flt c = std::cos(angle), s = std::sin(angle);
  auto at = [&](Flt along, Flt across) { return Point{0.5f + along * c - across * s, 0.5f + along * s + across * c}; };
  p.lines.insert(p.lines.end(), {at(-reach + 0.1f, 0), at(reach - 0.1f, 0)});
  for (Flt end : {-1.0f, 1.0f}) p.triangles.insert(p.triangles.end(), {at(end * reach, 0), at(end * (reach - 0.2f), -0.17f), at(end * (reach - 0.2f), 0.17f)});
}

Picture Cursor(std::initializer_list<Flt> arrows) {
  Picture p;
  p.radius = 0.045f, p.outline = 0.06f;
  for (Flt angle : arrows) AddDoubleArrow(p, angle);
  return p;
}

Picture ResizeColumn() {
  Picture p = Cursor({});
  AddDoubleArrow(p, 0, 0.44f);
  p.lines.insert(p.lines.end(), {{0.5f, 0.12f}, {0.5f, 0.88f}});
  return p;
}

Picture Mark(std::initializer_list<Point> lines, std::initializer_list<Point> triangles) {
  Picture p;
  p.radius = 0.08f;
  p.lines = lines, p.triangles = triangles;
  return p;
}

// Black, its alpha falling from 0.6 at the centre to 0 at the edge along a smooth step.
Bool SaveShadow(const Str &name) {
  Image image;
  if (!image.createTry(ShadowSide, ShadowSide, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1)) return false;
  for (Int y = 0; y < ShadowSide; y++)
    for (Int x = 0; x < ShadowSide; x++) {
      const Flt dx = (x + 0.5f) / ShadowSide * 2 - 1, dy = (y + 0.5f) / ShadowSide * 2 - 1;
      const Flt t = std::clamp(1 - std::hypot(dx, dy), 0.0f, 1.0f), alpha = 0.6f * t * t * (3 - 2 * t);
      image.setColor(x, y, Color(0, 0, 0, Byte(std::lround(255 * alpha))));
    }
  return SaveAsTexture(image, name);
}
}  // namespace

const CChar *const GuiPictureNames[12] = {u"Gui/drag.gfx",      u"Gui/resize_x.gfx",      u"Gui/resize_y.gfx",    u"Gui/resize_ru.gfx",
                                          u"Gui/resize_rd.gfx", u"Gui/resize_column.gfx", u"Gui/close.gfx",       u"Gui/check.gfx",
                                          u"Gui/sub_menu.gfx",  u"Gui/drop_down.gfx",     u"Gui/adjust_value.gfx", u"Gui/shadow.gfx"};

Bool GuiPicturesStep(const Str &data) {
  constexpr Flt Quarter = 0.78539816f;
  const Picture pictures[] = {
      Cursor({0, 2 * Quarter}),
      Cursor({0}),
      Cursor({2 * Quarter}),
      Cursor({-Quarter}),
      Cursor({Quarter}),
      ResizeColumn(),
      Mark({{0.25f, 0.25f}, {0.75f, 0.75f}, {0.75f, 0.25f}, {0.25f, 0.75f}}, {}),
      Mark({{0.2f, 0.55f}, {0.42f, 0.76f}, {0.42f, 0.76f}, {0.8f, 0.27f}}, {}),
      Mark({}, {{0.35f, 0.2f}, {0.35f, 0.8f}, {0.75f, 0.5f}}),
      Mark({}, {{0.2f, 0.35f}, {0.8f, 0.35f}, {0.5f, 0.72f}}),
      Mark({}, {{0.08f, 0.5f}, {0.42f, 0.22f}, {0.42f, 0.78f}, {0.92f, 0.5f}, {0.58f, 0.22f}, {0.58f, 0.78f}}),
  };
  static_assert(std::size(pictures) + 1 == std::size(GuiPictureNames));
  CreateFolders(data + u"Gui");  // false when it is there already: the saves tell
  Bool ok = true;
  for (size_t i = 0; i < std::size(pictures); i++) ok &= pictures[i].save(data + GuiPictureNames[i]);
  return ok & SaveShadow(data + GuiPictureNames[std::size(pictures)]);
}
