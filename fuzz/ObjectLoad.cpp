// Object files over arbitrary bytes: the magic and a version picked by the first byte (0-7) go
// in front of the rest. A failed load must leave the constructed object; a loaded one must save
// as version 7 and load back equal. References are only looked up among cached elements, never
// loaded by a name the input gives (a name that cannot load would stop the program by design).
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "animation/SkeletonCache.h"
#include "file/File.h"
#include "game/Object.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (!size) return 0;
  _Cache *caches[] = {&ObjectCache, &Meshes, &PhysBodies, &Skeletons, &Enums};
  UInt modes[5];
  for (Int i = 0; i < 5; i++) modes[i] = caches[i]->mode(CACHE_FIND_ONLY);
  std::vector<uint8_t> stream = {'O', 'B', 'J', 0, uint8_t(data[0] % 8)};
  stream.insert(stream.end(), data + 1, data + size);
  File f(stream.data(), Int(stream.size()));
  Object o, fresh;
  if (o.load(f)) {
    File out;
    out.writeMem();
    if (!o.save(out)) std::abort();
    out.pos(0);
    Object back;
    if (!back.load(out) || !(back == o)) std::abort();
  } else if (!(o == fresh) || o.base()) {
    std::abort();
  }
  for (Int i = 0; i < 5; i++) caches[i]->mode(modes[i]);
  return 0;
}
