#include <gtest/gtest.h>
#include <sched.h>

#include "platform/CPU.h"

using namespace XN;

TEST(CPU, ThreadsAreTheProcessorsTheProcessMayUse) {
  cpu_set_t set;
  ASSERT_EQ(sched_getaffinity(0, sizeof(set), &set), 0);
  EXPECT_EQ(Cpu.threads, UInt(CPU_COUNT(&set)));
  EXPECT_GE(Cpu.threads, 1u);
}
