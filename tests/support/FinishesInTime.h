#pragma once
// Runs a test body that could deadlock on its own thread and waits for it up to a time limit.
// A body that does not end in time fails the test instead of hanging the run; its thread is
// then left blocked and its state leaked (a deadlocked thread cannot be ended safely).
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace XNTest {
// Runs body(*state) and deletes state when it ends; false when it has not ended within 60 s.
template <typename State> bool FinishesInTime(State *state, void (*body)(State &)) {
  struct Run {
    std::mutex mutex;
    std::condition_variable done_changed;
    bool done = false;
  };
  auto *run = new Run;
  std::thread thread([state, body, run] {
    body(*state);
    std::lock_guard<std::mutex> lock(run->mutex);
    run->done = true;
    run->done_changed.notify_all();
  });
  bool done;
  {
    std::unique_lock<std::mutex> lock(run->mutex);
    done = run->done_changed.wait_for(lock, std::chrono::seconds(60), [run] { return run->done; });
  }
  if (!done) {
    thread.detach();
    return false;
  }
  thread.join();
  delete run;
  delete state;
  return true;
}
}  // namespace XNTest
