/*
 * Moves single mip levels between images and rebuilds a mip chain from its top level. Extraction
 * copies the stored bytes first and converts afterwards, while injection converts first and then
 * copies into the locked level. updateMipMaps joins the two: for each face it extracts level 0,
 * halves it repeatedly and injects every result.
 */
#include <algorithm>
#include <cstring>

#include "image/FilterType.h"
#include "image/Image.h"

namespace XN {
namespace {
// A 20 x 5 x 1 image at level 3 gives 2 x 1 x 1, since no side drops below 1.
VecI LevelSize(const VecI &size, Int level) {
  return VecI(std::max(1, size.x >> level), std::max(1, size.y >> level), std::max(1, size.z >> level));
}

// Copies the smaller number of stored rows and the smaller pitch of two locked levels, for
// the given number of slices, the last slice and row first.
void CopyLevel(const Image &src, Int src_level, Image &dest, Int dest_level, Int slices) {
  // Bytes move unconverted, so both images need the same hardware type and must be locked by the
  // caller. Taking the smaller row count and pitch keeps memcpy inside both levels.
  Int rows = std::min(ImageRowsOfMip(src.hwSize().x, src.hwSize().y, src_level, src.hwType()),
                      ImageRowsOfMip(dest.hwSize().x, dest.hwSize().y, dest_level, dest.hwType()));
  Int bytes = Int(std::min(src.pitch(), dest.pitch()));
  for (Int z = slices - 1; z >= 0; z--)
    for (Int row = rows - 1; row >= 0; row--)
      std::memcpy(dest.data() + Long(z) * dest.pitch2() + Long(row) * dest.pitch(), src.data() + Long(z) * src.pitch2() + Long(row) * src.pitch(), bytes);
}
}  // namespace

Bool Image::extractMipMap(Image &dest, Int type, Int mode, Int mip_map, Int face) const {
  if (UInt(mip_map) >= mip_maps_) {
    dest.del();
    return false;
  }
  if (type < 1) type = type_;
  if (mode < 0) mode = mode_;
  if (mode == IMAGE_MODE_CUBE) mode = IMAGE_MODE_MEMORY;  // one face is a plain picture
  VecI size = LevelSize(size_, mip_map);
  Image level;
  // The temporary takes this image's hardware type so that CopyLevel can move raw bytes; the
  // requested type and mode are applied only after the source is unlocked.
  if (!level.createEx(size.x, size.y, size.z, hw_type_, IMAGE_MODE_MEMORY, 1, 1, IMAGE_NONE) || !lockRead(mip_map, face)) {
    dest.del();
    return false;
  }
  CopyLevel(*this, mip_map, level, 0, level.hw_size_.z);
  unlockRead();
  Bool converted = level.copyTry(level, -1, -1, -1, type, mode, 1, FILTER_DEFAULT, true, false, false, false, true);
  Swap(dest, level);
  return converted;
}

Bool Image::injectMipMap(const Image &src, Int mip_map, Int face, Int filter, Bool clamp, Bool compression_flag) {
  if (UInt(mip_map) >= mip_maps_) return false;
  VecI size = LevelSize(size_, mip_map);
  Image converted;
  const Image *level = &src;
  // An image injected into itself also goes through a copy, so the source and the locked
  // destination are always separate objects.
  if (src.size_.x != size.x || src.size_.y != size.y || src.size_.z != size.z || src.hw_type_ != hw_type_ || &src == this) {
    if (!src.copyTry(converted, size.x, size.y, size.z, hw_type_, IMAGE_MODE_MEMORY, 1, filter, clamp, false, false, compression_flag, false)) return false;
    level = &converted;
  }
  if (!lock(LOCK_WRITE, mip_map, face)) return false;
  // The destination is already locked here, so a failed source lock has to release it before
  // returning.
  if (!level->lockRead()) {
    unlock();
    return false;
  }
  CopyLevel(*level, 0, *this, mip_map, std::min(locked_size_.z, level->lockedSize().z));
  level->unlockRead();
  unlock();
  return true;
}

Image &Image::downSample(Int filter, Bool clamp, Bool alpha_weight) {
  if (size_.x <= 1 && size_.y <= 1 && size_.z <= 1) return *this;
  copyTry(*this, std::max(1, size_.x >> 1), std::max(1, size_.y >> 1), std::max(1, size_.z >> 1), -1, -1, -1, filter, clamp, alpha_weight, false,
          false, true);
  return *this;
}

Image &Image::updateMipMaps(Int filter, Bool clamp, Bool alpha_weight, Bool compression_flag, Byte blur_range, Int blur_size_limit) {
  if (mip_maps_ <= 1) return *this;
  // Block formats are halved as plain pixels, and injectMipMap converts each level back to the
  // stored format.
  Int work_type = ImageTypeRow(type_).compressed ? IMAGE_R8G8B8A8 : type_;
  for (Int face = ImageModeFaces(mode_) - 1; face >= 0; face--) {
    Image work;
    extractMipMap(work, work_type, IMAGE_MODE_MEMORY, 0, face);
    for (Int level = 1; level < mip_maps_; level++) {
      work.downSample(filter, clamp, alpha_weight);
      // The blurred picture is also the source of the next level, so blurs build up. With a 64 x
      // 64 top level and a limit of 16, blurring starts at level 2.
      if (blur_range && std::min(work.size_.x, work.size_.y) <= blur_size_limit) work.blur(blur_range, false);
      injectMipMap(work, level, face, FILTER_DEFAULT, clamp, compression_flag);
    }
  }
  return *this;
}
}  // namespace XN
