// Panel image parameter records over arbitrary bytes, then the generation at supersample 1. A
// record that loads either draws (when its picture is at most 96 x 96 pixels before its shadows,
// so the smoke run stays quick) or, when it lies beyond the image limit (a side above 16384
// pixels, a size or resolution below 1), is refused without a single allocation and leaves an
// empty panel image. A record that does not load leaves the defaults.
#include <cstdint>
#include <cstdlib>

#include "file/File.h"
#include "gui/PanelImage.h"
#include "gui/PanelImageParams.h"
#include "memory/OutOfMemory.h"

namespace {
constexpr long long LargestDrawn = 96;
constexpr long long Limit = 16384;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (size > 1 << 16) return 0;
  File f(data, Int(size));
  PanelImageParams params;
  if (!params.load(f)) return 0;
  const long long w = (long long)params.size[0] * params.resolution, h = (long long)params.size[1] * params.resolution;
  const bool refused = params.resolution < 1 || params.size[0] < 1 || params.size[1] < 1 || w > Limit || h > Limit;
  if (!refused && (w > LargestDrawn || h > LargestDrawn)) return 0;
  PanelImage picture;
  const Long before = ThreadAllocCount();
  const Bool made = picture.create(params, nullptr, 1);
  if (refused && (made || ThreadAllocCount() != before || picture.type() != IMAGE_NONE || picture.uniform_columns)) std::abort();
  if (!refused && (!made || picture.size().x < w || picture.size().y < h)) std::abort();
  return 0;
}
