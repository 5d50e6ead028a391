/*
 * Copies an image into another size, type, mode or number of levels. copyTry settles the defaulted
 * arguments, unfolds cubes and creates the target, then lets ImageCopyLevels move stored levels
 * over unchanged. Where that does not apply, ConvertTop fills the top level through copySoftware
 * and the block codecs, and updateMipMaps follows for the other levels. copy, the copy constructor
 * and the assignment go through copyTry and answer a failure with ErrorExit.
 */
#include <algorithm>
#include <cstring>

#include "services/ErrorExit.h"
#include "services/Language.h"
#include "image/FilterType.h"
#include "image/Image.h"
#include "image/ImageCodecs.h"
#include "string/Str.h"

namespace XN {
namespace {
Bool SizesEqual(const VecI &a, const VecI &b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Formats whose decoder writes a same-size target directly.
Bool DecodesDirectly(Int type) {
  // ETC1 and PVRTC stay out because their decoders always create the destination anew, which would
  // replace the target that copyTry has set up.
  switch (type) {
    case IMAGE_BC1:
    case IMAGE_BC2:
    case IMAGE_BC3:
    case IMAGE_BC7:
    case IMAGE_ETC2:
    case IMAGE_ETC2_A1:
    case IMAGE_ETC2_A8: return true;
    default: return false;
  }
}

// Converts the top level of src into target (created, of its final size and format) by the
// path the formats ask: a plain copy, a direct decode, or decode, resample and encode.
Bool ConvertTop(const Image &src, Image &target, Int filter, Bool clamp, Bool alpha_weight, Bool keep_edges, Bool compression_flag) {
  Bool same_size = SizesEqual(src.size(), target.size());
  Bool src_blocks = ImageTypeRow(src.hwType()).compressed, target_blocks = ImageTypeRow(target.hwType()).compressed;
  // Equal types are copied as stored, so a compressed image is not decoded and encoded again,
  // which would lose quality.
  if (same_size && src.hwType() == target.hwType()) return src.copySoftware(target, FILTER_NEAREST, clamp, alpha_weight, keep_edges, 1);
  if (same_size && DecodesDirectly(src.hwType()) && !target_blocks) return ImageDecompress(src, target);

  Image decoded, resized;
  const Image *source = &src;
  if (src_blocks) {
    if (!ImageDecompress(src, decoded)) return false;
    source = &decoded;
  }
  if (!target_blocks) return source->copySoftware(target, filter, clamp, alpha_weight, keep_edges, 1);
  if (!SizesEqual(source->size(), target.size())) {
    // The encoders need a source of the target's size, so scaling comes first, in the source's own
    // type.
    if (!resized.createEx(target.size().x, target.size().y, target.size().z, source->hwType(), IMAGE_MODE_MEMORY, 1, 1, IMAGE_B8G8R8A8) ||
        !source->copySoftware(resized, filter, clamp, alpha_weight, keep_edges, 1))
      return false;
    source = &resized;
  }
  return ImageCompress(*source, target, compression_flag);
}
}  // namespace

Image::Image(const Image &src) { src.copy(*this); }

Image &Image::operator=(const Image &src) {
  if (this != &src) src.copy(*this);
  return *this;
}

Bool Image::copyTry(Image &dest, Int w, Int h, Int d, Int type, Int mode, Int mip_maps, Int filter, Bool clamp, Bool alpha_weight, Bool keep_edges,
                    Bool compression_flag, Bool type_fallback) const {
  // Copying an empty image empties dest and counts as success.
  if (type_ == IMAGE_NONE) {
    dest.del();
    return true;
  }
  if (type <= 0) type = type_;
  if (mode < 0) mode = mode_;
  if (mode == IMAGE_MODE_MEMORY) mip_maps = 1;
  if (h <= 0) h = size_.y;
  if (d <= 0) d = size_.z;
  if (w <= 0) {
    if (mode_ == IMAGE_MODE_CUBE)
      w = mode == IMAGE_MODE_CUBE ? size_.x : size_.x * 6;  // a cube becomes a strip of six faces
    else
      w = mode == IMAGE_MODE_CUBE && Flt(size_.x) / size_.y > 3.5f ? size_.x / 6 : size_.x;  // a strip becomes a cube
  }

  Int source_levels = TotalMipMaps(size_.x, size_.y, size_.z, type_), levels = TotalMipMaps(w, h, d, type);
  // A positive mip_maps caps the chain, 0 keeps all levels the new size allows, and a negative one
  // follows the source.
  if (mip_maps > 0)
    levels = std::min(levels, mip_maps);
  else if (mip_maps < 0) {
    Bool same_size = w == size_.x && h == size_.y && d == size_.z;
    // A source with only part of its chain passes its count on: 3 levels stay at most 3. One with
    // a full chain of several levels gets a full chain at the new size too.
    if (same_size || mip_maps_ < source_levels)
      levels = std::min<Int>(levels, mip_maps_);
    else if (mip_maps_ <= 1)
      levels = 1;
  }
  if (&dest == this && w == size_.x && h == size_.y && d == size_.z && type == type_ && levels == mip_maps_ && mode == mode_) return true;

  const Image *source = this;
  Image strip;
  if (mode_ == IMAGE_MODE_CUBE) {
    // A cube is unfolded first, in 8 bits per channel.
    if (!strip.cubeToStrip(*this, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY)) return false;
    source = &strip;
  }
  if (mode == IMAGE_MODE_CUBE) return dest.stripToCube(*source, h, type, levels, filter);

  Image temp;
  // Creating dest in place would destroy the pixels still to be read when it is this image. The
  // work goes to temp and is swapped in at the end, so a failure before that leaves the image as
  // it was.
  Image &target = &dest == this ? temp : dest;
  if (!target.createEx(w, h, d, type, mode, levels, 1, type_fallback ? IMAGE_B8G8R8A8 : IMAGE_NONE)) return false;
  // At another size a stored smaller level may stand in for resampling, but only for these two
  // filters and without keep_edges; other requests need their own filtering.
  Bool levels_copied = (SizesEqual(source->size_, target.size_) || ((filter == FILTER_CATMULL_ROM_RADIAL || filter == FILTER_DEFAULT) && !keep_edges)) &&
                       ImageCopyLevels(*source, target);
  if (!levels_copied) {
    if (!ConvertTop(*source, target, filter, clamp, alpha_weight, keep_edges, compression_flag)) return false;
    target.updateMipMaps(FILTER_DEFAULT, clamp, alpha_weight, compression_flag, 0, 256);
  }
  if (&target == &temp) Swap(dest, temp);
  return true;
}

Bool Image::copy(Image &dest, Int w, Int h, Int d, Int type, Int mode, Int mip_maps, Int filter, Bool clamp, Bool alpha_weight, Bool keep_edges,
                 Bool compression_flag, Bool type_fallback) const {
  if (!copyTry(dest, w, h, d, type, mode, mip_maps, filter, clamp, alpha_weight, keep_edges, compression_flag, type_fallback))
    ErrorExit(LanguageText(Str("Can't copy texture"), LANG_POLISH, Str(u"Nie można skopiować tekstury")));
  return true;
}

// Looks for the source level that has dest's top size and copies from there on. A 256 x 256 source
// going to 64 x 64 starts at level 2, since 256 >> 2 is 64.
Bool ImageCopyLevels(const Image &src, Image &dest) {
  const VecI &s = src.size(), &d = dest.size();
  if (src.hwType() != dest.hwType() || d.x > s.x || d.y > s.y || d.z > s.z) return false;
  Int first = 0;
  for (; first < src.mipMaps(); first++)
    if (std::max(1, s.x >> first) == d.x && std::max(1, s.y >> first) == d.y && std::max(1, s.z >> first) == d.z) break;
  // Either no level matches, or too few follow the match to fill dest; both are found before
  // anything is written.
  if (first == src.mipMaps() || src.mipMaps() - first < dest.mipMaps()) return false;

  for (Int level = 0; level < dest.mipMaps(); level++)
    for (Int face = ImageModeFaces(dest.mode()) - 1; face >= 0; face--) {
      if (!src.lockRead(first + level, face)) return false;
      if (!dest.lock(LOCK_WRITE, level, face)) {
        src.unlockRead();
        return false;
      }
      Int rows = std::min(ImageRowsOfMip(src.hwSize().x, src.hwSize().y, first + level, src.hwType()),
                          ImageRowsOfMip(dest.hwSize().x, dest.hwSize().y, level, dest.hwType()));
      // The two pitches may differ, so each image steps by its own, and the smaller one limits the
      // bytes copied to what both rows hold.
      Int bytes = Int(std::min(src.pitch(), dest.pitch()));
      for (Int z = 0; z < dest.lockedSize().z; z++)
        for (Int row = 0; row < rows; row++)
          std::memcpy(dest.data() + Long(z) * dest.pitch2() + Long(row) * dest.pitch(), src.data() + Long(z) * src.pitch2() + Long(row) * src.pitch(),
                      bytes);
      dest.unlock();
      src.unlockRead();
    }
  return true;
}
}  // namespace XN
