// The image file front-end: the writer chosen by the path's extension, and the import that
// reads an engine image file or tries every reader in turn at the File's position and converts
// what it read to the caller's type, mode and levels.
#include "services/ErrorExit.h"
#include "services/Language.h"
#include "file/File.h"
#include "image/Image.h"
#include "image/ImageFileFormat.h"
#include "platform/PathSplit.h"
#include "string/Str.h"
#include "string/TextCompare.h"

namespace XN {
namespace {
Bool IsExtension(const Str &ext, CChar8 *name) { return Compare(static_cast<CChar *>(ext), name, false) == 0; }

// The picture just read, converted in place to what the caller asked; an Image that cannot be
// converted is no import and is emptied.
Bool ConvertImported(Image &image, Int type, Int mode, Int mip_maps) {
  if (image.copyTry(image, -1, -1, -1, type, mode, mip_maps, FILTER_DEFAULT, true, false, false, false, true)) return true;
  image.del();
  return false;
}
}  // namespace

Bool Image::Export(const Str &path, Flt rgb_quality, Flt alpha_quality, Flt compression_level, Int sub_sample) const {
  Str ext = PathExtension(path);
  if (IsExtension(ext, "gfx")) return save(path);
  if (IsExtension(ext, "bmp")) return ExportBMP(path);
  if (IsExtension(ext, "png")) return ExportPNG(path, compression_level);
  if (IsExtension(ext, "jpg")) return ExportJPG(path, rgb_quality, sub_sample);
  if (IsExtension(ext, "webp")) return ExportWEBP(path, rgb_quality, alpha_quality);
  if (IsExtension(ext, "tga")) return ExportTGA(path);
  if (IsExtension(ext, "tif") || IsExtension(ext, "tiff")) return ExportTIF(path, compression_level);
  if (IsExtension(ext, "ico")) return ExportICO(path);
  if (IsExtension(ext, "icns")) return ExportICNS(path);
  if (IsExtension(ext, "dds")) return ExportDDS(path);
  return false;  // "jpeg" and unknown extensions
}

Bool Image::ImportTry(File &f, Int type, Int mode, Int mip_maps) {
  const Long start = f.pos();
  if (f.getUInt() == ImageFileMagic && f.ok() && loadData(f, true, nullptr)) return ConvertImported(*this, type, mode, mip_maps);
  using Reader = Bool (*)(Image &, File &, Int, Int, Int);
  static constexpr Reader readers[] = {
      [](Image &image, File &file, Int, Int, Int) { return image.ImportBMP(file); },
      [](Image &image, File &file, Int, Int, Int) { return image.ImportPNG(file); },
      [](Image &image, File &file, Int, Int, Int) { return image.ImportJPG(file); },
      [](Image &image, File &file, Int, Int, Int) { return image.ImportWEBP(file); },
      [](Image &image, File &file, Int, Int, Int) { return image.ImportTIF(file); },
      [](Image &image, File &file, Int t, Int m, Int mips) { return image.ImportDDS(file, t, m, mips); },
      [](Image &image, File &file, Int, Int, Int) { return image.ImportPSD(file); },
      [](Image &image, File &file, Int, Int, Int) { return image.ImportICO(file); },
  };
  for (Reader read : readers)
    if (f.pos(start) && read(*this, f, type, mode, mip_maps)) return ConvertImported(*this, type, mode, mip_maps);
  del();
  return false;
}

Bool Image::ImportTry(const Str &path, Int type, Int mode, Int mip_maps) {
  File f;
  if (!path.length()) {
    del();
    return true;
  }
  if (!f.read(path)) {
    del();
    return false;
  }
  if (ImportTry(f, type, mode, mip_maps)) return true;
  // TGA files carry no signature: tried only by their extension, after every other reader.
  if (IsExtension(PathExtension(path), "tga") && f.pos(0) && ImportTGA(f)) return ConvertImported(*this, type, mode, mip_maps);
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
