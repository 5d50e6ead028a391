// PNG export and import against direct libpng calls with the same pixels and settings (8-bit
// RGBA, the library's default compression level, a File in memory against a plain buffer), at
// 65 x 65 and 1024 x 1024, side by side.
#include <benchmark/benchmark.h>
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "../tests/engine/image/PlainPngIO.h"
#include "file/File.h"
#include "image/Image.h"

using namespace XN;

namespace {
const Image &Picture(Int side) {
  static Image small, large;
  Image &image = side == 65 ? small : large;
  if (!image.type()) {
    image.create(side, side, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY);
    for (Int y = 0; y < side; y++)
      for (Int x = 0; x < side; x++) image.setColor(x, y, Color(Byte(x * 3), Byte(y * 5), Byte((x ^ y) * 7), Byte(255 - x)));
  }
  return image;
}

// The same picture written with libpng alone.
std::vector<Byte> DirectEncode(const Image &image) {
  std::vector<Byte> out;
  std::vector<png_bytep> rows(size_t(image.size().y));
  for (Int y = 0; y < image.size().y; y++) rows[size_t(y)] = image.data() + Long(y) * image.pitch();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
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

void DirectDecode(const std::vector<Byte> &bytes, std::vector<Byte> &pixels) {
  XNTest::PngCursor cursor{bytes.data(), bytes.size()};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows;
  if (!setjmp(png_jmpbuf(png))) {
    png_set_read_fn(png, &cursor, XNTest::PngFromCursor);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    pixels.resize(size_t(w) * h * 4);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; y++) rows[y] = pixels.data() + size_t(y) * w * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
}

void BM_ExportPNG(benchmark::State &state) {
  const Image &image = Picture(Int(state.range(0)));
  for (auto _ : state) {
    File f;
    f.writeMem();
    if (!image.ExportPNG(f, -1)) state.SkipWithError("export failed");
    benchmark::DoNotOptimize(f.size());
  }
}
void BM_DirectPNGWrite(benchmark::State &state) {
  const Image &image = Picture(Int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(DirectEncode(image).size());
}
void BM_ImportPNG(benchmark::State &state) {
  std::vector<Byte> bytes = DirectEncode(Picture(Int(state.range(0))));
  for (auto _ : state) {
    File f(bytes.data(), Int(bytes.size()));
    Image image;
    if (!image.ImportPNG(f)) state.SkipWithError("import failed");
    benchmark::DoNotOptimize(image.data());
  }
}
void BM_DirectPNGRead(benchmark::State &state) {
  std::vector<Byte> bytes = DirectEncode(Picture(Int(state.range(0)))), pixels;
  for (auto _ : state) {
    DirectDecode(bytes, pixels);
    benchmark::DoNotOptimize(pixels.data());
  }
}
}  // namespace

BENCHMARK(BM_ExportPNG)->Arg(65)->Arg(1024);
BENCHMARK(BM_DirectPNGWrite)->Arg(65)->Arg(1024);
BENCHMARK(BM_ImportPNG)->Arg(65)->Arg(1024);
BENCHMARK(BM_DirectPNGRead)->Arg(65)->Arg(1024);
