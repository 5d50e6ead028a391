// PNG files through libpng, at a File's current position. libpng reports errors by longjmp to
// png_jmpbuf: the functions that arm it hold nothing with a destructor, so the frames it skips
// own nothing; the Images, locks and row pointers live in their callers.
#include <png.h>

#include <csetjmp>
#include <vector>

#include "file/File.h"
#include "file/FileReplace.h"
#include "image/Image.h"
#include "image/ImageExportSource.h"
#include "image/ImageFilePath.h"
#include "image/ImageFileLimits.h"
#include "math/Rounding.h"

namespace XN {
namespace {
void PngFileRead(png_structp png, png_bytep data, png_size_t length) {
  File &f = *static_cast<File *>(png_get_io_ptr(png));
  if (length > 0x7FFFFFFF || !f.get(data, Int(length))) png_error(png, "Read Error");
}

void PngFileWrite(png_structp png, png_bytep data, png_size_t length) {
  File &f = *static_cast<File *>(png_get_io_ptr(png));
  if (length > 0x7FFFFFFF || !f.put(data, Int(length))) png_error(png, "Write Error");
}

// Errors jump back into the armed frame without a message, warnings are dropped: the answer
// alone reports a failure.
void PngQuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngQuietWarning(png_structp, png_const_charp) {}

// The PNG colour type and bit depth that store hw_type directly; false for the others.
Bool PngLayout(Int hw_type, Int &color_type, Int &depth) {
  depth = 8;
  switch (hw_type) {
    case IMAGE_R8G8B8A8: color_type = PNG_COLOR_TYPE_RGBA; return true;
    case IMAGE_R8G8B8: color_type = PNG_COLOR_TYPE_RGB; return true;
    case IMAGE_L8:
    case IMAGE_A8: color_type = PNG_COLOR_TYPE_GRAY; return true;
    case IMAGE_L8A8: color_type = PNG_COLOR_TYPE_GRAY_ALPHA; return true;
    case IMAGE_I16: color_type = PNG_COLOR_TYPE_GRAY, depth = 16; return true;
    default: return false;
  }
}

Bool PngTakes(Int hw_type) {
  Int color_type, depth;
  return PngLayout(hw_type, color_type, depth);
}

struct PngWrite {
  Int width, height, color_type, depth, zlib_level;  // zlib_level < 0: the library's default
  png_bytep *rows;
};

Bool WritePngStream(File &f, const PngWrite &w) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngQuietError, PngQuietWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  if (w.zlib_level >= 0) png_set_compression_level(png, w.zlib_level);
  png_set_write_fn(png, &f, PngFileWrite, nullptr);
  png_set_IHDR(png, info, UInt(w.width), UInt(w.height), w.depth, w.color_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  if (w.depth == 16) png_set_swap(png);  // the Image holds 16-bit samples little-endian
  png_write_image(png, w.rows);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return f.ok();
}

// What the reader learnt from the header, and where it puts the rows.
struct PngRead {
  Int width = 0, height = 0, type = IMAGE_NONE;
  Image *image;
  std::vector<png_bytep> *rows;
};

// The PNG's type after the transformations the engine asks for; IMAGE_NONE for the others.
Int PngImportType(Int color_type, Int channels, Int depth) {
  if (color_type == PNG_COLOR_TYPE_GRAY && channels == 1) return depth == 8 ? IMAGE_L8 : depth == 16 ? IMAGE_I16 : IMAGE_NONE;
  if (depth != 8) return IMAGE_NONE;
  if (color_type == PNG_COLOR_TYPE_RGB && channels == 3) return IMAGE_R8G8B8;
  if (color_type == PNG_COLOR_TYPE_GRAY_ALPHA && channels == 2) return IMAGE_L8A8;
  if (color_type == PNG_COLOR_TYPE_RGBA && channels == 4) return IMAGE_R8G8B8A8;
  return IMAGE_NONE;
}

Bool ReadPngStream(File &f, PngRead &r) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngQuietError, PngQuietWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &f, PngFileRead);
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  png_uint_32 width, height;
  int depth, color_type;
  png_get_IHDR(png, info, &width, &height, &depth, &color_type, nullptr, nullptr, nullptr);
  // Plain 16-bit grey stays 16-bit (I16, samples swapped to little-endian); every other 16-bit
  // layout, grey with a transparent key among them (grey and alpha once expanded, which has no
  // 16-bit type), keeps the high byte of each sample.
  const Bool transparent_key = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (depth == 16) {
    if (color_type != PNG_COLOR_TYPE_GRAY || transparent_key)
      png_set_strip_16(png);
    else
      png_set_swap(png);
  }
  if (color_type == PNG_COLOR_TYPE_PALETTE || depth < 8 || transparent_key) png_set_expand(png);
  double file_gamma;
  if (png_get_gAMA(png, info, &file_gamma)) png_set_gamma(png, 2.2, file_gamma);
  png_read_update_info(png, info);
  png_get_IHDR(png, info, &width, &height, &depth, &color_type, nullptr, nullptr, nullptr);
  r.type = PngImportType(color_type, png_get_channels(png, info), depth);
  // Sizes are checked before anything is allocated.
  if (r.type == IMAGE_NONE || width > png_uint_32(ImageFileMaxSide) || height > png_uint_32(ImageFileMaxSide) ||
      !r.image->createTry(Int(width), Int(height), 1, r.type, IMAGE_MODE_MEMORY, 1)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  r.rows->resize(height);
  for (png_uint_32 y = 0; y < height; y++) (*r.rows)[y] = r.image->data() + Long(y) * r.image->pitch();
  png_read_image(png, r.rows->data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return f.ok();
}
}  // namespace

Bool Image::ExportPNG(File &f, Flt compression_level) const {
  ImageExportSource source;
  if (!source.lock(*this, IMAGE_R8G8B8A8, PngTakes)) return false;
  PngWrite w{source->size().x, source->size().y, 0, 8, -1, nullptr};
  PngLayout(source->hwType(), w.color_type, w.depth);
  if (compression_level >= 0) {
    Int level = RoundInt(compression_level * 9);
    w.zlib_level = level < 0 ? 0 : level > 9 ? 9 : level;
  }
  std::vector<png_bytep> rows(size_t(w.height));
  for (Int y = 0; y < w.height; y++) rows[size_t(y)] = source->data() + Long(y) * source->pitch();
  w.rows = rows.data();
  return WritePngStream(f, w);
}

Bool Image::ImportPNG(File &f) {
  Byte signature[8];
  f.get(signature, 8);
  std::vector<png_bytep> rows;
  PngRead r{0, 0, IMAGE_NONE, this, &rows};
  if (png_sig_cmp(signature, 0, 8) || !ReadPngStream(f, r)) {
    del();  // a failed import never leaves a partly filled Image
    return false;
  }
  return true;
}
Bool Image::ExportPNG(const Str &name, Flt compression_level) const {
  return SaveFile(name, [&](File &f) { return ExportPNG(f, compression_level); });
}

Bool Image::ImportPNG(const Str &name) {
  return ReadImageFile(*this, name, [&](File &f) { return ImportPNG(f); });
}
}  // namespace XN
