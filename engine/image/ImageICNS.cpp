// Apple icon files, written only: up to three square sizes of the picture, halving from a
// power of two near its mean side; sizes above 64 as PNG streams, the smaller ones as
// run-length coded colour channels with an 8-bit alpha mask.
#include <algorithm>

#include "file/File.h"
#include "file/FileReplace.h"
#include "image/IcnsRle.h"
#include "image/Image.h"
#include "math/IntMath.h"
#include "math/Rounding.h"

namespace XN {
namespace {
constexpr Int IcnsSlotBlock = 65536;

// One size being written: its colour channels or PNG stream, and its mask.
struct IcnsSlot {
  Int side = 0;
  Bool png = false;
  File data, mask;
  Bool present() const { return data.storage() != FILE_STORAGE_NONE; }
  // The entry types the icon format gives each size.
  const char *dataType() const {
    switch (side) {
      case 16: return "is32";
      case 32: return "il32";
      case 48: return "ih32";
      case 128: return "ic07";
      case 256: return "ic08";
      default: return "ic09";
    }
  }
  const char *maskType() const { return side == 16 ? "s8mk" : side == 32 ? "l8mk" : "h8mk"; }
};

// A software square copy of image at side: R8G8B8A8 (type -1: R8G8B8A8 when block-compressed,
// else the image's type), one level, alpha-weighted.
Bool IcnsResize(const Image &image, Image &dest, Int side, Int type = -1) {
  if (type < 0) type = ImageTypeRow(image.type()).compressed ? IMAGE_R8G8B8A8 : image.type();
  return image.copyTry(dest, side, side, 1, type, IMAGE_MODE_MEMORY, 1, FILTER_DEFAULT, true, true);
}

// Sizes above 64 as a PNG stream; 64 and below (64 written as 48) as colour channels and mask.
// A failure leaves the slot empty.
void IcnsFill(const Image &current, IcnsSlot &slot) {
  Int side = current.size().x;
  if (side > 64) {
    slot.data.writeMem(IcnsSlotBlock);
    slot.png = true;
    slot.side = side;
    if (!current.ExportPNG(slot.data, 1)) slot.data.del();
    return;
  }
  if (side == 64) side = 48;
  Image copy;
  const Image *rgba = &current;
  if (current.type() != IMAGE_R8G8B8A8 || current.size().x != side) {
    if (!IcnsResize(current, copy, side, IMAGE_R8G8B8A8)) return;
    rgba = &copy;
  }
  if (!rgba->lockRead()) return;
  slot.side = side;
  slot.data.writeMem(IcnsSlotBlock);
  IcnsRleChannel(slot.data, rgba->data(), rgba->pitch2());
  slot.mask.writeMem(IcnsSlotBlock);
  for (Int y = 0; y < side; y++) {
    const Byte *row = rgba->data() + Long(y) * rgba->pitch();
    for (Int x = 0; x < side; x++) slot.mask.putByte(row[4 * x + 3]);
  }
  rgba->unlockRead();
}

Bool IcnsEntry(File &f, const char *type, File &data) {
  UInt length = UInt(data.size() + 8);
  Byte h[8] = {Byte(type[0]), Byte(type[1]), Byte(type[2]), Byte(type[3]), Byte(length >> 24), Byte(length >> 16), Byte(length >> 8), Byte(length)};
  return f.put(h, 8) && data.pos(0) && data.copyTo(f);
}
}  // namespace

Bool Image::ExportICNS(File &f) const {
  if (!type()) return false;
  Int side = Int(NearestPow2(UInt(RoundInt((size_.x + size_.y) / 2.0f))));
  side = side >= 512 ? 512 : side <= 16 ? 16 : side == 64 ? 128 : side;
  Image first, half;
  const Image *current = this;
  if (size_.x != side || size_.y != side) {
    if (!IcnsResize(*this, first, side)) return false;
    current = &first;
  }
  IcnsSlot slots[3];
  for (Int i = 0; i < 3; i++) {
    if (i) {
      Int next = current->size().x / 2;
      if (next < 16) break;
      Image smaller;
      if (!IcnsResize(*current, smaller, next)) break;
      Swap(half, smaller);
      current = &half;
    }
    IcnsFill(*current, slots[i]);
  }

  Long total = 8;
  for (const IcnsSlot &s : slots) {
    if (s.present()) total += s.data.size() + 8;
    if (s.mask.storage() != FILE_STORAGE_NONE) total += s.mask.size() + 8;
  }
  if (total == 8 || total > 0xFFFFFFFF) return false;
  Byte h[8] = {'i', 'c', 'n', 's', Byte(total >> 24), Byte(total >> 16), Byte(total >> 8), Byte(total)};
  f.put(h, 8);
  for (IcnsSlot &s : slots) {
    if (!s.present()) continue;
    if (!IcnsEntry(f, s.dataType(), s.data)) return false;
    if (!s.png && !IcnsEntry(f, s.maskType(), s.mask)) return false;
  }
  return f.ok();
}

Bool Image::ExportICNS(const Str &name) const {
  return SaveFile(name, [&](File &f) { return ExportICNS(f); });
}
}  // namespace XN
