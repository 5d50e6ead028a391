#include "AntiAliasImages.h"

#include <algorithm>
#include <cmath>

#include "file/FileChange.h"
#include "image/Image.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "renderer/AntiAliasTables.h"

using namespace XN;

namespace {
constexpr Int MlaaTile = 33, MlaaKinds = 4;
// Exact enough for bytes: the course integrated at 256 points per pixel.
constexpr Int MlaaSteps = 256;

Flt EndHeight(Int kind) { return kind == 1 ? 0.5f : kind == 2 ? -0.5f : 0.0f; }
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

Bool AntiAliasImagesStep(const Str &data) {
  const AntiAliasTable &table = MlaaAreaTable;
  Image area, texture;
  if (!area.createTry(table.w, table.h, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1)) return false;
  auto byte = [](Flt a) { return Byte(std::lround(std::min(a, 0.5f) * 255)); };
  for (Int e1 = 0; e1 < MlaaKinds; e1++)
    for (Int e2 = 0; e2 < MlaaKinds; e2++)
      for (Int d1 = 0; d1 < MlaaTile; d1++)
        for (Int d2 = 0; d2 < MlaaTile; d2++) {
          Vec2 a = MlaaArea(e1, e2, d1, d2);
          Byte l = byte(a.x);
          area.setColor(e1 * MlaaTile + d1, e2 * MlaaTile + d2, Color(l, l, l, byte(a.y)));
        }
  CreateFolders(data + u"Gfx/Fx");  // false when it is there already: the save tells
  return area.copyTry(texture, -1, -1, -1, table.type, IMAGE_MODE_TEXTURE, 1) && texture.save(data + table.name);
}
