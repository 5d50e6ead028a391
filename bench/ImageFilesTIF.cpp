// TIFF export and import against direct libtiff scanline calls with the same pixels and
// settings (8-bit RGBA, contiguous samples, the library's default strip size; uncompressed, and
// LZW with horizontal differencing), through the library's client callbacks over a byte vector
// for the direct calls and a File in memory for the engine, at 256 x 256 and 2048 x 2048, side
// by side.
#include <tiffio.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "ImageFileBench.h"

using namespace XN;
using namespace XNBench;  // BENCHMARK_CAPTURE names its function without a namespace

namespace {
// The bytes the direct calls read (data, size) or write (written, which data and size then
// show), and the position in them.
struct TifBenchStream {
  const Byte *data = nullptr;
  size_t size = 0, pos = 0;
  XNBench::FileBytes written;
};

TifBenchStream &TifBenchOf(thandle_t handle) { return *static_cast<TifBenchStream *>(handle); }

tmsize_t TifBenchRead(thandle_t handle, void *data, tmsize_t n) {
  TifBenchStream &s = TifBenchOf(handle);
  const size_t done = std::min(size_t(n), s.size - std::min(s.pos, s.size));
  if (done) std::memcpy(data, s.data + s.pos, done);
  s.pos += done;
  return tmsize_t(done);
}

tmsize_t TifBenchWrite(thandle_t handle, void *data, tmsize_t n) {
  TifBenchStream &s = TifBenchOf(handle);
  if (s.pos + size_t(n) > s.written.size()) s.written.resize(s.pos + size_t(n));
  std::memcpy(s.written.data() + s.pos, data, size_t(n));
  s.pos += size_t(n);
  s.data = s.written.data();
  s.size = s.written.size();
  return n;
}

toff_t TifBenchSeek(thandle_t handle, toff_t offset, int origin) {
  TifBenchStream &s = TifBenchOf(handle);
  s.pos = size_t(offset) + (origin == SEEK_SET ? 0 : origin == SEEK_CUR ? s.pos : s.size);
  return toff_t(s.pos);
}

toff_t TifBenchSize(thandle_t handle) { return toff_t(TifBenchOf(handle).size); }
int TifBenchClose(thandle_t) { return 0; }

// Library errors end the benchmark program: the pictures and bytes are the benchmark's own.
// Warnings are not printed: reading four samples without an ExtraSamples tag (as both sides
// write them) warns on every file.
TIFF *TifBenchOpen(TifBenchStream &s, const char *mode) {
  TIFFSetWarningHandler(nullptr);
  TIFF *tif = TIFFClientOpen("", mode, &s, TifBenchRead, TifBenchWrite, TifBenchSeek, TifBenchClose, TifBenchSize, nullptr, nullptr);
  if (!tif) std::abort();
  return tif;
}

XNBench::FileBytes TifDirectEncode(const Image &image, Bool lzw) {
  TifBenchStream s;
  TIFF *tif = TifBenchOpen(s, "w");
  const Int width = image.size().x, height = image.size().y;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height));
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(4));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
  TIFFSetField(tif, TIFFTAG_ORIENTATION, uint16_t(ORIENTATION_TOPLEFT));
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
  TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(lzw ? COMPRESSION_LZW : COMPRESSION_NONE));
  // Differencing rewrites the row it is given, so those rows go through a copy.
  if (lzw) TIFFSetField(tif, TIFFTAG_PREDICTOR, uint16_t(PREDICTOR_HORIZONTAL));
  XNBench::FileBytes row(size_t(width) * 4);
  for (Int y = 0; y < height; y++) {
    Byte *data = image.data() + Long(y) * image.pitch();
    if (lzw) {
      std::copy_n(data, row.size(), row.data());
      data = row.data();
    }
    if (TIFFWriteScanline(tif, data, uint32_t(y), 0) < 0) std::abort();
  }
  TIFFClose(tif);
  return std::move(s.written);
}

XNBench::FileBytes TifDirectEncodeNone(const Image &image) { return TifDirectEncode(image, false); }
XNBench::FileBytes TifDirectEncodeLZW(const Image &image) { return TifDirectEncode(image, true); }

void TifDirectDecode(const XNBench::FileBytes &bytes, XNBench::Pixels &pixels) {
  TifBenchStream s{bytes.data(), bytes.size(), 0, {}};
  TIFF *tif = TifBenchOpen(s, "r");
  uint32_t width = 0, height = 0;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
  const size_t pitch = size_t(TIFFScanlineSize(tif));
  pixels.resize(pitch * height);
  for (uint32_t y = 0; y < height; y++)
    if (TIFFReadScanline(tif, pixels.data() + pitch * y, y, 0) < 0) std::abort();
  TIFFClose(tif);
}

Bool TifExportNone(const Image &image, File &f) { return image.ExportTIF(f, -1); }
Bool TifExportLZW(const Image &image, File &f) { return image.ExportTIF(f, 0.6f); }
Bool TifImport(Image &image, File &f) { return image.ImportTIF(f); }
}  // namespace

BENCHMARK_CAPTURE(ExportLoop, ExportTIFNone, TifExportNone)->Arg(256)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DirectWriteLoop, DirectTIFWriteNone, TifDirectEncodeNone)->Arg(256)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ImportLoop, ImportTIFNone, TifDirectEncodeNone, TifImport)->Arg(256)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DirectReadLoop, DirectTIFReadNone, TifDirectEncodeNone, TifDirectDecode)->Arg(256)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExportLoop, ExportTIFLZW, TifExportLZW)->Arg(256)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DirectWriteLoop, DirectTIFWriteLZW, TifDirectEncodeLZW)->Arg(256)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ImportLoop, ImportTIFLZW, TifDirectEncodeLZW, TifImport)->Arg(256)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DirectReadLoop, DirectTIFReadLZW, TifDirectEncodeLZW, TifDirectDecode)->Arg(256)->Arg(2048)->Unit(benchmark::kMillisecond);
