// The image file front-end: the writer chosen by the path's extension, and the import that
// tries every reader in turn at the File's position and converts what it read to the caller's
// type, mode and levels.
#include "application/ErrorExit.h"
#include "application/Language.h"
#include "file/File.h"
#include "image/Image.h"
#include "platform/PathSplit.h"
#include "string/Str.h"
#include "string/TextCompare.h"

namespace XN {
namespace {
Bool IsExtension(const Str &ext, CChar8 *name) { return Compare(static_cast<CChar *>(ext), name, false) == 0; }
}  // namespace

Bool Image::Export(const Str &path, Flt rgb_quality, Flt, Flt compression_level, Int sub_sample) const {
  Str ext = PathExtension(path);
  if (IsExtension(ext, "bmp")) return ExportBMP(path);
  if (IsExtension(ext, "png")) return ExportPNG(path, compression_level);
  if (IsExtension(ext, "jpg")) return ExportJPG(path, rgb_quality, sub_sample);
  if (IsExtension(ext, "ico")) return ExportICO(path);
  if (IsExtension(ext, "icns")) return ExportICNS(path);
  return false;  // "dds" (read only), "jpeg", "tiff" and unknown extensions
}

Bool Image::ImportTry(File &f, Int type, Int mode, Int mip_maps) {
  using Reader = Bool (Image::*)(File &);
  static constexpr Reader readers[] = {&Image::ImportBMP, &Image::ImportPNG, &Image::ImportJPG, &Image::ImportICO};
  const Long start = f.pos();
  for (Reader read : readers)
    if (f.pos(start) && (this->*read)(f)) {
      if (copyTry(*this, -1, -1, -1, type, mode, mip_maps, FILTER_DEFAULT, true, false, false, false, true)) return true;
      break;  // a picture that cannot be converted is no import either
    }
  del();
  return false;
}

Bool Image::ImportTry(const Str &path, Int type, Int mode, Int mip_maps) {
  File f;
  if (!path.length()) {
    del();
    return true;
  }
  if (f.read(path)) return ImportTry(f, type, mode, mip_maps);
  del();
  return false;
}

Image &Image::Import(File &f, Int type, Int mode, Int mip_maps) {
  if (!ImportTry(f, type, mode, mip_maps))
    ErrorExit(LanguageText(Str("Can't import image"), LANG_POLISH, Str(u"Nie można zaimportować obrazu")));
  return *this;
}

Image &Image::Import(const Str &path, Int type, Int mode, Int mip_maps) {
  if (!ImportTry(path, type, mode, mip_maps))
    ErrorExit(LanguageText(Str("Can't import image \"") + path + "\"", LANG_POLISH, Str(u"Nie można zaimportować obrazu \"") + path + "\""));
  return *this;
}
}  // namespace XN
