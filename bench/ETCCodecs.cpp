// The ETC1 encoder and the ETC2 decoders on the generated test pictures (256 x 256, one per
// image class), in megapixels per second. The encoder also reports, as the counter "psnr", the
// quality of its blocks decoded against the picture (all channels), and as "bc1_psnr" that of
// our BC1 encoder on the same picture, at the same 4 bits per pixel.
#include <benchmark/benchmark.h>

#include <vector>

#include "../tests/engine/image/BlockPictures.h"
#include "image/BCCodec.h"
#include "image/ETCCodec.h"
#include "image/ETCFormat.h"
#include "image/Image.h"

using namespace XN;

namespace {
constexpr Int EtcSide = XNTest::SharedBlockPictureSide;

void EtcRate(benchmark::State &state) {
  state.counters["Mpix/s"] = benchmark::Counter(Dbl(EtcSide) * EtcSide / 1e6, benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel(XNTest::BlockPictureName(Int(state.range(0))));
}

// The picture's ETC1 blocks decoded.
Dbl Etc1Psnr(const Image &picture, const Image &etc1) {
  Image decoded;
  DecompressETC1(etc1, decoded);
  return XNTest::PictureDifferencePSNR(picture, decoded);
}

void BM_ETC1Encode(benchmark::State &state) {
  const Image &picture = XNTest::SharedBlockPicture(Int(state.range(0)));
  Image etc1;
  etc1.createTry(EtcSide, EtcSide, 1, IMAGE_ETC1, IMAGE_MODE_MEMORY);
  for (auto _ : state) benchmark::DoNotOptimize(CompressETC1(picture, etc1));
  EtcRate(state);
  state.counters["psnr"] = Etc1Psnr(picture, etc1);
  Image bc1, decoded;
  bc1.createTry(EtcSide, EtcSide, 1, IMAGE_BC1, IMAGE_MODE_MEMORY);
  CompressBC(picture, bc1, false);
  DecompressBC(bc1, decoded);
  state.counters["bc1_psnr"] = XNTest::PictureDifferencePSNR(picture, decoded);
}
BENCHMARK(BM_ETC1Encode)->DenseRange(0, XNTest::PICTURE_NUM - 1)->Unit(benchmark::kMillisecond);

// range(1): the type decoded; blocks from the ETC1 encoding of the picture (the alpha half of
// ETC2_A8 from its bytes as well).
void BM_ETC2Decode(benchmark::State &state) {
  const Image &picture = XNTest::SharedBlockPicture(Int(state.range(0)));
  Image etc1, src;
  etc1.createTry(EtcSide, EtcSide, 1, IMAGE_ETC1, IMAGE_MODE_MEMORY);
  CompressETC1(picture, etc1);
  src.createTry(EtcSide, EtcSide, 1, Int(state.range(1)), IMAGE_MODE_MEMORY);
  for (Int i = 0; i < src.memUsage(); i++) src.data()[i] = etc1.data()[i % etc1.memUsage()];
  Image decoded;
  for (auto _ : state) {
    decoded.del();
    benchmark::DoNotOptimize(DecompressETC2(src, decoded));
  }
  EtcRate(state);
}
BENCHMARK(BM_ETC2Decode)
    ->ArgsProduct({{XNTest::PICTURE_GRADIENT, XNTest::PICTURE_NOISE}, {IMAGE_ETC2, IMAGE_ETC2_A1, IMAGE_ETC2_A8}})
    ->Unit(benchmark::kMillisecond);
}  // namespace
