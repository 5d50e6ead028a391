// Image conversion and resampling against plain reference loops and stb_image_resize.
// Pairs: equal-size R8G8B8 to B8G8R8A8 and the FILTER_LINEAR halving of 2048 x 2048 against
// a plain loop each; separable Catmull-Rom resizing of 2048 x 2048 R8G8B8A8 to 1024 and to 4096
// against stb_image_resize's Catmull-Rom filter. FILTER_DEFAULT resizing and a full mip chain
// report megapixels per second. Every case checks the checksum of its result once, so a faster
// run never hides a changed result.
#include <benchmark/benchmark.h>
#include <stb/stb_image_resize.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "image/FilterType.h"
#include "image/Image.h"
#include "image/MemoryImageDevice.h"

using namespace XN;

namespace {
constexpr Int ResampleSide = 2048;

std::uint64_t PixelChecksum(const Byte *data, Long size) {
  std::uint64_t h = 14695981039346656037ull;
  for (Long i = 0; i < size; i++) h = (h ^ data[i]) * 1099511628211ull;
  return h;
}

// A picture with gradients, edges and varying alpha.
void Picture(Image &image, Int type, Int side) {
  image.create(side, side, 1, type, IMAGE_MODE_MEMORY);
  for (Int y = 0; y < side; y++)
    for (Int x = 0; x < side; x++) image.setColor(x, y, Color(Byte(x >> 3), Byte(y >> 3), Byte((x ^ y) & 0xFF), Byte(x * 7 + y * 3)));
}

// Stops the benchmark with an error when the result differs from the frozen one.
void Check(benchmark::State &state, const Byte *data, Long size, std::uint64_t expected) {
  std::uint64_t got = PixelChecksum(data, size);
  if (got != expected) state.SkipWithError(("checksum " + std::to_string(got)).c_str());
}

// Times Image::copySoftware of the picture in src_type into a side x side image of dest_type.
void Conversion(benchmark::State &state, Int src_type, Int side, Int dest_type, Int filter, std::uint64_t checksum) {
  Image src, dest;
  Picture(src, src_type, ResampleSide);
  dest.create(side, side, 1, dest_type, IMAGE_MODE_MEMORY);
  // One copy before timing, so that the first writes into the new level's pages (a page fault
  // each, costly in a virtual machine) are not timed, as the references' zero-filled
  // destinations are not.
  src.copySoftware(dest, filter, true, false, false, 1);
  for (auto _ : state) src.copySoftware(dest, filter, true, false, false, 1);
  Check(state, dest.data(), dest.memUsage(), checksum);
}

void ImageRGBToBGRA(benchmark::State &state) { Conversion(state, IMAGE_R8G8B8, ResampleSide, IMAGE_B8G8R8A8, FILTER_DEFAULT, 7003684700576082725u); }
BENCHMARK(ImageRGBToBGRA)->Unit(benchmark::kMillisecond);

void ReferenceRGBToBGRA(benchmark::State &state) {
  Image src;
  Picture(src, IMAGE_R8G8B8, ResampleSide);
  std::vector<Byte> dest(size_t(ResampleSide) * ResampleSide * 4);
  for (auto _ : state) {
    const Byte *s = src.data();
    Byte *d = dest.data();
    for (Long i = 0; i < Long(ResampleSide) * ResampleSide; i++, s += 3, d += 4) {
      d[0] = s[2];
      d[1] = s[1];
      d[2] = s[0];
      d[3] = 255;
    }
    benchmark::DoNotOptimize(dest.data());
  }
  Check(state, dest.data(), Long(dest.size()), 7003684700576082725u);
}
BENCHMARK(ReferenceRGBToBGRA)->Unit(benchmark::kMillisecond);

void ImageHalveLinear(benchmark::State &state) { Conversion(state, IMAGE_R8G8B8A8, ResampleSide / 2, IMAGE_R8G8B8A8, FILTER_LINEAR, 2249026673816625957u); }
BENCHMARK(ImageHalveLinear)->Unit(benchmark::kMillisecond);

void ReferenceHalveLinear(benchmark::State &state) {
  Image src;
  Picture(src, IMAGE_R8G8B8A8, ResampleSide);
  Int half = ResampleSide / 2;
  std::vector<Byte> dest(size_t(half) * half * 4);
  for (auto _ : state) {
    for (Int y = 0; y < half; y++) {
      const Byte *r0 = src.data() + Long(2 * y) * src.pitch(), *r1 = r0 + src.pitch();
      Byte *d = dest.data() + Long(y) * half * 4;
      for (Int x = 0; x < half; x++, r0 += 8, r1 += 8, d += 4)
        for (Int c = 0; c < 4; c++) d[c] = Byte((r0[c] + r0[c + 4] + r1[c] + r1[c + 4] + 2) >> 2);
    }
    benchmark::DoNotOptimize(dest.data());
  }
  Check(state, dest.data(), Long(dest.size()), 2249026673816625957u);
}
BENCHMARK(ReferenceHalveLinear)->Unit(benchmark::kMillisecond);

void ImageCatmullRom(benchmark::State &state) {
  Int side = Int(state.range(0));
  Conversion(state, IMAGE_R8G8B8A8, side, IMAGE_R8G8B8A8, FILTER_CATMULL_ROM, side == 1024 ? 4507900957162485252u : 17308681120440692136u);
}
BENCHMARK(ImageCatmullRom)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

void StbCatmullRom(benchmark::State &state) {
  Int side = Int(state.range(0));
  Image src;
  Picture(src, IMAGE_R8G8B8A8, ResampleSide);
  std::vector<Byte> dest(size_t(side) * side * 4);
  for (auto _ : state)
    stbir_resize_uint8_generic(src.data(), ResampleSide, ResampleSide, Int(src.pitch()), dest.data(), side, side, side * 4, 4, STBIR_ALPHA_CHANNEL_NONE, 0,
                               STBIR_EDGE_CLAMP, STBIR_FILTER_CATMULLROM, STBIR_COLORSPACE_LINEAR, nullptr);
  Check(state, dest.data(), Long(dest.size()), side == 1024 ? 4507900957162485252u : 1919198889124843272u);
}
BENCHMARK(StbCatmullRom)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

void ImageDefaultResize(benchmark::State &state) {
  Int side = Int(state.range(0));
  Conversion(state, IMAGE_R8G8B8A8, side, IMAGE_R8G8B8A8, FILTER_DEFAULT, side == 1536 ? 3505527004484917238u : 5368151958617630041u);
  state.counters["MP/s"] = benchmark::Counter(Dbl(side) * side / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ImageDefaultResize)->Arg(1536)->Arg(2560)->Unit(benchmark::kMillisecond);

// Rebuilds the 11 lower levels of a 2048 x 2048 texture on the memory device; megapixels of
// the levels made per second.
void ImageMipChain(benchmark::State &state) {
  MemoryImageDevice device;
  ImageDeviceUse(&device);
  {
    Image src, texture;
    Picture(src, IMAGE_R8G8B8A8, ResampleSide);
    texture.create(ResampleSide, ResampleSide, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE);
    texture.injectMipMap(src, 0, 0, FILTER_DEFAULT, true, false);
    for (auto _ : state) texture.updateMipMaps();
    Dbl pixels = 0;
    for (Int level = 1; level < texture.mipMaps(); level++) pixels += Dbl(ResampleSide >> level) * (ResampleSide >> level);
    state.counters["MP/s"] = benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    texture.lockRead(texture.mipMaps() - 4);
    Check(state, texture.data(), texture.pitch2(), 18286682684988345984u);
    texture.unlock();
  }
  ImageDeviceUse(nullptr);
}
BENCHMARK(ImageMipChain)->Unit(benchmark::kMillisecond);
}  // namespace
