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
constexpr Int Kinds = 4, MlaaTile = 33, SmaaTile = 9, SmaaCodes = 33;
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

Color MlaaTexel(Int x, Int y) { return AreaColor(MlaaArea(x / MlaaTile, y / MlaaTile, x % MlaaTile, y % MlaaTile)); }

Color SmaaAreaTexel(Int x, Int y) {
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
  const Flt h1 = EndHeight(e1), h2 = EndHeight(e2), length = Flt(d1 + d2 + 1);
  const Bool bent = h1 == h2;  // both ends on one side (or none): down to 0 at the middle
  Vec2 area(0, 0);
  for (Int i = 0; i < MlaaSteps; i++) {
    Flt x = Flt(d1) + (Flt(i) + 0.5f) / MlaaSteps, t = x / length;
    Flt h = bent ? h1 * std::abs(1 - 2 * t) : h1 + (h2 - h1) * t;
    (h > 0 ? area.x : area.y) += std::abs(h) / MlaaSteps;
  }
  return area;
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
