// Area files over arbitrary bytes, after the chunk file's magic: whatever the chunks hold, the
// load ends without reading past the input (the sanitizers watch the reads) and keeps what it
// read; data that loaded saves, and its saved bytes load again. References are only looked up
// among cached elements, never loaded by a name the input gives (a name that cannot load would
// stop the program by design).
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "animation/SkeletonCache.h"
#include "file/File.h"
#include "image/ImagePtr.h"
#include "mesh/MaterialPtr.h"
#include "physics/PhysicsMaterial.h"
#include "renderer/WaterMtrl.h"
#include "world/GameArea.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  _Cache *caches[] = {&ObjectCache, &Meshes, &PhysBodies, &Skeletons, &Enums, &Materials, &WaterMtrls, &PhysMtrls, &ImageCache};
  constexpr Int count = Int(sizeof(caches) / sizeof(caches[0]));
  UInt modes[count];
  for (Int i = 0; i < count; i++) modes[i] = caches[i]->mode(CACHE_FIND_ONLY);
  std::vector<uint8_t> stream = {'C', 'H', 'N', 'K'};
  stream.insert(stream.end(), data, data + size);
  {
    File f(stream.data(), Int(stream.size()));
    Game::Area area(VecI2(0, 0), nullptr);
    Game::Area::Data loaded(area);
    if (loaded.load(f)) {
      File out;
      out.writeMem();
      if (!loaded.save(out) || !out.pos(0)) std::abort();
      Game::Area::Data back(area);
      if (!back.load(out)) std::abort();
    }
  }
  for (Int i = 0; i < count; i++) caches[i]->mode(modes[i]);
  return 0;
}
