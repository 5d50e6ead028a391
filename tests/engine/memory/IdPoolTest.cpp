#include <gtest/gtest.h>

#include "memory/IdPool.h"

using namespace XN;

TEST(IdPool, ReturnedIdsComeBackLastFirstAndTheLastOneRestartsThePool) {
  IdPool pool;
  EXPECT_EQ(pool.take(), 0u);
  EXPECT_EQ(pool.take(), 1u);
  EXPECT_EQ(pool.take(), 2u);
  pool.free(1);  // in the middle: kept for reuse
  EXPECT_EQ(pool.freeCount(), 1);
  pool.free(2);  // the newest: the counter shrinks
  EXPECT_EQ(pool.nextNew(), 2u);
  pool.free(0);  // the only one still in use: the pool restarts
  EXPECT_EQ(pool.nextNew(), 0u);
  EXPECT_EQ(pool.freeCount(), 0);

  for (Int i = 0; i < 5; i++) pool.take();
  pool.free(1);
  pool.free(3);
  EXPECT_EQ(pool.take(), 3u);
  EXPECT_EQ(pool.take(), 1u);
  EXPECT_EQ(pool.take(), 5u);
}

TEST(IdPool, AnIdItNeverGaveIsIgnored) {
  IdPool pool;
  pool.free(0);  // nothing handed out yet
  EXPECT_EQ(pool.take(), 0u);
  EXPECT_EQ(pool.take(), 1u);
  pool.free(7);
  pool.free(2);
  EXPECT_EQ(pool.nextNew(), 2u);
  EXPECT_EQ(pool.freeCount(), 0);
  EXPECT_EQ(pool.take(), 2u);
}
