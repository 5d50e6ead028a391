#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "services/Time.h"

using namespace XN;

// Loader threads read the application time while the main loop adds the frame's delta: every
// value read is one the main thread wrote, in the order written.
TEST(TimeThreaded, FrameTimeReadsWhileTheMainLoopWrites) {
  Dbl saved = Time.frameTime;
  Time.frameTime = 0;
  constexpr Int Frames = 100000;
  std::atomic<Bool> done{false};
  std::atomic<Int> bad{0};
  std::thread reader([&] {
    Dbl last = 0;
    while (!done.load()) {
      Dbl now = Time.frameTime;
      // Frames add 0.25, exact in binary: every value written is a multiple of it.
      if (now < last || now != Dbl(Long(now * 4)) / 4 || now > Frames * 0.25) bad++;
      last = now;
    }
  });
  for (Int f = 1; f <= Frames; f++) Time.frameTime = Time.frameTime + 0.25;
  done = true;
  reader.join();
  EXPECT_EQ(bad.load(), 0);
  EXPECT_EQ(Time.frameTime, Frames * 0.25);
  Time.frameTime = saved;
}
