// "PRTC" particle files over arbitrary bytes: the first byte below 128 picks a version (0-2) put
// behind the magic in front of the rest, 128 and above passes the rest as it is. A system that
// does not load has every default; one that loads keeps a derived stage, frame grids of at least
// one frame and no more particles than allowed, saves to bytes that load back to the same bytes,
// and updates without harm (no source object is borrowed from a file). Image names resolve to
// dummy elements of the image cache, so any name loads.
#include <cstdint>
#include <vector>

#include "animation/Particles.h"
#include "cache/CacheMode.h"
#include "file/File.h"
#include "Require.h"
#include "SavesAgain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (!size) return 0;
  static const UInt mode = ImageCache.mode(CACHE_DUMMY_ALWAYS);
  (void)mode;
  std::vector<uint8_t> stream;
  if (data[0] < 128) stream = {'P', 'R', 'T', 'C', uint8_t(data[0] % 3)};
  stream.insert(stream.end(), data + 1, data + size);
  File f(stream.data(), Int(stream.size()));
  Particles p;
  if (!p.load(f)) {
    Require(!p.particles.elms() && !p.source_kind && !p.image && !p.palette_image && p.renderModeStored() == 9);
    return 0;
  }
  Require(p.frames_x && p.frames_y && p.particles.elms() <= ParticlesMaxCount && p.paletteIndex() <= 1);
  Require(p.renderModeStored() == (!p.palette() ? 9 : p.paletteIndex() ? 15 : 14));
  SavesAgainUnchanged(p);
  if (p.particles.elms() <= 4096) {
    p.update(0.02f);
    p.opacity();
  }
  return 0;
}
