#pragma once
// SyncEvent: an auto-reset event. It starts unsignalled; a successful wait consumes the signal.
#include <pthread.h>

#include "base/Types.h"

namespace XN {
class SyncEvent {
 public:
  SyncEvent();
  ~SyncEvent();
  SyncEvent(const SyncEvent &) = delete;
  SyncEvent &operator=(const SyncEvent &) = delete;

  void on();   // signals
  void off();  // resets
  // Waits up to time milliseconds (negative: without limit); true unless the wait timed out.
  Bool wait(Int time = -1);

 private:
  pthread_mutex_t mutex_;
  pthread_cond_t cond_;
  Bool signalled_ = false;
};
}  // namespace XN
