// Windows bitmaps: 8-bit grey with a palette, 24-bit and 32-bit files written; 8-, 24- and
// 32-bit files read with the 40-, 108- and 124-byte info headers, no compression or the
// standard BGRA bit fields, pixels where the file header says.
#include <cstring>
#include <vector>

#include "file/File.h"
#include "file/FileReplace.h"
#include "image/BgrRows.h"
#include "image/ByteOrder.h"
#include "image/Image.h"
#include "image/ImageExportSource.h"
#include "image/ImageFilePath.h"
#include "image/ImageFileLimits.h"
#include "math/Vec2.h"
#include "memory/Memory.h"

namespace XN {
namespace {
constexpr Int BmpFileHeader = 14, BmpInfoHeader = 40;

// Reads an info header and the pixels into image; pixel_pos (-1: right after the palette) is
// where the rows start. Icon rules (size given): the entry's size, palette entry 0 transparent.
Bool ReadBmpBody(Image &image, File &f, const VecI2 *size, Long pixel_pos) {
  Byte h[124];
  if (!f.get(h, 4)) return false;
  UInt header_size = GetLE32(h);
  if (header_size != 40 && header_size != 108 && header_size != 124) return false;
  if (!f.get(h + 4, Int(header_size) - 4)) return false;
  Int width = Int(GetLE32(h + 4)), height = Int(GetLE32(h + 8)), bits = Int(GetLE16(h + 14));
  UInt compression = GetLE32(h + 16), colors_used = GetLE32(h + 32);
  if (GetLE16(h + 12) != 1 || (bits != 8 && bits != 24 && bits != 32)) return false;
  if (compression == 3) {
    // Bit fields: only the standard layout, which reads as plain BGRA; the 40-byte header has
    // its three masks after it.
    if (bits != 32) return false;
    if (header_size == 40 && !f.get(h + 40, 12)) return false;
    if (GetLE32(h + 40) != 0x00FF0000u || GetLE32(h + 44) != 0x0000FF00u || GetLE32(h + 48) != 0x000000FFu) return false;
    if (header_size > 40 && GetLE32(h + 52) != 0xFF000000u && GetLE32(h + 52) != 0) return false;
  } else if (compression != 0) {
    return false;  // run-length and embedded formats
  }
  if (size) {
    width = size->x;
    height = size->y;
  }
  if (width < 1 || height < 1 || width > ImageFileMaxSide || height > ImageFileMaxSide) return false;

  Color palette[256] = {};
  if (bits == 8) {
    Int count = colors_used == 0 || colors_used > 256 ? 256 : Int(colors_used);
    Byte entries[1024];
    if (!f.get(entries, 4 * count)) return false;
    for (Int i = 0; i < count; i++) palette[i] = Color(entries[4 * i + 2], entries[4 * i + 1], entries[4 * i], size && i == 0 ? 0 : 255);
  }
  if (pixel_pos >= 0 && !f.pos(pixel_pos)) return false;
  Int file_bpp = bits / 8, row_bytes = Int(file_bpp) * width, pad = Align4(row_bytes) - row_bytes;
  if (Long(Align4(row_bytes)) * height - pad > f.left()) return false;  // the rows must be there
  Int type = bits == 32 || (bits == 8 && size) ? IMAGE_B8G8R8A8 : IMAGE_R8G8B8;
  if (!image.createTry(width, height, 1, type, IMAGE_MODE_MEMORY, 1)) return false;
  std::vector<Byte> indexes(size_t(bits == 8 ? width : 0));
  for (Int y = height - 1; y >= 0; y--) {
    Byte *row = image.data() + Long(y) * image.pitch();
    if (bits == 8) {
      f.get(indexes.data(), width);
      for (Int x = 0; x < width; x++) image.setColor(x, y, palette[indexes[size_t(x)]]);
    } else {
      f.get(row, row_bytes);
      if (bits == 24)
        for (Int x = 0; x < width; x++) std::swap(row[3 * x], row[3 * x + 2]);
    }
    if (y && pad) f.pos(f.pos() + pad);  // the last row's padding may be missing
  }
  return f.ok();
}
}  // namespace

Bool Image::ExportBMPBody(File &f, Byte bytes_per_pixel, const VecI2 *size) const {
  Int width = size_.x, height = size_.y, row_bytes = Int(bytes_per_pixel) * width, pad = Align4(row_bytes) - row_bytes;
  Byte h[BmpInfoHeader] = {};
  PutLE32(h, BmpInfoHeader);
  PutLE32(h + 4, UInt(size ? size->x : width));
  PutLE32(h + 8, UInt(size ? size->y : height));
  PutLE16(h + 12, 1);
  PutLE16(h + 14, 8u * bytes_per_pixel);
  PutLE32(h + 20, UInt(Align4(row_bytes) * height));
  PutLE32(h + 24, 2834);
  PutLE32(h + 28, 2834);
  if (bytes_per_pixel == 1) {
    PutLE32(h + 32, 256);
    PutLE32(h + 36, 256);
  }
  f.put(h, BmpInfoHeader);
  if (bytes_per_pixel == 1) {
    Byte palette[1024];
    for (Int i = 0; i < 256; i++) palette[4 * i] = palette[4 * i + 1] = palette[4 * i + 2] = Byte(i), palette[4 * i + 3] = 255;
    f.put(palette, 1024);
  }
  std::vector<Byte> row(size_t(row_bytes) + 4, 0);
  for (Int y = height - 1; y >= 0; y--) {
    BgrRow(*this, y, bytes_per_pixel, row.data());
    std::memset(row.data() + row_bytes, 0, 4);
    f.put(row.data(), row_bytes + pad);
  }
  return f.ok();
}

Bool Image::ExportBMP(File &f) const {
  ImageExportSource source;
  if (!source.lock(*this, IMAGE_B8G8R8A8, ImageTypeNotBlocks)) return false;
  Int bytes = BgrBytesPerPixel(type()), row_bytes = Align4(bytes * source->size().x);
  Int offset = BmpFileHeader + BmpInfoHeader + (bytes == 1 ? 1024 : 0);
  Byte h[BmpFileHeader] = {'B', 'M'};
  PutLE32(h + 2, UInt(Long(row_bytes) * source->size().y + offset));
  PutLE32(h + 10, UInt(offset));
  return f.put(h, BmpFileHeader) && source->ExportBMPBody(f, Byte(bytes), nullptr);
}

Bool Image::ImportBMPBody(File &f, const VecI2 *size) {
  if (ReadBmpBody(*this, f, size, -1)) return true;
  del();
  return false;
}

Bool Image::ImportBMP(File &f) {
  Long start = f.pos();
  Byte h[BmpFileHeader];
  if (f.get(h, BmpFileHeader) && h[0] == 'B' && h[1] == 'M') {
    // The pixels start where the file header says, at least after the headers.
    Long pixels = start + GetLE32(h + 10);
    if (pixels >= start + BmpFileHeader + BmpInfoHeader && pixels <= f.size() && ReadBmpBody(*this, f, nullptr, pixels)) return true;
  }
  del();
  return false;
}

Bool Image::ExportBMP(const Str &name) const {
  return SaveFile(name, [&](File &f) { return ExportBMP(f); });
}

Bool Image::ImportBMP(const Str &name) {
  return ReadImageFile(*this, name, [&](File &f) { return ImportBMP(f); });
}
}  // namespace XN
