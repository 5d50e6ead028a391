#pragma once
// How CompressBC7 (BCCodec.h) shares out its work: the source in R8G8B8A8 is cut into bands of
// block rows, one job per worker of a thread pool of BC7's own, and each band goes through the
// BC7 band encoder (BC7Encoder.h).
//
// Threads: the first CompressBC7 creates the pool (once, under its lock). One pool runs one job
// set at a time, so concurrent calls take turns; jobs write disjoint block rows.
#include "base/Types.h"
#include "image/BC7Encoder.h"
#include "thread/SyncLock.h"
#include "thread/ThreadPool.h"

namespace XN {
class Image;

// The work shared by the jobs of one CompressBC7.
struct BC7Job {
  BC7Settings settings;
  const Image *src;  // read-locked R8G8B8A8
  Image *dest;       // write-locked BC7
  Int block_rows;    // source height / 4
  Int rows_per_job;
  Int job_count;
};
// Cuts block_rows into at most one job per worker (at least one job): the job count and
// rows_per_job = block_rows / job count; the last job also takes the rows left over.
// 0 block rows give 0 jobs.
void BC7JobSplit(BC7Job &job, Int block_rows, Int workers);

// The pool BC7 work runs on, created on first use with a worker per processor thread.
struct BC7ThreadPoolRecord {
  ThreadPool pool;
  Bool created = false;  // read and set under lock
  SyncLock lock;
};
extern BC7ThreadPoolRecord BC7ThreadPool;
}  // namespace XN
