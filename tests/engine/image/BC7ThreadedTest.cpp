/*
 * Checks that BC7 compression split into bands of block rows gives the same bytes as one pass. The
 * split arithmetic is tested on its own first; then a single BC7CompressBlocks call makes the
 * reference that each 40 x 40 CompressBC7 result is compared with byte by byte. The 6 x 6 picture
 * has no such reference and is judged by its decoded PSNR.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "engine/image/BlockPictures.h"
#include "image/BC7Compress.h"
#include "image/BCCodec.h"
#include "image/Image.h"

using namespace XN;

namespace {
TEST(BC7JobSplit, BandsOfBlockRows) {
  struct Case {
    Int block_rows, workers, jobs, rows_per_job;
  };
  // Jobs are the smaller of rows and workers, with no workers counted as one; rows per job is the
  // truncated quotient, so 10 rows on 4 workers give 2.
  const Case cases[] = {{64, 8, 8, 8}, {3, 8, 3, 1}, {10, 4, 4, 2}, {5, 0, 1, 5}, {0, 8, 0, 0}};
  for (const Case &c : cases) {
    BC7Job job{};
    BC7JobSplit(job, c.block_rows, c.workers);
    EXPECT_EQ(job.block_rows, c.block_rows);
    EXPECT_EQ(job.job_count, c.jobs) << c.block_rows << " rows on " << c.workers;
    EXPECT_EQ(job.rows_per_job, c.rows_per_job) << c.block_rows << " rows on " << c.workers;
  }
}

// The pool's bands give the same blocks as one pass over the whole picture; sources of another
// type or size are converted first.
TEST(BC7CompressThreaded, BandsMatchOnePass) {
  Image picture, whole, pooled;
  XNTest::MakeBlockPicture(picture, XNTest::PICTURE_EDGES, 40);  // 10 block rows
  ASSERT_TRUE(whole.createTry(40, 40, 1, IMAGE_BC7, IMAGE_MODE_MEMORY));
  ASSERT_TRUE(pooled.createTry(40, 40, 1, IMAGE_BC7, IMAGE_MODE_MEMORY));
  BC7CompressBlocks(BC7Surface{picture.data(), 40, 40, Int(picture.pitch())}, whole.data(), BC7DefaultSettings);
  ASSERT_TRUE(CompressBC7(picture, pooled));
  EXPECT_EQ(std::memcmp(whole.data(), pooled.data(), whole.memUsage()), 0);
  EXPECT_TRUE(BC7ThreadPool.created);

  Image bgra, odd, decoded;
  ASSERT_TRUE(picture.copyTry(bgra, -1, -1, -1, IMAGE_B8G8R8A8));
  // Cleared so that the first run's blocks cannot pass for the second's.
  std::memset(pooled.data(), 0, pooled.memUsage());
  ASSERT_TRUE(CompressBC7(bgra, pooled));
  EXPECT_EQ(std::memcmp(whole.data(), pooled.data(), whole.memUsage()), 0);
  // 6 x 6: the partial blocks repeat the last row and column.
  XNTest::MakeBlockPicture(odd, XNTest::PICTURE_GRADIENT, 6);
  ASSERT_TRUE(pooled.createTry(6, 6, 1, IMAGE_BC7, IMAGE_MODE_MEMORY));
  ASSERT_TRUE(CompressBC7(odd, pooled));
  ASSERT_TRUE(DecompressBC7(pooled, decoded));
  EXPECT_GE(XNTest::PictureDifferencePSNR(odd, decoded), 28);
}
}  // namespace
