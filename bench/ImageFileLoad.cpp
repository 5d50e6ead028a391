// Loading a version-4 engine image file of a 2048 x 2048 B8G8R8A8 texture with its full chain
// (on the memory image device, so the levels are read straight into the texture) from a File
// over memory, next to a File read of the same bytes into a buffer of their size, the least a
// loader can do. The Image and the buffer are kept across iterations, as a reload keeps them.
#include <benchmark/benchmark.h>

#include <vector>

#include "file/File.h"
#include "image/Image.h"
#include "image/ImageDevice.h"
#include "image/MemoryImageDevice.h"

using namespace XN;

namespace {
MemoryImageDevice Device;

const std::vector<Byte> &TextureFile() {
  static std::vector<Byte> bytes = [] {
    ImageDeviceUse(&Device);
    Image image;
    image.create(2048, 2048, 1, IMAGE_B8G8R8A8, IMAGE_MODE_TEXTURE, 0);
    for (Int y = 0; y < 2048; y++)
      for (Int x = 0; x < 2048; x++) image.setPixel(x, y, UInt(x * 2654435761u ^ y));
    image.updateMipMaps();
    File f;
    f.writeMem(1 << 20);
    image.save(f);
    return std::vector<Byte>(f.memData(), f.memData() + f.size());
  }();
  return bytes;
}

void ImageLoad(benchmark::State &state) {
  const std::vector<Byte> &bytes = TextureFile();
  Image image;
  for (auto _ : state) {
    File f(bytes.data(), Int(bytes.size()));
    if (!image.load(f)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(image.mipMaps());
  }
  state.SetBytesProcessed(state.iterations() * Long(bytes.size()));
}

void RawFileRead(benchmark::State &state) {
  const std::vector<Byte> &bytes = TextureFile();
  std::vector<Byte> buffer(bytes.size());
  for (auto _ : state) {
    File f(bytes.data(), Int(bytes.size()));
    if (!f.get(buffer.data(), Int(buffer.size()))) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(state.iterations() * Long(bytes.size()));
}
}  // namespace

BENCHMARK(ImageLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawFileRead)->Unit(benchmark::kMicrosecond);
