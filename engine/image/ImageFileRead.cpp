// Reading the engine image file: the magic, the header of any version, and the levels, straight
// into the Image's locked levels where the formats and sizes agree, else through a software
// level of the file's format written in with injectMipMap.
#include <algorithm>
#include <utility>

#include "services/ErrorExit.h"
#include "services/Language.h"
#include "file/File.h"
#include "image/Image.h"
#include "image/ImageDisplay.h"
#include "image/ImageFileFormat.h"
#include "string/Str.h"

namespace XN {
namespace {
VecI FileLevelSize(const ImageHeader &h, Int l) { return VecI(std::max(1, h.width >> l), std::max(1, h.height >> l), std::max(1, h.depth >> l)); }

// Moves the position n bytes on (64-bit, past the end too: the reads after it then fail).
void SkipFileBytes(File &f, Long n) { f.pos(f.pos() + n); }

// Exchanges the first and third byte of every pixel of a locked R8G8B8 level.
void SwapRedBlue(Image &image, Int rows) {
  for (Int z = 0; z < image.lockedSize().z; z++)
    for (Int y = 0; y < rows; y++) {
      Byte *p = image.data() + Long(z) * image.pitch2() + Long(y) * image.pitch();
      for (Int x = 0; x < image.lockedSize().x; x++, p += 3) std::swap(p[0], p[2]);
    }
}

// Reads one face of file level l into the locked level own_level of dest: per depth slice the
// rows both hold, each as many bytes as both hold (the rest of a longer file row skipped),
// then the file rows dest lacks skipped.
void ReadLevelRows(File &f, Image &dest, Int own_level, const ImageFileHeader &file, Int l) {
  Long P = ImageFileRowBytes(file.header, file.version, l);
  Int R = ImageFileRows(file.header, file.version, l);
  Int rows = std::min(R, ImageRowsOfMip(dest.size().x, dest.size().y, own_level, dest.hwType()));
  Long pitch = dest.pitch(), n = std::min(pitch, P);
  for (Int z = 0; z < dest.lockedSize().z; z++) {
    Byte *slice = dest.data() + Long(z) * dest.pitch2();
    if (pitch == P) {
      f.get(slice, Int(rows * P));
    } else {
      for (Int y = 0; y < rows; y++) {
        f.get(slice + y * pitch, Int(n));
        SkipFileBytes(f, P - n);
      }
    }
    SkipFileBytes(f, (R - rows) * P);
  }
  if (file.version <= 2 && file.header.mode == IMAGE_MODE_MEMORY && file.header.type == IMAGE_R8G8B8) SwapRedBlue(dest, rows);
}

// Reads one face of file level l into level j of image: straight into the locked level when it
// is the file's format and size and direct is allowed, else through a software level of the
// file's format and size.
Bool ReadFileLevel(File &f, Image &image, const ImageFileHeader &file, Int l, Int j, Int face, Bool direct) {
  VecI size = FileLevelSize(file.header, l);
  direct = direct && image.hwType() == file.header.type && size.x == std::max(1, image.size().x >> j) && size.y == std::max(1, image.size().y >> j) &&
           size.z == (image.mode() == IMAGE_MODE_VOLUME ? std::max(1, image.size().z >> j) : image.size().z);
  if (direct) {
    if (!image.lock(LOCK_WRITE, j, face)) return false;
    ReadLevelRows(f, image, j, file, l);
    image.unlock();
    return true;
  }
  Image level;
  if (!level.createEx(size.x, size.y, size.z, file.header.type, IMAGE_MODE_MEMORY, 1, 1, IMAGE_NONE)) return false;
  ReadLevelRows(f, level, 0, file, l);
  return image.injectMipMap(level, j, face, FILTER_DEFAULT, true, false);
}
}  // namespace

Bool Image::load(File &f) {
  if (f.getUInt() == ImageFileMagic && f.ok()) return loadData(f, true, nullptr);
  del();
  return false;
}

Bool Image::load(const Str &path) {
  File f;
  if (f.read(path)) return load(f);
  del();
  return false;
}

Image &Image::loadOrExit(const Str &path) {
  if (!load(path))
    ErrorExit(LanguageText(Str("Can't load Image \"") + path +
                               "\", possible reasons:\n-Video card doesn't support required format\n-File not found\n-Out of memory\n-Engine not yet initialized",
                           LANG_POLISH,
                           Str(u"Nie można wczytać obrazu \"") + path +
                               u"\", możliwe przyczyny:\n-Karta graficzna nie obsługuje wymaganego formatu\n-Nie znaleziono pliku\n-Brak pamięci\n-Silnik nie "
                               u"został jeszcze zainicjowany"));
  return *this;
}

Bool Image::loadData(File &f, Bool type_fallback, ImageHeader *header_only) {
  ImageFileHeader file;
  Bool read = ReadImageFileHeader(f, file);
  if (header_only) {
    *header_only = file.header;  // zeros when the read failed
    if (read) return true;
    del();
    return false;
  }
  // Refused before anything is made: a body the File cannot hold.
  read = read && ImageFileBodyBytes(file.header, file.version) <= f.left() && readLevels(f, file, type_fallback);
  if (read && f.ok() && f.pos() <= f.size()) return true;
  del();
  return false;
}

Bool Image::loadLevels(File &f, const ImageHeader &header, Bool type_fallback) {
  const ImageFileHeader file{header, ImageFileVersion};
  if (ImageHeaderInRange(header) && ImageFileBodyBytes(header, ImageFileVersion) <= f.left() && readLevels(f, file, type_fallback) && f.ok()) return true;
  del();
  return false;
}

Bool Image::readLevels(File &f, const ImageFileHeader &file, Bool type_fallback) {
  if (!f.ok()) return false;
  const ImageHeader &h = file.header;
  VecI size(h.width, h.height, h.depth);
  Int mips = h.mipMaps;
  // Versions 3 and 4 leave out the top levels the shrink hook and the device's largest texture
  // ask to drop; older files load whole.
  if (file.version >= 3 && mips) {
    auto drop = [&] {
      size = VecI(std::max(1, size.x >> 1), std::max(1, size.y >> 1), std::max(1, size.z >> 1));
      mips = std::max(1, mips - 1);
    };
    const ImageDisplay &d = ImageDisplays.used();
    for (Int n = std::min(d.imageLoadShrink ? d.imageLoadShrink(h) : 0, 32); n > 0; n--) drop();
    while (h.mode != IMAGE_MODE_MEMORY && d.maxTexSize > 0 && std::max({size.x, size.y, size.z}) > d.maxTexSize) drop();
  }
  if (!createEx(size.x, size.y, size.z, h.type, h.mode, mips, 1, type_fallback ? IMAGE_B8G8R8A8 : IMAGE_NONE)) return false;

  // File level l fills level j when it fits the Image; a level too large is skipped, but the
  // last one is read and resized when the Image still has a level for it.
  for (Int l = 0, j = 0; l < h.mipMaps; l++) {
    VecI level = FileLevelSize(h, l);
    Bool fits = level.x <= size_.x && level.y <= size_.y && level.z <= size_.z && j < mip_maps_;
    if (!fits && !(l == h.mipMaps - 1 && j < mip_maps_)) {
      SkipFileBytes(f, ImageFileLevelBytes(h, file.version, l));
      continue;
    }
    for (Int face = 0; face < ImageModeFaces(h.mode); face++)
      if (!ReadFileLevel(f, *this, file, l, j, face, fits)) return false;
    j++;
  }
  return f.ok();
}

Bool ImageLoadHeader(File &f, ImageHeader &header) {
  Long start = f.pos();
  Image scratch;
  Bool read = f.getUInt() == ImageFileMagic && f.ok() && scratch.loadData(f, false, &header);
  if (!read) header = {};
  f.pos(start);
  return read;
}

Bool ImageLoadHeader(const Str &path, ImageHeader &header) {
  File f;
  if (f.read(path)) return ImageLoadHeader(f, header);
  header = {};
  return false;
}
}  // namespace XN
