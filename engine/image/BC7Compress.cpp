/*
 * Compresses an image to BC7 by spreading bands of block rows over a thread pool. CompressBC7
 * converts the source if its format or size differs, locks both images, and has BC7JobSplit set
 * the bands that CompressBand encodes. The jobs share one read-only BC7Job on the caller's stack,
 * so it and both locks must outlast them.
 */
#include "image/BC7Compress.h"

#include "image/Image.h"
#include "platform/CPU.h"

namespace XN {
BC7ThreadPoolRecord BC7ThreadPool;

namespace {
void EnsureBC7Pool() {
  // This acquire load pairs with the release store below: a thread that sees created set also sees
  // the finished pool.
  if (__atomic_load_n(&BC7ThreadPool.created, __ATOMIC_ACQUIRE)) return;
  SyncLocker locker(BC7ThreadPool.lock);
  if (!BC7ThreadPool.created) {
    BC7ThreadPool.pool.create(false, Int(Cpu.threads));
    __atomic_store_n(&BC7ThreadPool.created, true, __ATOMIC_RELEASE);
  }
}

// Job i: the band of block rows i x rows_per_job on, the last job to the bottom. The source
// covers the destination's blocks (its size is dest's hardware size).
void CompressBand(Int i, Ptr user, Int) {
  const BC7Job &job = *static_cast<const BC7Job *>(user);
  Int first_row = 4 * i * job.rows_per_job;
  Int height = i == job.job_count - 1 ? 4 * job.block_rows - first_row : 4 * job.rows_per_job;
  // Source offsets count pixel rows, destination offsets block rows. The encoder writes blocks
  // back to back, so dest's pitch must be exactly width / 4 x 16 bytes.
  BC7Surface surface{job.src->data() + Long(first_row) * job.src->pitch(), job.dest->hwSize().x, height, Int(job.src->pitch())};
  BC7CompressBlocks(surface, job.dest->data() + Long(i) * job.rows_per_job * job.dest->pitch(), job.settings);
}
}  // namespace

void BC7JobSplit(BC7Job &job, Int block_rows, Int workers) {
  job.block_rows = block_rows;
  // 10 block rows on 4 workers give 4 jobs of 2 rows, and the last job takes rows 6 to 9.
  job.job_count = block_rows <= 0 ? 0 : workers < 1 ? 1 : workers < block_rows ? workers : block_rows;
  job.rows_per_job = job.job_count ? block_rows / job.job_count : 0;
}

Bool CompressBC7(const Image &src, Image &dest) {
  if (dest.hwType() != IMAGE_BC7) return false;
  const VecI &size = dest.hwSize();
  Image converted;
  const Image *source = &src;
  if (src.hwType() != IMAGE_R8G8B8A8 || src.size().x != size.x || src.size().y != size.y) {
    if (!src.copyTry(converted, size.x, size.y, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1, FILTER_NO_SCALE, true, false, false, false, true))
      return false;
    source = &converted;
  }
  if (!source->lockRead()) return false;
  if (!dest.lock(LOCK_WRITE)) {
    source->unlockRead();
    return false;
  }
  EnsureBC7Pool();
  BC7Job job{BC7DefaultSettings, source, &dest, 0, 0, 0};
  BC7JobSplit(job, size.y / 4, BC7ThreadPool.pool.threads());
  BC7ThreadPool.pool.process(job.job_count, CompressBand, &job);
  dest.unlock();
  source->unlockRead();
  return true;
}
}  // namespace XN
