// Operations that move pixels within the image: mirroring and seamless tiling.
#include <algorithm>

#include "image/ImageEdit.h"

namespace XN {
namespace {
// image flipped left to right (columns) or top to bottom, through a second image that replaces
// it only when the whole conversion succeeded.
void Mirror(Image &image, Bool columns) {
  if (image.type() == IMAGE_NONE) return;
  Image decoded, flipped;
  const Image *work = ReadableForEdit(image, decoded);
  if (!work || !work->lockRead()) return;
  const VecI &size = work->size();
  if (!flipped.createTry(size.x, size.y, size.z, work->type(), work->mode(), work->mipMaps(), true) || !flipped.lock(LOCK_READ_WRITE)) {
    work->unlockRead();
    return;
  }
  Bool precise = ImageTypeRow(flipped.hwType()).highPrecision;
  const VecI &from = work->lockedSize();
  ForEachPixelBackwards(flipped.lockedSize(), [&](Int x, Int y, Int z) {
    Int sx = columns ? from.x - 1 - x : x, sy = columns ? y : from.y - 1 - y;
    if (precise)
      flipped.setColorF3D(x, y, z, work->colorF3D(sx, sy, z));
    else
      flipped.setColor3D(x, y, z, work->color3D(sx, sy, z));
  });
  flipped.unlock();
  work->unlockRead();
  const VecI &own = image.size();
  if (!flipped.copyTry(flipped, own.x, own.y, own.z, image.type(), image.mode(), image.mipMaps(), FILTER_DEFAULT, true, false, false, false, true)) return;
  RebuildEditedMipMaps(flipped);
  Swap(image, flipped);
}

// (a x (n - i) + b x (i + 1) + (n + 2) / 2) / (n + 1) per channel.
Color TileBlend(const Color &a, const Color &b, UInt n, UInt i) {
  auto mix = [&](Byte x, Byte y) { return Byte((x * (n - i) + y * (i + 1) + (n + 2) / 2) / (n + 1)); };
  return Color(mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a));
}
}  // namespace

Image &Image::mirrorX() {
  Mirror(*this, true);
  return *this;
}

Image &Image::mirrorY() {
  Mirror(*this, false);
  return *this;
}

Image &Image::tile(Int range, Bool horizontal, Bool vertical) {
  Int n = std::min(range, std::min(size_.x, size_.y));
  if (range < 0 || n <= 0 || !(horizontal || vertical)) return *this;
  // The last columns and rows wrap onto the first ones, and so do the rebuilt levels.
  return EditInPlace(*this, false, [&] {
    Int w = locked_size_.x, h = locked_size_.y;
    if (horizontal)
      for (Int y = 0; y < h; y++)
        for (Int i = 0; i < n; i++) setColor(w - 1 - i, y, TileBlend(color(i, y), color(w - 1 - i, y), n, i));
    if (vertical)
      for (Int x = 0; x < w; x++)
        for (Int j = 0; j < n; j++) setColor(x, h - 1 - j, TileBlend(color(x, j), color(x, h - 1 - j), n, j));
  });
}
}  // namespace XN
