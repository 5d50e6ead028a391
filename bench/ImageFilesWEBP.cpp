// WebP export and import against direct libwebp calls with the same pixels and settings (8-bit
// RGBA, lossy quality 75 with alpha quality 100, the settings WebPEncodeRGBA uses), at 256 x 256
// and 2048 x 2048, side by side.
#include <webp/decode.h>
#include <webp/encode.h>

#include <cstdlib>

#include "ImageFileBench.h"

using namespace XN;
using namespace XNBench;  // BENCHMARK_CAPTURE names its function without a namespace

namespace {
XNBench::FileBytes WebpDirectEncode(const Image &image) {
  uint8_t *output = nullptr;
  size_t size = WebPEncodeRGBA(image.data(), image.size().x, image.size().y, image.pitch(), 75, &output);
  XNBench::FileBytes out(output, output + size);
  WebPFree(output);
  return out;
}

// A failed decode ends the benchmark program: the bytes are the direct encoder's own.
void WebpDirectDecode(const XNBench::FileBytes &bytes, XNBench::Pixels &pixels) {
  int width = 0, height = 0;
  if (!WebPGetInfo(bytes.data(), bytes.size(), &width, &height)) std::abort();
  pixels.resize(size_t(width) * size_t(height) * 4);
  if (!WebPDecodeRGBAInto(bytes.data(), bytes.size(), pixels.data(), pixels.size(), width * 4)) std::abort();
}

Bool WebpExport(const Image &image, File &f) { return image.ExportWEBP(f, 0.75f, 1); }
Bool WebpImport(Image &image, File &f) { return image.ImportWEBP(f); }
}  // namespace

BENCHMARK_CAPTURE(ExportLoop, ExportWEBP, WebpExport)->Arg(256)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DirectWriteLoop, DirectWEBPWrite, WebpDirectEncode)->Arg(256)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ImportLoop, ImportWEBP, WebpDirectEncode, WebpImport)->Arg(256)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DirectReadLoop, DirectWEBPRead, WebpDirectEncode, WebpDirectDecode)->Arg(256)->Arg(2048)->Unit(benchmark::kMillisecond);
