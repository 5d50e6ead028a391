// TIFF files through libtiff, at a File's current position: the TIFF's offsets count from
// there, so a TIFF stream may sit inside a larger file. libtiff reads and writes through
// callbacks over the File; its errors and warnings go to handlers of this file's own that drop
// them (the answer alone reports a failure), so no process-wide handler is touched.
#include <tiffio.h>

#include <algorithm>

#include "file/File.h"
#include "file/FileReplace.h"
#include "image/Image.h"
#include "image/ImageExportSource.h"
#include "image/ImageFileLimits.h"
#include "image/ImageFilePath.h"
#include "image/ImageType.h"
#include "memory/Memt.h"

namespace XN {
namespace {
// The File libtiff works on, where the TIFF stream starts in it, and the furthest position any
// read or write reached.
struct TiffFileClient {
  File *file;
  Long start, furthest;
};

TiffFileClient &Client(thandle_t handle) { return *static_cast<TiffFileClient *>(handle); }

tmsize_t TiffFileRead(thandle_t handle, void *data, tmsize_t n) {
  TiffFileClient &c = Client(handle);
  Int done = c.file->getBytes(data, Int(std::min<tmsize_t>(n, 0x7FFFFFFF)));
  c.furthest = std::max(c.furthest, c.file->pos());
  return done;
}

tmsize_t TiffFileWrite(thandle_t handle, void *data, tmsize_t n) {
  TiffFileClient &c = Client(handle);
  Int done = c.file->putBytes(data, Int(std::min<tmsize_t>(n, 0x7FFFFFFF)));
  c.furthest = std::max(c.furthest, c.file->pos());
  return done;
}

toff_t TiffFileSeek(thandle_t handle, toff_t offset, int origin) {
  TiffFileClient &c = Client(handle);
  const Long base = origin == SEEK_SET ? c.start : origin == SEEK_CUR ? c.file->pos() : c.file->size();
  const Long to = base + Long(offset);
  if (offset > toff_t(0x7FFFFFFFFFFFFFFF) - toff_t(base) || to < c.start || !c.file->pos(to)) return toff_t(-1);
  return toff_t(to - c.start);
}

toff_t TiffFileSize(thandle_t handle) { return toff_t(Client(handle).file->size() - Client(handle).start); }
int TiffFileClose(thandle_t) { return 0; }

int TiffQuiet(TIFF *, void *, const char *, const char *, va_list) { return 1; }  // 1: handled

// The largest block libtiff may allocate at once for its own buffers: an R8G8B8A8 picture of
// the readers' largest size.
constexpr tmsize_t TiffLargestAllocation = tmsize_t(ImageFileMaxSide) * ImageFileMaxSide * 4;

TIFF *TiffOpen(TiffFileClient &client, const char *mode) {
  TIFFOpenOptions *options = TIFFOpenOptionsAlloc();
  if (!options) return nullptr;
  TIFFOpenOptionsSetErrorHandlerExtR(options, TiffQuiet, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, TiffQuiet, nullptr);
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, TiffLargestAllocation);
  TIFF *tif = TIFFClientOpenExt("", mode, &client, TiffFileRead, TiffFileWrite, TiffFileSeek, TiffFileClose, TiffFileSize, nullptr,
                                nullptr, options);
  TIFFOpenOptionsFree(options);
  return tif;
}

// Whether the rows of type already are the samples written: 8-bit RGBA, RGB, grey or alpha,
// and I16 as 16-bit grey.
Bool TiffRowsAreSamples(Int type) {
  return type == IMAGE_R8G8B8A8 || type == IMAGE_R8G8B8 || type == IMAGE_L8 || type == IMAGE_A8 || type == IMAGE_I16;
}

// One row of source (locked) as 8-bit samples, for the types whose rows are not the samples.
void TiffRow(const Image &source, Int y, Int samples, Byte *row) {
  const Bool alpha = ImageTypeRow(source.hwType()).a > 0;
  for (Int x = 0; x < source.size().x; x++) {
    const Color c = source.color(x, y);
    if (samples == 1) {
      *row++ = alpha ? c.a : c.r;
    } else {
      *row++ = c.r, *row++ = c.g, *row++ = c.b;
      if (samples == 4) *row++ = c.a;
    }
  }
}

Bool WriteTiff(TIFF *tif, const Image &source, Flt compression) {
  const Int channels = ImageTypeRow(source.hwType()).channels, samples = channels == 2 ? 3 : channels;
  const Bool wide = source.hwType() == IMAGE_I16;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(source.size().x));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(source.size().y));
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(wide ? 16 : 8));
  TIFFSetField(tif, TIFFTAG_ORIENTATION, uint16_t(ORIENTATION_TOPLEFT));
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(samples == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB));
  const Bool lzw = compression > 0.5f;
  TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(lzw ? COMPRESSION_LZW : COMPRESSION_NONE));
  // Horizontal differencing; libtiff takes the tag only with a compression that applies it.
  TIFFSetField(tif, TIFFTAG_PREDICTOR, uint16_t(PREDICTOR_HORIZONTAL));
  // Rows that already are the samples go to libtiff as they are when uncompressed (it only
  // copies them); differencing rewrites the row it is given, so with LZW they go through a copy.
  const Bool as_samples = TiffRowsAreSamples(source.hwType()), in_place = as_samples && !lzw;
  const Int row_bytes = samples * (wide ? 2 : 1) * source.size().x;
  Memt<Byte> row;
  row.setNum(in_place ? 0 : row_bytes);
  for (Int y = 0; y < source.size().y; y++) {
    Byte *data = source.data() + Long(y) * source.pitch();
    if (!in_place) {
      if (as_samples)
        std::copy_n(data, row_bytes, row.data());
      else
        TiffRow(source, y, samples, row.data());
      data = row.data();
    }
    if (TIFFWriteScanline(tif, data, uint32_t(y), 0) < 0) return false;
  }
  return true;
}

