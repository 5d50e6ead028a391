#include "thread/ParkedThreads.h"

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "thread/Thread.h"

namespace XN {
namespace {
// A parked thread: the body handed to it, and its wake-up.
struct Parked {
  Thread *body = nullptr;
  std::condition_variable wake;
};

struct ParkedSet {
  std::mutex mutex;  // guards everything here and each parked thread's body
  Parked *parked[ParkedThreads::MAX_PARKED] = {};
  Int count = 0;  // the most recently parked last

  ParkedSet() {
    // A fork copies the set but none of its threads: the child starts with none parked.
    pthread_atfork([] { Shared().mutex.lock(); }, [] { Shared().mutex.unlock(); },
                   [] {
                     Shared().count = 0;
                     Shared().mutex.unlock();
                   });
  }
  // Never destroyed: parked threads may still wait on it while the process exits.
  static ParkedSet &Shared() {
    static ParkedSet &set = *new ParkedSet;
    return set;
  }
};
}  // namespace

Bool ParkedThreads::start(Thread &thread) {
  ParkedSet &set = ParkedSet::Shared();
  {
    std::lock_guard<std::mutex> lock(set.mutex);
    if (set.count) {
      Parked &parked = *set.parked[--set.count];
      parked.body = &thread;
      parked.wake.notify_one();
      return true;
    }
  }
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, ThreadStackSize);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_t handle;
  const Bool ok = pthread_create(&handle, &attr, Main, &thread) == 0;
  pthread_attr_destroy(&attr);
  return ok;
}

void *ParkedThreads::Main(void *first) {
  ParkedSet &set = ParkedSet::Shared();
  Parked self;
  self.body = static_cast<Thread *>(first);
  // The body is not touched again once run returns. No spinning before the sleep: on a loaded
  // machine a spinning thread takes the processor from the owner and the peer it waits for.
  while (self.body->run()) {
    std::unique_lock<std::mutex> lock(set.mutex);
    if (set.count == MAX_PARKED) break;
    self.body = nullptr;
    set.parked[set.count++] = &self;
    if (self.wake.wait_for(lock, std::chrono::milliseconds(PARK_MS), [&] { return self.body != nullptr; })) continue;
    Int at = 0;  // still parked: leave the set, keeping the others' order
    while (set.parked[at] != &self) at++;
    for (set.count--; at < set.count; at++) set.parked[at] = set.parked[at + 1];
    break;
  }
  return nullptr;
}
}  // namespace XN
