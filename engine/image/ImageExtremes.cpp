// Growing and shrinking image content: the largest or smallest of each pixel's neighbourhood.
#include <algorithm>

#include "image/ImageEdit.h"
#include "math/Vec2.h"

namespace XN {
namespace {
enum class Extreme { Largest, Smallest, Erode };

void Extremes(Image &image, Flt distance, Extreme kind) {
  distance = std::min(distance, 1.0f);
  // The negated test also turns away NaN, which std::min passes through.
  if (!(distance > 0.0002f)) return;
  Int type, mode, mip_maps;
  if (!DecompressForEdit(image, type, mode, mip_maps)) return;
  Image second;
  second.create(image.size().x, image.size().y, 1, image.type(), image.mode(), image.mipMaps());
  // The write lock on second comes first, so if the read lock fails second is the one image left
  // to release.
  Bool written = second.lock(LOCK_WRITE), read = written && image.lockRead();
  if (read) {
    Int w = image.lockedSize().x, h = image.lockedSize().y;
    ForEachPixelBackwards(VecI(w, h, 1), [&](Int x, Int y, Int) {
      Vec4 v = image.colorF(x, y);
      for (Int i = -1; i <= 1; i++)
        for (Int j = -1; j <= 1; j++) {
          if (!i && !j) continue;
          // Erode keeps this square offset, so at distance 0.5 its diagonal samples sit at (0.5,
          // 0.5), about 0.71 away. The other kinds shorten diagonals to about (0.35, 0.35).
          Vec2 offset{Flt(j), Flt(i)};
          Vec4 s;
          if (kind == Extreme::Erode) {
            // The square of neighbours at distance on each axis, edges clamped.
            s = image.colorFLinear(x + offset.x * distance, y + offset.y * distance, true, false);
          } else {
            // Neighbours outside the image are left out, so a corner pixel is compared with three
            // samples instead of eight.
            if (x + j < 0 || x + j >= w || y + i < 0 || y + i >= h) continue;
            offset.setLength(distance);  // diagonal neighbours at the same distance
            s = kind == Extreme::Largest ? image.colorFLinear(x + offset.x, y + offset.y, true, false)
                                         : image.colorFMitchell(x + offset.x, y + offset.y, true, false);
          }
          // Channels compete separately, so the result can mix samples: (10, 20) against (30, 5)
          // gives a largest of (30, 20).
          if (kind == Extreme::Largest)
            v = Vec4(std::max(v.x, s.x), std::max(v.y, s.y), std::max(v.z, s.z), std::max(v.w, s.w));
          else
            v = Vec4(std::min(v.x, s.x), std::min(v.y, s.y), std::min(v.z, s.z), std::min(v.w, s.w));
        }
      second.setColorF(x, y, v);
    });
    ExchangeEdited(image, second, true);
  } else if (written) {
    second.unlock();
  }
  // Reached after a failed lock too, because DecompressForEdit has already succeeded by this
  // point.
  RecompressAfterEdit(image, type, mode, mip_maps);
}
}  // namespace

Image &Image::maximum(Flt distance) {
  Extremes(*this, distance, Extreme::Largest);
  return *this;
}

Image &Image::minimum(Flt distance) {
  Extremes(*this, distance, Extreme::Smallest);
  return *this;
}

Image &Image::erode(Flt amount) {
  Extremes(*this, amount, Extreme::Erode);
  return *this;
}
}  // namespace XN