// What the reader learnt from the tags.
struct TiffLayout {
  uint32_t width = 0, height = 0;
  uint16_t samples = 1, bits = 1, photometric = 0xFFFF, compression = COMPRESSION_NONE, format = SAMPLEFORMAT_UINT;
  tmsize_t scanline = 0;
};

// The type the samples are stored as, for whole samples without filler bits; IMAGE_NONE for the
// layouts that go through libtiff's RGBA raster.
Int TiffDirectType(const TiffLayout &t) {
  if (Long(t.scanline) * 8 != Long(t.bits) * t.samples * t.width) return IMAGE_NONE;
  if (t.format == SAMPLEFORMAT_IEEEFP) {
    if (t.bits == 32 && t.photometric == PHOTOMETRIC_MINISBLACK && t.samples == 1) return IMAGE_F32;
    if (t.bits == 32 && t.photometric == PHOTOMETRIC_RGB && t.samples == 3) return IMAGE_F32_3;
    if (t.bits == 32 && t.photometric == PHOTOMETRIC_RGB && t.samples == 4) return IMAGE_F32_4;
    return IMAGE_NONE;
  }
  if (t.format != SAMPLEFORMAT_UINT) return IMAGE_NONE;
  if (t.samples == 1 && t.photometric == PHOTOMETRIC_MINISBLACK)
    return t.bits == 8 ? IMAGE_L8 : t.bits == 16 ? IMAGE_I16 : t.bits == 24 ? IMAGE_I24 : t.bits == 32 ? IMAGE_I32 : IMAGE_NONE;
  if (t.bits == 8 && t.photometric == PHOTOMETRIC_RGB) return t.samples == 3 ? IMAGE_R8G8B8 : t.samples == 4 ? IMAGE_R8G8B8A8 : IMAGE_NONE;
  return IMAGE_NONE;
}

Bool ReadRows(TIFF *tif, const TiffLayout &t, Image &image) {
  for (uint32_t y = 0; y < t.height; y++)
    if (TIFFReadScanline(tif, image.data() + Long(y) * image.pitch(), y, 0) < 0) return false;
  return true;
}

Bool ReadStrips(TIFF *tif, const TiffLayout &t, Image &image) {
  uint32_t rows_per_strip = 0;
  uint16_t sub_h = 1, sub_v = 1;
  TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rows_per_strip);
  TIFFGetFieldDefaulted(tif, TIFFTAG_YCBCRSUBSAMPLING, &sub_h, &sub_v);
  const tmsize_t strip_size = TIFFStripSize(tif);
  if (rows_per_strip == 0 || sub_v == 0 || strip_size <= 0 || strip_size > 0x7FFFFFFF) return false;
  // A strip whose rows are just the Image's rows is decoded in place; one asking more (rows of
  // subsampled chroma rounded up) or Image rows with padding go through a strip buffer.
  Memt<Byte> strip;
  for (uint32_t row = 0; row < t.height; row += rows_per_strip) {
    const uint32_t n = std::min(rows_per_strip, t.height - row);
    const tmsize_t asked = std::min<tmsize_t>(tmsize_t((n + sub_v - 1) / sub_v * sub_v) * t.scanline, strip_size),
                   rows = tmsize_t(n) * t.scanline;
    Byte *at = image.data() + Long(row) * image.pitch();
    const Bool in_place = image.pitch() == t.scanline && asked == rows;
    if (!in_place && !strip.elms()) strip.setNum(Int(strip_size));
    if (TIFFReadEncodedStrip(tif, TIFFComputeStrip(tif, row, 0), in_place ? at : strip.data(), asked) != rows) return false;
    if (!in_place)
      for (uint32_t i = 0; i < n; i++) std::copy_n(strip.data() + Long(i) * t.scanline, t.scanline, at + Long(i) * image.pitch());
    if (rows_per_strip >= t.height - row) break;
  }
  return true;
}

