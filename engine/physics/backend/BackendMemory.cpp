/*
 * Routes Bullet's aligned allocations to the engine's allocator and counts the live blocks.
 */
#include "physics/backend/BackendMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include "memory/Memory.h"
#include "base/Atomic.h"

namespace XN::Backend {
namespace {
Int LiveBulletBlocks = 0;

void *BulletAlloc(size_t size, int alignment) {
  (void)alignment;  // Bullet asks for 16 bytes at most
  Ptr block = AllocAlign16(Int(size));
  // Only a successful allocation counts, matching BulletFree, which ignores null.
  if (block) AtomicInc(LiveBulletBlocks);
  return block;
}

void BulletFree(void *block) {
  if (!block) return;
  AtomicDec(LiveBulletBlocks);
  FreeAlign16(block);
}

// The lambda runs for its side effect during static initialisation; the bool only gives it a
// place.
[[maybe_unused]] const bool BulletAllocatorInstalled = [] {
  btAlignedAllocSetCustomAligned(BulletAlloc, BulletFree);
  return true;
}();
}  // namespace

Int Allocations() { return AtomicGet(LiveBulletBlocks); }
}  // namespace XN::Backend
