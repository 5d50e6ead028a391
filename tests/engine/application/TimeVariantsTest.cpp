#include <gtest/gtest.h>

#include "services/Log.h"
#include "services/Time.h"
#include "base/Variant.h"
#include "graphics/Display.h"

using namespace XN;

namespace {
// A clock the test moves by hand, in nanoseconds.
ULong FakeNs = 0;
ULong FakeClock() { return FakeNs; }

class TimeVariants : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_clock_ = TimeClass::SetClock(FakeClock);
    saved_sync_ = D.sync;
    D.sync = false;
    FakeNs = 0;
    time.create();
  }
  void TearDown() override {
    TimeClass::SetClock(saved_clock_);
    D.sync = saved_sync_;
  }
  // One frame that took seconds.
  void frame(Dbl seconds) {
    FakeNs += ULong(seconds * 1e9 + 0.5);
    time.update();
  }

  TimeClass time;
  TimeClass::Clock saved_clock_ = nullptr;
  Bool saved_sync_ = false;
};
}  // namespace

TEST_F(TimeVariants, FirstUpdateKeepsDeltaAtZeroThenSmooths) {
  frame(0.02);
  EXPECT_EQ(time.delta, 0);
  EXPECT_NEAR(time.rawDelta[2], 0.02, 1e-12);  // the time since create is the newest raw delta
  EXPECT_FLOAT_EQ(time.fpsTime, 0.02f);
  EXPECT_EQ(time.frame, 1);
  frame(0.02);
  EXPECT_GT(time.delta, 0);
  EXPECT_EQ(time.smooth(), 5);
}

TEST_F(TimeVariants, StallKeepsDeltaAndSmoothingResumes) {
  for (Int i = 0; i < 8; i++) frame(0.016);
  Dbl steady = time.delta;
  EXPECT_NEAR(steady, 0.016, 1e-6);
  frame(0.5);  // more than three times the frame before
  EXPECT_EQ(time.delta, steady);
  EXPECT_NEAR(time.rawDelta[2], 0.5, 1e-9);
  frame(0.032);  // smoothed again: the stall never reached the smoother
  EXPECT_GT(time.delta, steady);
  EXPECT_LT(time.delta, 0.032);
}

// With vertical synchronisation a frame is a stall only beyond five times the recent jitter.
TEST_F(TimeVariants, StallTestWithSyncLooksAtJitter) {
  struct Case {
    Bool sync;
    Dbl last;
    Bool kept;
  } cases[] = {
      {false, 0.05, true},  // over 3 × 0.01
      {true, 0.05, false},  // jitter 0.04: below 5 × 0.04
      {true, 0.25, true},   // above 5 × 0.04
  };
  for (const Case &c : cases) {
    TimeClass t;
    t.create();
    D.sync = c.sync;
    for (Dbl d : {0.01, 0.01, 0.01, 0.03, 0.01}) {
      FakeNs += ULong(d * 1e9);
      t.update();
    }
    Dbl before = t.delta;
    FakeNs += ULong(c.last * 1e9);
    t.update();
    EXPECT_EQ(t.delta == before, c.kept) << c.sync << " " << c.last;
  }
}

TEST_F(TimeVariants, SkipUpdateKeepsDeltaAndNeverLowers) {
  for (Int i = 0; i < 4; i++) frame(0.02);
  Dbl steady = time.delta;
  time.skipUpdate(3);
  time.skipUpdate(1);
  EXPECT_EQ(time.skip, 3);
  for (Dbl pause : {0.001, 0.001, 0.001}) {
    frame(pause);
    EXPECT_EQ(time.delta, steady);
  }
  frame(0.001);
  EXPECT_LT(time.delta, steady);
}

TEST_F(TimeVariants, FpsCountsOverAtLeastOneSecond) {
  frame(0.3);
  frame(0.3);
  frame(0.3);
  EXPECT_EQ(time.fps, 0);  // 0.9 s summed so far
  frame(0.3);
  EXPECT_FLOAT_EQ(time.fps, 4 / 1.2f);
  EXPECT_EQ(time.fpsTime, 0);
  EXPECT_EQ(time.fpsFrames, 0);
}

// The tutorial adds its clocks in 32-bit floats, the editor in double precision.
TEST_F(TimeVariants, ClocksAddTheDeltaAndSpeedScalesGameTime) {
  time.speed(2);
  Dbl sum = 0;
  Flt sum32 = 0;
  for (Int i = 0; i < 10; i++) {
    frame(0.1);
    sum += time.delta;
    sum32 += Flt(time.delta);
  }
  Dbl app = time.frameTime;
  EXPECT_EQ(app, EditorBuild() ? sum : Dbl(sum32));
  EXPECT_EQ(time.stateTime, app);
  EXPECT_NEAR(time.gameTime, 2 * app, 1e-6);
  EXPECT_NEAR(time.gameDelta, 2 * time.delta, 1e-7);
  EXPECT_NE(sum, Dbl(sum32));  // the two ways differ on these deltas
}

// A day of uptime: the 32-bit clocks of old measured a 16.7 ms frame as 15.6 or 23.4 ms.
TEST_F(TimeVariants, FrameAfterADayMeasuresExactly) {
  FakeNs += 24ull * 3600 * 1000000000;
  time.update();  // the day is one stall
  for (Int i = 0; i < 8; i++) {
    frame(0.0167);
    EXPECT_NEAR(time.rawDelta[2], 0.0167, 1e-9);
  }
  EXPECT_NEAR(time.delta, 0.0167, 1e-6);
  EXPECT_NEAR(time.curTime(), 24 * 3600 + 8 * 0.0167, 1e-6);
}

TEST_F(TimeVariants, CurTimeAndMillisecondsSinceCreate) {
  FakeNs += 2500000000ull;
  EXPECT_EQ(time.curTime(), 2.5);
  EXPECT_EQ(time.curTimeMs(), 2500u);
  time.create();
  EXPECT_EQ(time.curTime(), 0);
}

TEST_F(TimeVariants, SmoothModeIsClampedAndReturnsThePrevious) {
  EXPECT_EQ(time.smooth(9), 5);
  EXPECT_EQ(time.smooth(), 6);
  EXPECT_EQ(time.smooth(0), 6);
  for (Int i = 0; i < 3; i++) frame(0.01);
  frame(0.02);
  EXPECT_NEAR(time.delta, 0.02, 1e-9);  // mode 0: the raw delta itself
}

TEST(TimeLog, CreateGivesTheLogItsClock) {
  LogClock before = SetLogClock(nullptr);
  Time.create();
  LogClock installed = SetLogClock(before);
  ASSERT_NE(installed, nullptr);
  EXPECT_GE(installed(), 0);
  EXPECT_LT(installed(), 60);
}
