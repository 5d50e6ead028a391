// The separable neighbourhood passes: weighted blur and box average along X, Y and Z.
#include <vector>

#include "image/ImageEdit.h"
#include "math/Easing.h"
#include "math/Rounding.h"

namespace XN {
namespace {
// The tap weights of one pass, 2 x range + 1 of them (at most 511, on the heap rather than on a
// worker's stack): BlendSmoothCube for the blur, 1 for the average; whole numbers 0..255 for
// byte channels.
struct PassWeights {
  std::vector<Flt> real;
  std::vector<UInt> whole;

  PassWeights(Int range, Bool weighted) : real(2 * range + 1, 1.0f), whole(2 * range + 1, 1) {
    if (!weighted) return;
    for (Int j = 0; j <= 2 * range; j++) {
      real[j] = BlendSmoothCube(Flt(j - range) / Flt(range + 1));
      whole[j] = UInt(RoundInt(real[j] * 255));
    }
  }
};

// One pass along axis (0 X, 1 Y, 2 Z) through a second image that takes the image's place.
Image &FilterPass(Image &image, Byte range, Bool clamp, Int axis, Bool weighted) {
  const VecI &size = image.size();
  Int length = axis == 0 ? size.x : axis == 1 ? size.y : size.z;
  Int type, mode, mip_maps;
  if (!range || length <= 1 || !DecompressForEdit(image, type, mode, mip_maps)) return image;
  Image second;
  if (image.lockRead()) {
    second.create(size.x, size.y, size.z, image.type(), image.mode(), image.mipMaps());
    if (!second.lock(LOCK_WRITE)) {
      image.unlockRead();
    } else {
      PassWeights weights(range, weighted);
      Bool precise = ImageTypeRow(image.hwType()).highPrecision;
      const VecI &level = image.lockedSize();
      Int count = axis == 0 ? level.x : axis == 1 ? level.y : level.z;
      ForEachPixelBackwards(level, [&](Int x, Int y, Int z) {
        Int at[3] = {x, y, z}, centre = at[axis];
        Vec4 sum(0, 0, 0, 0);
        Flt weight_sum = 0;
        UInt sums[4] = {}, whole_sum = 0;
        for (Int j = 2 * range; j >= 0; j--) {
          Int c = centre + j - range;
          if (c < 0 || c >= count) {
            if (clamp) continue;
            c = (c % count + count) % count;
          }
          at[axis] = c;
          if (precise) {
            sum += image.colorF3D(at[0], at[1], at[2]) * weights.real[j];
            weight_sum += weights.real[j];
          } else {
            Color p = image.color3D(at[0], at[1], at[2]);
            UInt w = weights.whole[j];
            sums[0] += p.r * w;
            sums[1] += p.g * w;
            sums[2] += p.b * w;
            sums[3] += p.a * w;
            whole_sum += w;
          }
        }
        if (precise) {
          second.setColorF3D(x, y, z, weight_sum != 0 ? sum / weight_sum : sum);
        } else {
          auto mean = [&](UInt s) { return Byte((s + whole_sum / 2) / whole_sum); };
          second.setColor3D(x, y, z, Color(mean(sums[0]), mean(sums[1]), mean(sums[2]), mean(sums[3])));
        }
      });
      ExchangeEdited(image, second, clamp);
    }
  }
  RecompressAfterEdit(image, type, mode, mip_maps);
  return image;
}

// The three passes on one decoding of a block-compressed image.
Image &FilterPasses(Image &image, Byte range, Bool clamp, Bool weighted) {
  Int type, mode, mip_maps;
  if (!range || !DecompressForEdit(image, type, mode, mip_maps)) return image;
  for (Int axis = 0; axis < 3; axis++) FilterPass(image, range, clamp, axis, weighted);
  RecompressAfterEdit(image, type, mode, mip_maps);
  return image;
}
}  // namespace

Image &Image::blur(Byte range, Bool clamp) { return FilterPasses(*this, range, clamp, true); }
Image &Image::average(Byte range, Bool clamp) { return FilterPasses(*this, range, clamp, false); }

Image &Image::blurX(Byte range, Bool clamp) { return FilterPass(*this, range, clamp, 0, true); }
Image &Image::blurY(Byte range, Bool clamp) { return FilterPass(*this, range, clamp, 1, true); }
Image &Image::blurZ(Byte range, Bool clamp) { return FilterPass(*this, range, clamp, 2, true); }
Image &Image::averageX(Byte range, Bool clamp) { return FilterPass(*this, range, clamp, 0, false); }
Image &Image::averageY(Byte range, Bool clamp) { return FilterPass(*this, range, clamp, 1, false); }
Image &Image::averageZ(Byte range, Bool clamp) { return FilterPass(*this, range, clamp, 2, false); }
}  // namespace XN