// Tile by tile, each tile's rows copied into the Image as far as the picture reaches.
Bool ReadTiles(TIFF *tif, const TiffLayout &t, Image &image) {
  uint32_t tile_w = 0, tile_h = 0;
  TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tile_w);
  TIFFGetField(tif, TIFFTAG_TILELENGTH, &tile_h);
  const tmsize_t tile_size = TIFFTileSize(tif), tile_row = TIFFTileRowSize(tif);
  if (tile_w == 0 || tile_h == 0 || tile_size <= 0 || tile_size > 0x7FFFFFFF || tile_row * tile_h != tile_size) return false;
  const Long pixel = t.scanline / t.width;
  Memt<Byte> tile;
  tile.setNum(Int(tile_size));
  for (uint32_t y = 0; y < t.height; y += tile_h)
    for (uint32_t x = 0; x < t.width; x += tile_w) {
      if (TIFFReadEncodedTile(tif, TIFFComputeTile(tif, x, y, 0, 0), tile.data(), tile_size) != tile_size) return false;
      const uint32_t rows = std::min(tile_h, t.height - y), columns = std::min(tile_w, t.width - x);
      for (uint32_t i = 0; i < rows; i++)
        std::copy_n(tile.data() + Long(i) * tile_row, columns * pixel, image.data() + Long(y + i) * image.pitch() + x * pixel);
      if (tile_w >= t.width - x) break;
    }
  return true;
}

// Samples straight into the Image rows, for the layouts the engine has a type for.
Bool ReadDirect(TIFF *tif, const TiffLayout &t, Image &image) {
  const Int type = TiffDirectType(t);
  if (type == IMAGE_NONE || !image.createTry(Int(t.width), Int(t.height), 1, type, IMAGE_MODE_MEMORY, 1)) return false;
  if (TIFFIsTiled(tif)) return ReadTiles(tif, t, image);
  return t.compression == COMPRESSION_NONE ? ReadRows(tif, t, image) : ReadStrips(tif, t, image);
}

// Everything else through libtiff's RGBA raster, then down to grey or RGB where the samples
// had no more.
Bool ReadRaster(TIFF *tif, const TiffLayout &t, Image &image) {
  if (!image.createTry(Int(t.width), Int(t.height), 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1) || image.pitch() != t.width * 4 ||
      !TIFFReadRGBAImageOriented(tif, t.width, t.height, reinterpret_cast<uint32_t *>(image.data()), ORIENTATION_TOPLEFT, 1))
    return false;
  if (t.photometric == PHOTOMETRIC_PALETTE || (t.samples != 1 && t.samples != 3)) return true;
  return image.copyTry(image, -1, -1, -1, t.samples == 1 ? IMAGE_L8 : IMAGE_R8G8B8, IMAGE_MODE_MEMORY, 1, FILTER_DEFAULT, true);
}

Bool ReadTiff(TIFF *tif, const TiffFileClient &client, Image &image) {
  TiffLayout t;
  if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &t.width) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &t.height)) return false;
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &t.samples);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &t.bits);
  TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &t.photometric);
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &t.compression);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &t.format);
  t.scanline = TIFFScanlineSize(tif);
  // Sizes are checked before anything is allocated; uncompressed samples must fit in the File.
  if (t.width < 1 || t.height < 1 || t.width > uint32_t(ImageFileMaxSide) || t.height > uint32_t(ImageFileMaxSide) || t.scanline <= 0)
    return false;
  if (t.compression == COMPRESSION_NONE && Long(t.scanline) * t.height > client.file->size() - client.start) return false;
  return ReadDirect(tif, t, image) || ReadRaster(tif, t, image);
}
}  // namespace

Bool Image::ExportTIF(File &f, Flt compression) const {
  ImageExportSource source;
  if (!source.lock(*this, IMAGE_R8G8B8A8, ImageTypeNotBlocks)) return false;
  TiffFileClient client{&f, f.pos(), f.pos()};
  Bool ok = false;
  if (TIFF *tif = TiffOpen(client, "w")) {
    ok = WriteTiff(tif, *source, compression);
    TIFFClose(tif);
    ok = f.pos(client.furthest) && ok && f.ok();
  }
  return ok;
}

Bool Image::ImportTIF(File &f) {
  TiffFileClient client{&f, f.pos(), f.pos()};
  Bool ok = false;
  if (TIFF *tif = TiffOpen(client, "r")) {
    ok = ReadTiff(tif, client, *this);
    TIFFClose(tif);
    ok = f.pos(client.furthest) && ok && f.ok();
  }
  if (!ok) del();  // a failed import never leaves a partly filled Image
  return ok;
}

Bool Image::ExportTIF(const Str &name, Flt compression) const {
  return SaveFile(name, [&](File &f) { return ExportTIF(f, compression); });
}

Bool Image::ImportTIF(const Str &name) {
  return ReadImageFile(*this, name, [&](File &f) { return ImportTIF(f); });
}
}  // namespace XN
