#include "memory/IdPool.h"

namespace XN {
UInt IdPool::take() {
  if (free_.elms()) return free_.pop();
  return next_++;
}

void IdPool::free(UInt id) {
  if (id >= next_) return;
  if (UInt(free_.elms()) == next_ - 1) {  // id was the only one still in use
    next_ = 0;
    free_.clear();
  } else if (id == next_ - 1) {
    next_--;
  } else {
    free_.add(id);
  }
}
}  // namespace XN
