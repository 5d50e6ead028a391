// Per-channel statistics and the contrast stretch built on them.
#include <initializer_list>

#include "image/ImageEdit.h"

namespace XN {
Bool Image::stats(Vec4 *min, Vec4 *max, Vec4 *avg) const {
  // Outputs are zeroed before any exit, so a failed call leaves zeros in them. Asking for none
  // succeeds even on an empty image.
  for (Vec4 *out : {min, max, avg})
    if (out) *out = Vec4(0, 0, 0, 0);
  if (!min && !max && !avg) return true;
  if (size_.x <= 0 || size_.y <= 0 || size_.z <= 0) return false;
  Image decoded;
  const Image *src = ReadableForEdit(*this, decoded);
  if (!src || !src->lockRead()) return false;
  Vec4 lo(0, 0, 0, 0), hi(0, 0, 0, 0);
  // Double sums keep small values from being lost when many pixels are added.
  Dbl sum[4] = {};
  Long count = 0;
  ForEachPixelBackwards(src->lockedSize(), [&](Int x, Int y, Int z) {
    Vec4 c = src->colorF3D(x, y, z);
    // The first pixel seeds both bounds; starting from 0 would report a minimum of 0 for an image
    // whose values are all positive.
    if (count++) {
      lo = VecTraits<Vec4>::map([](Flt a, Flt b) { return b < a ? b : a; }, lo, c);
      hi = VecTraits<Vec4>::map([](Flt a, Flt b) { return b > a ? b : a; }, hi, c);
    } else {
      lo = hi = c;
    }
    sum[0] += c.x;
    sum[1] += c.y;
    sum[2] += c.z;
    sum[3] += c.w;
  });
  src->unlockRead();
  if (!count) return false;
  if (min) *min = lo;
  if (max) *max = hi;
  if (avg) *avg = Vec4(Flt(sum[0] / count), Flt(sum[1] / count), Flt(sum[2] / count), Flt(sum[3] / count));
  return true;
}

Image &Image::normalize(Bool red, Bool green, Bool blue, Bool alpha) {
  Int type, mode, mip_maps;
  if (!DecompressForEdit(*this, type, mode, mip_maps)) return *this;
  Vec4 lo, hi;
  // If stats fails the pixels stay as they are, but RecompressAfterEdit below still runs.
  if (stats(&lo, &hi, nullptr)) {
    // A selected channel with a spread is stretched onto 0..1; the others stay.
    Vec4 mul(1, 1, 1, 1), add(0, 0, 0, 0);
    auto stretch = [](Bool on, Flt lo, Flt hi, Flt &mul, Flt &add) {
      // A flat channel keeps mul 1 and add 0, which also avoids dividing by zero. A range of 0.2
      // to 0.7 gives mul 2 and add -0.4, taking 0.2 to 0 and 0.7 to 1.
      if (!on || hi == lo) return;
      mul = 1 / (hi - lo);
      add = -lo * mul;
    };
    stretch(red, lo.x, hi.x, mul.x, add.x);
    stretch(green, lo.y, hi.y, mul.y, add.y);
    stretch(blue, lo.z, hi.z, mul.z, add.z);
    stretch(alpha, lo.w, hi.w, mul.w, add.w);
    mulAdd(mul, add);
  }
  RecompressAfterEdit(*this, type, mode, mip_maps);
  return *this;
}
}  // namespace XN
