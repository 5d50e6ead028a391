#include "FurImages.h"

#include "file/FileChange.h"
#include "image/Image.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "mesh/Fur.h"

using namespace XN;

namespace {
constexpr Int FurSide = 64;
constexpr UInt FurSeed = 0x46757221u;

// A 32-bit mix of the texel, the draw and the seed (an avalanche of multiplications and shifts).
UInt FurHash(Int x, Int y, UInt draw) {
  UInt h = UInt(x) * 0x8DA6B343u ^ UInt(y) * 0xD8163841u ^ (draw + FurSeed) * 0xCB1AB31Fu;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  return h ^ (h >> 16);
}
Flt FurUnit(UInt h) { return Flt(h >> 8) / Flt(1 << 24); }

// The strand's length at a texel; 0 where there is none.
Flt StrandLength(Int x, Int y) { return FurUnit(FurHash(x, y, 0)) < 0.6f ? FurUnit(FurHash(x, y, 1)) : 0; }

Bool FurLayer(Int index, const Str &data) {
  Image picture, texture;
  if (!picture.createTry(FurSide, FurSide, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1)) return false;
  const Flt height = Flt(index) / (FurLayers - 1);
  for (Int y = 0; y < FurSide; y++)
    for (Int x = 0; x < FurSide; x++) picture.setColor(x, y, Color(255, 255, 255, StrandLength(x, y) > height ? 255 : 0));
  return picture.copyTry(texture, -1, -1, -1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 0) && texture.save(data + FurImageName(index));
}
}  // namespace

Bool FurImagesStep(const Str &data) {
  CreateFolders(data + u"Gfx/Fx/fur");  // false when it is there already: the saves tell
  Bool ok = true;
  for (Int i = 0; i < FurLayers; i++) ok &= FurLayer(i, data);
  return ok;
}
