// "ENV\0" environment files over arbitrary bytes: a record that loads saves to bytes that load
// back to the same bytes; one that does not load saves as the default record does. The input
// follows the magic and the file version. Image names resolve to dummy elements of the image
// cache, so any name loads.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "cache/CacheMode.h"
#include "file/File.h"
#include "renderer/Environment.h"

namespace {
std::vector<uint8_t> Saved(const XN::Environment &e) {
  XN::File f;
  f.writeMem();
  if (!e.save(f)) std::abort();
  return std::vector<uint8_t>(f.memData(), f.memData() + f.size());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  static const UInt mode = ImageCache.mode(CACHE_DUMMY_ALWAYS);
  (void)mode;
  static const std::vector<uint8_t> defaults = Saved(Environment());
  std::vector<uint8_t> stream = {'E', 'N', 'V', 0, 0};
  stream.insert(stream.end(), data, data + size);
  File f(stream.data(), Int(stream.size()));
  Environment e;
  if (!e.load(f)) {
    if (Saved(e) != defaults) std::abort();
    return 0;
  }
  std::vector<uint8_t> saved = Saved(e);
  File again_file(saved.data(), Int(saved.size()));
  Environment again;
  if (!again.load(again_file) || Saved(again) != saved) std::abort();
  return 0;
}
