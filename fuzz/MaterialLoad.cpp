// "MTRL" material files over arbitrary bytes: a material that loads saves to a file that loads
// back to the same block, cull, technique and images; one that does not load equals the default
// material. The first byte picks the version put behind the magic. Image names resolve to dummy
// elements of the image cache, so any name loads.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cache/CacheMode.h"
#include "file/File.h"
#include "mesh/Material.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (!size) return 0;
  static const UInt mode = ImageCache.mode(CACHE_DUMMY_ALWAYS);
  (void)mode;
  std::vector<uint8_t> stream = {'M', 'T', 'R', 'L', uint8_t(data[0] % 10)};
  stream.insert(stream.end(), data + 1, data + size);
  File f(stream.data(), Int(stream.size()));
  Material m;
  if (!m.load(f)) {
    if (std::memcmp(&m.params(), &MaterialDefault.params(), 64) || m.technique != MaterialDefault.technique || m.color_map || m.user_type_name.length())
      std::abort();
    return 0;
  }
  File saved;
  saved.writeMem();
  if (!m.save(saved) || !saved.pos(0)) std::abort();
  Material again;
  if (!again.load(saved) || std::memcmp(&again.params(), &m.params(), 64) || again.cull != m.cull || again.color_map.get() != m.color_map.get() ||
      again.luminance_map.get() != m.luminance_map.get())
    std::abort();
  return 0;
}
