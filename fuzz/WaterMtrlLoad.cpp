// Water material files over arbitrary bytes: a material that loads saves to bytes that load and
// save again unchanged; one that does not load holds the defaults. Image names resolve to dummy
// elements of the image cache, so any name loads.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "SavesAgain.h"
#include "cache/CacheMode.h"
#include "file/File.h"
#include "renderer/WaterMtrl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  static const UInt mode = ImageCache.mode(CACHE_DUMMY_ALWAYS);
  (void)mode;
  File f(data, Int(size));
  WaterMtrl m;
  if (!m.load(f)) {
    const WaterMtrl d;
    for (Flt WaterMtrl::*field : WaterMtrl::FloatFields)
      if (m.*field != d.*field) std::abort();
    if (m.colorMap() || m.normalMap || m.reflectionMap) std::abort();
    return 0;
  }
  for (Flt WaterMtrl::*field : WaterMtrl::FloatFields)
    if (!std::isfinite(m.*field)) std::abort();
  SavesAgainUnchanged(m);
  return 0;
}
