// The clock of TimeClass: the counter, and the millisecond timer used where there is no
// counter, whose 32-bit readings wrap.
#include <gtest/gtest.h>

#include "services/Time.h"

using namespace XN;

namespace {
UInt FakeMs = 0;
UInt FakeMsClock() { return FakeMs; }

// Installs a millisecond timer (null: the counter) for the life of the object.
class MsClockScope {
 public:
  explicit MsClockScope(TimeClass::MsClock clock) : saved_(TimeClass::SetMsClock(clock)) {}
  ~MsClockScope() { TimeClass::SetMsClock(saved_); }

 private:
  TimeClass::MsClock saved_;
};
}  // namespace

TEST(TimeClock, MillisecondTimerWrapsAsUnsigned) {
  MsClockScope scope(FakeMsClock);
  FakeMs = 0xFFFFFFFFu - 4;  // 5 ms before the wrap
  TimeClass time;
  time.create();
  EXPECT_EQ(time.curTime(), 0);
  FakeMs += 1;
  EXPECT_EQ(time.curTimeMs(), 1u);
  EXPECT_DOUBLE_EQ(time.curTime(), 0.001);  // steps of 1 ms
  FakeMs += 9;  // past the wrap: the reading is 5
  ASSERT_EQ(FakeMs, 5u);
  EXPECT_EQ(time.curTimeMs(), 10u);
  EXPECT_DOUBLE_EQ(time.curTime(), 0.010);
}

TEST(TimeClock, StartsNearZeroAndNeverGoesBack) {
  // The counter, then the system's millisecond timer.
  for (TimeClass::MsClock timer : {TimeClass::MsClock(nullptr), &TimeClass::SystemMs}) {
    MsClockScope scope(timer);
    TimeClass time;
    time.create();
    Dbl last = time.curTime();
    EXPECT_GE(last, 0);
    EXPECT_LT(last, 10);  // since create, not since the system started
    for (Int i = 0; i < 100000; i++) {
      const Dbl now = time.curTime();
      ASSERT_GE(now, last);
      last = now;
    }
  }
}
