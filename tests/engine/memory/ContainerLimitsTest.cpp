// The size limits every container shares: counts are Int, byte sizes are computed in 64 bits,
// and a request whose bytes cannot be one block is the out-of-memory stop, never a wrapped size.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "memory/Memb.h"
#include "memory/Memc.h"
#include "memory/Meml.h"
#include "memory/Mems.h"
#include "memory/Memt.h"
#include "support/ExactText.h"

using namespace XN;

namespace {
std::string OutOfMemoryStart(const std::string &bytes) {
  return "^" + XNTest::ExactText("Can't allocate " + bytes + " bytes of memory.\nApplication Type: 64-bit");
}
}  // namespace

TEST(ContainerLimitsDeathTest, GrowingToIndexIntMaxIsTheOutOfMemoryStop) {
  // Index INT_MAX needs 2^31 elements: more than a count holds.
  struct Case {
    std::string what;
    std::function<void()> grow;
  } cases[] = {
      {"Memc", [] { Memc<Int>()(INT_MAX); }},
      {"Memb", [] { Memb<Int>()(INT_MAX); }},
      {"Mems", [] { Mems<Int>()(INT_MAX); }},
      {"Memt", [] { Memt<Int, 64>()(INT_MAX); }},
      {"Meml", [] { Meml<Int>()(INT_MAX); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(c.grow(), testing::ExitedWithCode(255), OutOfMemoryStart("8 589 934 592"));
  }
}

TEST(ContainerLimitsDeathTest, AMemtAbove2To30ElementsIsTheOutOfMemoryStop) {
  // 2^30 + 1 bytes round up to a capacity of 2^31: no block holds it, and the inline buffer
  // must not stand in for it.
  EXPECT_EXIT(Memt<Byte>().reserve((1 << 30) + 1), testing::ExitedWithCode(255), OutOfMemoryStart("2 147 483 648"));
  EXPECT_EXIT(Memt<Byte>()((1 << 30) + 5), testing::ExitedWithCode(255), OutOfMemoryStart("2 147 483 648"));
}

TEST(ContainerLimits, NegativeReserveCountsAsZero) {
  Memc<Int> m;
  m.reserve(-1);
  EXPECT_EQ(m.maxElms(), 0u);
  m.reserve(3);
  m.reserve(INT_MIN);
  EXPECT_EQ(m.maxElms(), 4u);
  Memt<Int, 64> t;
  t.reserve(-1);
  EXPECT_FALSE(t.onHeap());
}

TEST(ContainerLimits, MemoryUsePastTwoGigabytesIsCountedIn64Bits) {
  // Two blocks of 1 GiB (reserved, never touched).
  Memb<Byte> m(1 << 30);
  m.setNum((1 << 30) + 1);
  EXPECT_EQ(m.blocks(), 2);
  EXPECT_EQ(m.memUsage(), 2ll << 30);
}
