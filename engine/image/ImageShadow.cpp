// Soft shadow masks made from an image's alpha, masks laid over or under an image, and the drop
// shadow that combines the two.
#include <algorithm>

#include "image/ImageEdit.h"
#include "math/ColorBlend.h"
#include "math/ColorConstants.h"
#include "math/Rounding.h"
#include "math/Saturate.h"
#include "math/Vec2.h"

namespace XN {
namespace {
// The margin a shadow mask adds on every side.
Int ShadowMargin(Int range, Byte border) { return std::max(range, 0) + border; }

// Scales every value of a locked A8 mask so that its largest one reaches opacity; spread widens
// the core that is fully dark.
void ScaleShadow(Image &mask, Flt opacity, Flt spread) {
  const VecI &size = mask.lockedSize();
  UInt largest = 0;
  for (Int y = 0; y < size.y; y++)
    for (Int x = 0; x < size.x; x++) largest = std::max(largest, mask.pixel(x, y));
  if (!largest) return;
  Flt inv = (1 - spread) != 0 ? 1 / (1 - spread) : 0;
  for (Int y = 0; y < size.y; y++)
    for (Int x = 0; x < size.x; x++) {
      Flt f = Flt(mask.pixel(x, y)) / Flt(largest) * opacity;
      if (inv != 0)
        f *= inv;
      else if (f != 0)
        f = 1;
      f = std::min(f, opacity);
      mask.setPixel(x, y, UInt(RoundInt(f * 255)));
    }
}

// The type applyMask makes: the asked one, or one with alpha chosen from the image's hwType.
Int MaskedType(Int type, Int hw_type) {
  if (type < 0) return hw_type;
  if (type > 0) return type;
  if (ImageTypeRow(hw_type).a) return hw_type;
  switch (hw_type) {
    case IMAGE_L8:
    case IMAGE_I8:
    case IMAGE_I16:
    case IMAGE_I24:
    case IMAGE_I32: return IMAGE_L8A8;
    default: return IMAGE_R8G8B8A8;
  }
}
}  // namespace

Image &Image::createShadow(const Image &src, Int range, Flt opacity, Flt spread, Byte border) {
  opacity = Saturate(opacity);
  spread = Saturate(spread);
  Int m = ShadowMargin(range, border);
  Image decoded;
  const Image *readable = ReadableForEdit(src, decoded);
  if (!readable) return *this;
  Int w = readable->size().x + 2 * m, h = readable->size().y + 2 * m;
  // A source without pixels and no margin gives no mask at all (rather than asking for 0 x 0).
  if (w <= 0 || h <= 0) return *this;
  Image mask(w, h, 1, IMAGE_A8, IMAGE_MODE_MEMORY, 1);
  if (!readable->lockRead()) return *this;
  for (Int y = 0; y < h; y++)
    for (Int x = 0; x < w; x++) mask.setPixel(x, y, readable->color(x - m, y - m).a);
  readable->unlockRead();
  mask.blur(Byte(std::max(range, 0)), true);
  ScaleShadow(mask, opacity, spread);
  Swap(*this, mask);
  return *this;
}

Image &Image::applyMask(const Image &mask, const Color &color, const VecI2 &pos, Int type, Bool blend) {
  if (!color.a || type_ == IMAGE_NONE) return *this;
  Int out_type = MaskedType(type, hw_type_);
  if (!ImageTypeRow(out_type).a) return *this;
  Int old_type, old_mode, old_mip_maps;
  if (!DecompressForEdit(*this, old_type, old_mode, old_mip_maps)) return *this;
  Int dx = std::max(-pos.x, 0), dy = std::max(-pos.y, 0);
  Int w = std::max(size_.x, pos.x + mask.size().x) - std::min(pos.x, 0);
  Int h = std::max(size_.y, pos.y + mask.size().y) - std::min(pos.y, 0);
  Image result(w, h, 1, ImageTypeRow(out_type).compressed ? IMAGE_R8G8B8A8 : out_type, IMAGE_MODE_MEMORY, 1);
  Bool mask_locked = mask.lockRead(), image_locked = mask_locked && lockRead();
  if (!image_locked) {
    if (mask_locked) mask.unlockRead();
    result.del();
    RecompressAfterEdit(*this, old_type, old_mode, old_mip_maps);
    return *this;
  }
  for (Int y = 0; y < h; y++)
    for (Int x = 0; x < w; x++) {
      Color c = color3D(x - dx, y - dy, 0);
      UInt a = mask.pixel(x - pos.x - dx, y - pos.y - dy) & 0xFF;
      Byte b = Byte((a * color.a + 128) / 255);
      result.setColor(x, y, blend ? Blend(Color(color.r, color.g, color.b, b), c) : Color(c.r, c.g, c.b, b));
    }
  mask.unlockRead();
  unlockRead();
  result.copyTry(result, -1, -1, -1, out_type, old_mode, old_mip_maps, FILTER_DEFAULT, true, false, false, false, true);
  Swap(*this, result);
  return *this;
}

Image &Image::applyShadow(Int range, Flt opacity, Flt spread, Byte border, const VecI2 &offset, Int type, Bool blend) {
  if (!(opacity > 0)) return *this;
  Image shadow;
  shadow.createShadow(*this, range, opacity, spread, border);
  Int m = ShadowMargin(range, border);
  return applyMask(shadow, BLACK, VecI2(offset.x - m, offset.y - m), type, blend);
}
}  // namespace XN
