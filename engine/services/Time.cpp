/*
 * Measures time since create and turns it into per-frame deltas. create fixes the time source and
 * the start reading, and curTime subtracts that start. Once per frame, update compares the new raw
 * delta with the last three, either smooths it or keeps the old delta, then advances the clocks.
 * skipUpdate and the stall test share the skip counter that makes this choice.
 */
#include "services/Time.h"

#include <time.h>

#include <cerrno>
#include <cmath>

#include "services/Log.h"
#include "base/Variant.h"
#include "services/ProcessCalls.h"

namespace XN {
namespace {
ULong MonotonicNs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return ULong(t.tv_sec) * 1000000000u + ULong(t.tv_nsec);
}
constinit std::atomic<TimeClass::Clock> ClockUsed{MonotonicNs};
// The millisecond timer a test installed; none while the counter serves.
constinit std::atomic<TimeClass::MsClock> MsClockUsed{nullptr};

Flt LogCurTime() { return Flt(Time.curTime()); }

// a + b: a 32-bit float addition in the tutorial, a double one in the editor.
Dbl ClockSum(Dbl a, Dbl b) { return EditorBuild() ? a + b : Dbl(Flt(a) + Flt(b)); }
Dbl ClockProduct(Dbl a, Dbl b) { return EditorBuild() ? a * b : Dbl(Flt(a) * Flt(b)); }
}  // namespace

TimeClass::Clock TimeClass::SetClock(Clock clock) { return ClockUsed.exchange(clock ? clock : MonotonicNs); }
TimeClass::MsClock TimeClass::SetMsClock(MsClock clock) { return MsClockUsed.exchange(clock); }

UInt TimeClass::SystemMs() { return UInt(MonotonicNs() / 1000000u); }

ULong TimeClass::now() const { return ClockUsed.load(std::memory_order_relaxed)(); }

void TimeClass::create() {
  LogStep("TimeClass.create");
  MsClock ms = MsClockUsed.load(std::memory_order_relaxed);
  // The choice is kept for this object, so a timer installed later does not switch a running clock
  // to milliseconds.
  counter_ = !ms;
  start_ = counter_ ? now() : 0;
  start_ms_ = counter_ ? SystemMs() : ms();
  if (this == &Time) SetLogClock(LogCurTime);
}

Dbl TimeClass::curTime() const {
  return counter_ ? Dbl(now() - start_) * 1e-9 : Dbl(curTimeMs()) * 0.001;
}

// On the timer path a start of 0xFFFFFFF0 and a reading of 0x10 give 0x20, that is 32 ms.
UInt TimeClass::curTimeMs() const {
  if (counter_) return UInt((now() - start_) / 1000000u);
  MsClock ms = MsClockUsed.load(std::memory_order_relaxed);
  return (ms ? ms() : SystemMs()) - start_ms_;  // unsigned: right across the 32-bit wrap
}

void TimeClass::update() {
  Dbl t = curTime(), raw = t - current;
  Dbl &oldest = rawDelta[0], &middle = rawDelta[1], &newest = rawDelta[2];
  // After raw deltas of 0.016, a frame of 0.1 s exceeds 0.048 and counts as a stall. On the first
  // update the history is all zero, so any positive raw delta is skipped and delta stays 0.
  if (!skip && raw > 3 * newest) {
    // With vertical synchronisation frame times jitter between refreshes: only a frame well
    // beyond the recent jitter is a stall.
    Dbl jitter = std::fabs(middle - oldest) + std::fabs(newest - middle) + std::fabs(newest - oldest);
    if (!ProcessServices.used().displaySynced() || raw > 5 * jitter) skip = 1;
  }
  oldest = middle;
  middle = newest;
  // Stalls enter the history too: a second frame of 0.1 s is no longer above three times the
  // newest, so a lasting slowdown does reach the delta.
  newest = raw;
  current = t;
  if (skip) skip--;
  else delta = smoother_.update(Flt(raw));

  // A separate load and store is enough because only the main thread writes; other threads just
  // read a whole value.
  frameTime.store(ClockSum(frameTime.load(std::memory_order_relaxed), delta), std::memory_order_relaxed);
  frame++;
  fpsFrames++;
  gameDelta = ClockProduct(speed_, delta);
  stateTime = ClockSum(stateTime, delta);
  fpsTime += Flt(raw);
  gameTime = ClockSum(gameTime, gameDelta);
  if (fpsTime >= 1) {
    fps = Flt(fpsFrames) / fpsTime;
    fpsTime = 0;
    fpsFrames = 0;
  }
}

void TimeClass::skipUpdate(Byte n) {
  if (skip < n) skip = n;
}

void TimeClass::wait(Int ms) {
  if (ms <= 0) return;
  timespec t{ms / 1000, long(ms % 1000) * 1000000};
  // nanosleep puts the remaining time back into t, so a signal does not shorten the wait.
  while (nanosleep(&t, &t) && errno == EINTR) {}
}

void TimeClass::speed(Flt speed) {
  if (speed == speed_) return;
  speed_ = speed;
  ProcessServices.used().gameSpeedChanged();
}
}  // namespace XN
