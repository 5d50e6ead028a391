#include <gtest/gtest.h>

#include "application/Application.h"
#include "math/ColorConstants.h"
#include "platform/CPU.h"
#include "platform/ThreadId.h"

using namespace XN;

namespace {
// Read by a static initialiser of this file, which runs in no particular order with the other
// globals without a priority: what the engine builds first is there already.
struct SeenAtStart {
  UInt threads = Cpu.threads;
  UInt main_thread = App.thread_id;
  UInt process = App.process_id;
} AtStart;
}  // namespace

TEST(GlobalObjects, ProcessorAndProcessFactsExistBeforeTheEntryPoint) {
  EXPECT_GE(AtStart.threads, 1u);
  EXPECT_EQ(AtStart.threads, Cpu.threads);
  EXPECT_EQ(AtStart.main_thread, GetThreadId());  // the tests run on the main thread
  EXPECT_EQ(AtStart.process, UInt(getpid()));
}

TEST(GlobalObjects, ColourConstants) {
  struct Case {
    Color color;
    Byte r, g, b, a;
  } cases[] = {
      {TRANSPARENT, 0, 0, 0, 0},     {BLACK, 0, 0, 0, 255},       {WHITE, 255, 255, 255, 255},
      {GREY, 128, 128, 128, 255},    {RED, 255, 0, 0, 255},       {GREEN, 0, 255, 0, 255},
      {BLUE, 0, 0, 255, 255},        {YELLOW, 255, 255, 0, 255},  {CYAN, 0, 255, 255, 255},
      {PURPLE, 255, 0, 255, 255},    {ORANGE, 255, 128, 0, 255},  {PINK, 255, 128, 255, 255},
      {BROWN, 128, 64, 0, 255},      {AZURE, 0, 128, 255, 255},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.color.r, c.r);
    EXPECT_EQ(c.color.g, c.g);
    EXPECT_EQ(c.color.b, c.b);
    EXPECT_EQ(c.color.a, c.a);
  }
}
