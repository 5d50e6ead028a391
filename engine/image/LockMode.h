#pragma once
// How device resources (images, vertex and index buffers) are locked for the processor, and
// which second lock may join one that is held. Pure constants and a pure function.
// The system's file-lock macros of the same names as the lock modes are undefined here.
#include "base/Fcntl.h"
#include "base/Types.h"

namespace XN {
enum LOCK_MODE : Int {
  LOCK_READ = 1,
  LOCK_WRITE = 2,
  LOCK_READ_WRITE = 3,
  LOCK_APPEND = 4,  // accepted wherever a write lock is, and treated as one
};

// Whether a lock asked in mode asked may join a held lock of mode current: a held read lock
// takes only reads, a held write or append lock takes writes and appends, a held read-write
// lock takes any of the four modes. Anything else (0, unknown modes) is refused.
constexpr Bool CompatibleLock(Int current, Int asked) {
  switch (current) {
    case LOCK_READ: return asked == LOCK_READ;
    case LOCK_WRITE:
    case LOCK_APPEND: return asked == LOCK_WRITE || asked == LOCK_APPEND;
    case LOCK_READ_WRITE: return asked >= LOCK_READ && asked <= LOCK_APPEND;
    default: return false;
  }
}
}  // namespace XN
