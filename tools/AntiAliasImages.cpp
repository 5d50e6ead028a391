#include "AntiAliasImages.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "file/FileChange.h"
#include "image/Image.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "renderer/AntiAliasTables.h"

using namespace XN;

namespace {
constexpr Int Kinds = 4, MlaaTile = 33, SmaaTile = 9, SmaaDiagonalTile = 16, SmaaCodes = 33;
// Exact enough for bytes: the course integrated at 256 points per pixel.
constexpr Int MlaaSteps = 256;
// The search fetch's weights of the four edge bits, in 1/32.
constexpr Int SmaaBitWeights[4] = {21, 7, 3, 1};

Flt EndHeight(Int kind) { return kind == 1 ? 0.5f : kind == 2 ? -0.5f : 0.0f; }
Byte AreaByte(Flt a) { return Byte(std::lround(std::min(a, 0.5f) * 255)); }
Color AreaColor(Vec2 a) {
  const Byte l = AreaByte(a.x);
  return Color(l, l, l, AreaByte(a.y));
}

// Writes table's image, texel (x, y) from texel (zero where it gives nothing), into data.
Bool WriteTable(const Str &data, const AntiAliasTable &table, const std::function<Color(Int, Int)> &texel) {
  Image image, texture;
  if (!image.createTry(table.w, table.h, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1)) return false;
  for (Int y = 0; y < table.h; y++)
    for (Int x = 0; x < table.w; x++) image.setColor(x, y, texel(x, y));
  return image.copyTry(texture, -1, -1, -1, table.type, IMAGE_MODE_TEXTURE, 1) && texture.save(data + table.name);
}

// Integrates area(u, h) over the pixel at distance d1 from the first end (u its fraction, 0..1,
// h the course's height there) of a line of d1 + 1 + d2 with end kinds e1, e2.
Vec2 AlongCourse(Int e1, Int e2, Int d1, Int d2, const std::function<Vec2(Flt, Flt)> &area) {
  const Flt h1 = EndHeight(e1), h2 = EndHeight(e2), length = Flt(d1 + d2 + 1);
  const Bool bent = h1 == h2;  // both ends on one side (or none): down to 0 at the middle
  Vec2 sum(0, 0);
  for (Int i = 0; i < MlaaSteps; i++) {
    Flt u = (Flt(i) + 0.5f) / MlaaSteps, t = (Flt(d1) + u) / length;
    sum += area(u, bent ? h1 * std::abs(1 - 2 * t) : h1 + (h2 - h1) * t) / MlaaSteps;
  }
  return sum;
}

Color MlaaTexel(Int x, Int y) { return AreaColor(MlaaArea(x / MlaaTile, y / MlaaTile, x % MlaaTile, y % MlaaTile)); }

Color SmaaAreaTexel(Int x, Int y) {
  if (x >= Kinds * SmaaTile) {
    x -= Kinds * SmaaTile;
    return AreaColor(SmaaDiagonalArea(x / SmaaDiagonalTile, y / SmaaDiagonalTile, x % SmaaDiagonalTile, y % SmaaDiagonalTile));
  }
  if (y >= Kinds * SmaaTile) return Color(0, 0, 0, 0);
  const Int i = x % SmaaTile, j = y % SmaaTile;
  return AreaColor(MlaaArea(x / SmaaTile, y / SmaaTile, i * i, j * j));
}

// The bits whose weights sum to code, or -1 when no set of them does.
Int SmaaBits(Int code) {
  for (Int bits = 0; bits < 16; bits++) {
    Int sum = 0;
    for (Int b = 0; b < 4; b++) sum += (bits >> b & 1) * SmaaBitWeights[b];
    if (sum == code) return bits;
  }
  return -1;
}

Color SmaaSearchTexel(Int x, Int y) {
  const Int line = SmaaBits(x % SmaaCodes), crossing = SmaaBits(y);
  const Byte v = line < 0 || crossing < 0 ? 0 : Byte(SmaaSearchStep(x / SmaaCodes, line, crossing) * 85);
  return Color(v, v, v, 255);
}
}  // namespace

Vec2 MlaaArea(Int e1, Int e2, Int d1, Int d2) {
  return AlongCourse(e1, e2, d1, d2, [](Flt, Flt h) { return h > 0 ? Vec2(h, 0) : Vec2(0, -h); });
}

Vec2 SmaaDiagonalArea(Int e1, Int e2, Int d1, Int d2) {
  // The step's corner course runs from the middle of the pixel's top edge (u = 1/2) to the
  // middle of the side it steps down at (u = 1), lowered by h.
  return AlongCourse(e1, e2, d1, d2, [](Flt u, Flt h) {
    return Vec2(std::clamp(0.5f - u - h, 0.0f, 1.0f), std::clamp(u - 0.5f + h, 0.0f, 1.0f));
  });
}

Int SmaaSearchStep(Int dir, Int line, Int crossing) {
  const Bool near_line = line & 1, far_line = line & 2, near_cross = crossing & 5, far_cross = crossing & 10;
  if (dir == 0) {
    // Toward lower coordinates: a crossing at a pixel's leading side is the line's last pixel.
    if (!near_line) return 0;
    if (near_cross || !far_line) return 1;
    return far_cross ? 2 : 3;
  }
  // Toward higher coordinates: a crossing at a pixel's leading side ends the line before it.
  if (near_cross || !near_line) return 0;
  return far_cross || !far_line ? 1 : 3;
}

Bool AntiAliasImagesStep(const Str &data) {
  CreateFolders(data + u"Gfx/Fx");  // false when it is there already: the saves tell
  return WriteTable(data, MlaaAreaTable, MlaaTexel) && WriteTable(data, SmaaAreaTable, SmaaAreaTexel) &&
         WriteTable(data, SmaaSearchTable, SmaaSearchTexel);
}
