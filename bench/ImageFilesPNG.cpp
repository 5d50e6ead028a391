// PNG export and import against direct libpng calls with the same pixels and settings (8-bit
// RGBA, the library's default compression level, a plain byte buffer), at 65 x 65 and
// 1024 x 1024, side by side.
#include <png.h>

#include <csetjmp>

#include "ImageFileBench.h"
#include "../tests/engine/image/PlainPngIO.h"

using namespace XN;
using namespace XNBench;  // BENCHMARK_CAPTURE names its function without a namespace

namespace {
XNBench::FileBytes PngDirectEncode(const Image &image) {
  XNBench::FileBytes out;
  std::vector<png_bytep> rows(size_t(image.size().y));
  // The row pointers aim into the image itself, so no pixels are copied. Stepping by pitch() keeps
  // them right when rows are padded, and Long widens the product before it can overflow.
  for (Int y = 0; y < image.size().y; y++) rows[size_t(y)] = image.data() + Long(y) * image.pitch();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // With no error handlers given, libpng reports an error by jumping back here with a nonzero
  // value, which skips the block and goes on to the destroy call. The vectors are built before
  // this point, so a jump bypasses no destructor.
  if (!setjmp(png_jmpbuf(png))) {
    png_set_write_fn(png, &out, XNTest::PngToVector, nullptr);
    png_set_IHDR(png, info, image.size().x, image.size().y, 8, PNG_COLOR_TYPE_RGBA, 0, 0, 0);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, info);
  }
  png_destroy_write_struct(&png, &info);
  return out;
}

void PngDirectDecode(const XNBench::FileBytes &bytes, XNBench::Pixels &pixels) {
  // libpng keeps only the cursor's address, so it has to outlive every read below.
  XNTest::PngCursor cursor{bytes.data(), bytes.size()};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows;
  if (!setjmp(png_jmpbuf(png))) {
    png_set_read_fn(png, &cursor, XNTest::PngFromCursor);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // No transforms are requested, so four bytes a pixel holds only for 8-bit RGBA input, as
    // PngDirectEncode writes: 65 x 65 takes 16,900 bytes, with row 1 at 260.
    pixels.resize(size_t(w) * h * 4);
    rows.resize(h);
    // Taken after the resize, which may move the buffer.
    for (png_uint_32 y = 0; y < h; y++) rows[y] = pixels.data() + size_t(y) * w * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
}

Bool PngExport(const Image &image, File &f) { return image.ExportPNG(f, -1); }
Bool PngImport(Image &image, File &f) { return image.ImportPNG(f); }
}  // namespace

BENCHMARK_CAPTURE(ExportLoop, ExportPNG, PngExport)->Arg(65)->Arg(1024);
BENCHMARK_CAPTURE(DirectWriteLoop, DirectPNGWrite, PngDirectEncode)->Arg(65)->Arg(1024);
// Both read cases get their files from PngDirectEncode, so ExportPNG's output does not affect
// them.
BENCHMARK_CAPTURE(ImportLoop, ImportPNG, PngDirectEncode, PngImport)->Arg(65)->Arg(1024);
BENCHMARK_CAPTURE(DirectReadLoop, DirectPNGRead, PngDirectEncode, PngDirectDecode)->Arg(65)->Arg(1024);
