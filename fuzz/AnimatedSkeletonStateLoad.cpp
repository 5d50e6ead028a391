// The animated skeleton's saved state over arbitrary bytes. Skeleton references resolve to dummy
// elements, so any name loads. A state that does not load leaves the object empty; one that loads
// saves again and loads back to the same setup.
#include <cstdint>
#include <cstdlib>

#include "animation/AnimatedSkeleton.h"
#include "animation/SkeletonCache.h"
#include "cache/CacheMode.h"
#include "file/File.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  static const Bool dummies = (Skeletons.mode(CACHE_DUMMY_ALWAYS), true);
  (void)dummies;
  File f(data, Int(size));
  AnimatedSkeleton s;
  if (!s.load(f)) {
    if (s.skeleton || s.bones.elms() || s.points.elms() || s.scale != 0) std::abort();
    return 0;
  }
  File saved;
  saved.writeMem();
  if (!s.save(saved)) std::abort();
  saved.pos(0);
  AnimatedSkeleton back;
  if (!back.load(saved) || back.skeleton != s.skeleton || back.bones.elms() != s.bones.elms()) std::abort();
  return 0;
}
