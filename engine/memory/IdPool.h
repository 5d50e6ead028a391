#pragma once
// IdPool: hands out small integer identifiers and takes them back for reuse. Identifiers given
// back are reused last-in first-out; when the last one still in use comes back, the pool starts
// again from 0. A plain value that owns its list of returned identifiers; no locks, so one
// thread at a time (callers that share a pool hold their own lock around it).
#include "memory/Memc.h"

namespace XN {
class IdPool {
 public:
  // The last identifier given back, else the lowest never handed out since the last restart.
  UInt take();
  // Gives id back. An id the pool never handed out (not below the next new one) is ignored.
  // The caller gives back each identifier it took once.
  void free(UInt id);

  UInt nextNew() const { return next_; }      // the lowest identifier never handed out
  Int freeCount() const { return free_.elms(); }  // identifiers given back and not reused

 private:
  UInt next_ = 0;
  Memc<UInt> free_;
};
}  // namespace XN
