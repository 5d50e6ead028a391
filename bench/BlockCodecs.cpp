// The BC block encoders on the generated test pictures (256 x 256, one per image class).
// BC1 and BC3: our encoder against libsquish's range fit and cluster fit. BC7: our encoder on
// one thread (the band encoder over the whole picture) and on the BC7 pool (wall-clock time), against our own
// BC3 at the same 8 bits per pixel (Debian packages no BC7 encoder). Each case reports
// megapixels per second and, as the counter "psnr", the quality of its blocks decoded by our
// decoders against the picture (all channels).
#include <benchmark/benchmark.h>
#include <squish.h>

#include <vector>

#include "../tests/engine/image/BlockPictures.h"
#include "image/BC7Encoder.h"
#include "image/BCCodec.h"
#include "image/Image.h"

using namespace XN;

namespace {
constexpr Int Side = XNTest::SharedBlockPictureSide;

void Report(benchmark::State &state, const Image &picture, const Image &encoded) {
  Image decoded;
  Bool ok = encoded.hwType() == IMAGE_BC7 ? DecompressBC7(encoded, decoded) : DecompressBC(encoded, decoded);
  if (!ok) state.SkipWithError("decode failed");
  state.counters["psnr"] = XNTest::PictureDifferencePSNR(picture, decoded);
  state.counters["Mpix/s"] = benchmark::Counter(Dbl(Side) * Side / 1e6, benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel(XNTest::BlockPictureName(Int(state.range(0))));
}

IMAGE_TYPE BCType(Int format) { return format == 1 ? IMAGE_BC1 : IMAGE_BC3; }

// range(0): picture, range(1): 1 for BC1, 3 for BC3.
void BM_OurBC(benchmark::State &state) {
  const Image &picture = XNTest::SharedBlockPicture(Int(state.range(0)));
  Image encoded;
  encoded.create(Side, Side, 1, BCType(Int(state.range(1))), IMAGE_MODE_MEMORY);
  for (auto _ : state) {
    CompressBC(picture, encoded, false);
    benchmark::DoNotOptimize(encoded.data());
  }
  Report(state, picture, encoded);
}

// range(2): 0 range fit, 1 cluster fit.
void BM_SquishBC(benchmark::State &state) {
  const Image &picture = XNTest::SharedBlockPicture(Int(state.range(0)));
  Image encoded;
  encoded.create(Side, Side, 1, BCType(Int(state.range(1))), IMAGE_MODE_MEMORY);
  int flags = (state.range(1) == 1 ? squish::kDxt1 : squish::kDxt5) | (state.range(2) ? squish::kColourClusterFit : squish::kColourRangeFit);
  for (auto _ : state) {
    squish::CompressImage(picture.data(), Side, Side, Int(picture.pitch()), encoded.data(), flags);
    benchmark::DoNotOptimize(encoded.data());
  }
  Report(state, picture, encoded);
}

// range(1): 0 the band encoder over the whole picture on this thread, 1 CompressBC7 on its pool.
void BM_OurBC7(benchmark::State &state) {
  const Image &picture = XNTest::SharedBlockPicture(Int(state.range(0)));
  Image encoded;
  encoded.create(Side, Side, 1, IMAGE_BC7, IMAGE_MODE_MEMORY);
  for (auto _ : state) {
    if (state.range(1))
      CompressBC7(picture, encoded);
    else
      BC7CompressBlocks(BC7Surface{picture.data(), Side, Side, Int(picture.pitch())}, encoded.data(), BC7DefaultSettings);
    benchmark::DoNotOptimize(encoded.data());
  }
  Report(state, picture, encoded);
}

void PicturesAndThreads(benchmark::internal::Benchmark *b) {
  for (Int pool = 0; pool < 2; pool++)
    for (Int kind = 0; kind < XNTest::PICTURE_NUM; kind++) b->Args({kind, pool});
}
void PicturesAndFormats(benchmark::internal::Benchmark *b) {
  for (Int format : {1, 3})
    for (Int kind = 0; kind < XNTest::PICTURE_NUM; kind++) b->Args({kind, format});
}
void PicturesFormatsAndFits(benchmark::internal::Benchmark *b) {
  for (Int format : {1, 3})
    for (Int fit = 0; fit < 2; fit++)
      for (Int kind = 0; kind < XNTest::PICTURE_NUM; kind++) b->Args({kind, format, fit});
}
}  // namespace

BENCHMARK(BM_OurBC)->Apply(PicturesAndFormats)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SquishBC)->Apply(PicturesFormatsAndFits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OurBC7)->Apply(PicturesAndThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
