// Writing the engine image file: the version-4 header and every level and face, rows cut or
// padded to the file's tight row length; the path form through a sibling file renamed over the
// target.
#include <algorithm>

#include "file/File.h"
#include "file/FileReplace.h"
#include "image/Image.h"
#include "image/ImageFileFormat.h"
#include "string/Str.h"

namespace XN {
namespace {
// Types the engine decodes but cannot encode again: their files hold hwType.
Bool StoredAsHardware(Int type) {
  return type == IMAGE_PVRTC2 || type == IMAGE_PVRTC4 || type == IMAGE_ETC2 || type == IMAGE_ETC2_A1 || type == IMAGE_ETC2_A8;
}

// Writes the locked level own_level of src as file level l of a stored picture of size and
// type: per depth slice the rows both hold, each padded with zeros or cut to the file's length,
// then zero rows for the file rows src lacks.
void WriteLevelRows(File &f, const Image &src, Int own_level, const VecI &size, Int type, Int l) {
  Long P = ImagePitch(size.x, size.y, l, type);
  Int R = ImageRowsOfMip(size.x, size.y, l, type);
  Int rows = std::min(R, ImageRowsOfMip(src.size().x, src.size().y, own_level, src.hwType()));
  Long pitch = src.pitch(), n = std::min(pitch, P);
  for (Int z = 0; z < src.lockedSize().z; z++) {
    const Byte *slice = src.data() + Long(z) * src.pitch2();
    if (pitch == P) {
      f.put(slice, Int(rows * P));
    } else {
      for (Int y = 0; y < rows; y++) {
        f.put(slice + y * pitch, Int(n));
        f.put(nullptr, Int(P - n));
      }
    }
    f.put(nullptr, Int((R - rows) * P));
  }
}
}  // namespace

Bool Image::saveData(File &f) const {
  if (mode_ > IMAGE_MODE_MEMORY) return false;
  Int stored = StoredAsHardware(type_) ? hw_type_ : type_;
  f.putPacked(ImageFileVersion, size_.x, size_.y, size_.z, Byte(stored), Byte(mode_), mip_maps_);
  for (Int l = 0; l < mip_maps_; l++)
    for (Int face = 0; face < ImageModeFaces(mode_); face++) {
      if (stored != hw_type_) {
        Image level;
        if (!extractMipMap(level, stored, IMAGE_MODE_MEMORY, l, face)) return false;
        WriteLevelRows(f, level, 0, size_, stored, l);
      } else {
        if (!lockRead(l, face)) return false;
        WriteLevelRows(f, *this, l, size_, stored, l);
        unlockRead();
      }
    }
  return f.ok();
}

Bool Image::save(File &f) const { return f.putUInt(ImageFileMagic).ok() && saveData(f); }

Bool Image::save(const Str &path) const {
  return SaveFile(path, [&](File &f) { return save(f); });
}
}  // namespace XN
