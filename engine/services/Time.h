#pragma once
// Time: the engine's clock. Seconds since create come from the system's counter
// (CLOCK_MONOTONIC in nanoseconds, or a clock a test installs). Where a system has no counter,
// they come from the millisecond timer instead: monotonic milliseconds cut to 32 bits, so the
// timer wraps every 49.7 days and times are taken as unsigned 32-bit differences, which stay
// right across the wrap. On Linux the counter is always there; a test reaches the millisecond
// path by installing a millisecond timer (SetMsClock).
//
// Once per frame, update turns the time since the previous frame (the raw delta) into the
// frame delta everyone uses: smoothed over the last raw deltas, and kept unchanged across a
// stall (a frame much longer than the ones before it) and after skipUpdate (time that passed
// without frames: an inactive pass, an activation change, a state switch, a display reset).
// Three clocks add up the delta: the application time (frameTime), the state time (since the
// current state began) and the game time (scaled by the speed).
//
// One type for both programs. The time and the raw deltas are computed in double precision in
// both, so frame times stay exact after days of uptime. The editor keeps its delta, game delta
// and clocks in double precision; the tutorial rounds them to 32-bit floats as its program
// always had them (each sum is a 32-bit float addition).
//
// Threads: create, update and the setters are the main thread's. frameTime may be read from
// any thread (loader threads release cache elements by it): it is atomic, and a reader sees
// the total of some finished frame. curTime and curTimeMs may be called from any thread once
// the clock was created.
#include <atomic>

#include "base/Types.h"
#include "math/SampleSmoother.h"

namespace XN {
class TimeClass {
 public:
  // Nanoseconds of a monotonic clock.
  using Clock = ULong (*)();
  // Milliseconds of a monotonic clock, wrapping at 2^32.
  using MsClock = UInt (*)();

  Byte skip = 0;        // coming updates whose raw delta is not smoothed (the delta stays)
  Int frame = 0;        // +1 per update
  Int fpsFrames = 0;    // frames since the last frames-per-second result
  Flt fps = 0;          // frames per second, recomputed about once a second
  Flt fpsTime = 0;      // raw time summed since the last frames-per-second result
  Flt updateDuration = 0;  // seconds the last state update took
  Flt drawDuration = 0;    // seconds the last draw took
  Dbl rawDelta[3] = {};    // the last three raw deltas, oldest first
  Dbl delta = 0;           // the frame delta in seconds
  Dbl gameDelta = 0;       // speed × delta
  Dbl current = 0;         // seconds since create at the last update
  Dbl stateTime = 0;       // sum of deltas since the current state began
  Dbl gameTime = 0;        // sum of game deltas
  std::atomic<Dbl> frameTime{0};  // the application time: sum of deltas since create

  constexpr TimeClass() = default;
  TimeClass(const TimeClass &) = delete;
  TimeClass &operator=(const TimeClass &) = delete;

  // Writes "TimeClass.create" to the log when the log flag is set, starts the clock from now
  // (the counter when there is one, else the millisecond timer) and gives the log its
  // "CurTime" source (the global Time only).
  void create();
  // Seconds since create.
  Dbl curTime() const;
  // Milliseconds since create (wraps after 49.7 days).
  UInt curTimeMs() const;
  // Once per frame: the raw delta, the stall test, the smoothed delta, the clocks, the fps.
  void update();
  // Lets the next n updates keep the delta; never lowers a larger pending count.
  void skipUpdate(Byte n = 1);
  // Sleeps ms milliseconds; nothing for 0 or less.
  static void wait(Int ms);
  Flt speed() const { return speed_; }
  // Sets the game-time speed; a changed value is told to the sound system.
  void speed(Flt speed);
  // The smoother's mode (SampleSmoother: 0 none .. 6; larger values are 6); the setter
  // returns the previous one.
  Int smooth() const { return smoother_.mode(); }
  Int smooth(Int mode) { return smoother_.mode(mode); }

  // Installs the clock every TimeClass reads (null: CLOCK_MONOTONIC again); returns the one
  // installed before. For tests; install it before create.
  static Clock SetClock(Clock clock);
  // Installs a millisecond timer and lets the next creates find no counter, as on a system
  // without one, so they run on that timer; null: the counter again. Returns the timer
  // installed before (null when none). For tests; install it before create.
  static MsClock SetMsClock(MsClock clock);
  // The system's millisecond timer: CLOCK_MONOTONIC's milliseconds cut to 32 bits.
  static UInt SystemMs();

 private:
  ULong now() const;

  Flt speed_ = 1;
  Bool counter_ = true;  // create found the counter
  ULong start_ = 0;      // counter reading at create
  UInt start_ms_ = 0;    // millisecond timer reading at create
  SampleSmoother smoother_{5};
};
inline constinit TimeClass Time;
}  // namespace XN
