#include "image/ImageResizeRows.h"

#include <algorithm>

#include "image/AreaKernel.h"
#include "image/FilterType.h"
#include "image/Image.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "thread/ThreadPool.h"

namespace XN {
namespace {
// Jobs per resize: enough to share among the workers, few enough that a source row converted
// for one job's rows is rarely converted again by its neighbour. The split never changes a
// pixel (each destination row is computed on its own).
constexpr Int ShrinkJobs = 16;

struct Shrink {
  const Image *src;
  Image *dest;
  Vec2 scale, offset;
  Bool clamp, alpha_weight;
  const AreaKernel *kernel;
  Int rows_per_job;
};

void ShrinkJob(Int i, Ptr user, Int) {
  const Shrink &s = *static_cast<const Shrink *>(user);
  const Int first = i * s.rows_per_job, end = std::min(first + s.rows_per_job, s.dest->lockedSize().y);
  AreaGridRows(*s.src, *s.dest, s.scale, s.offset, s.scale, s.clamp, s.alpha_weight, *s.kernel, first, end);
}
}  // namespace

void ResizeOnThreads(Image &image, Int w, Int h, Int filter, Bool clamp, Bool alpha_weight, ThreadPool *threads) {
  w = std::max(w, 1), h = std::max(h, 1);
  const VecI s = image.size();
  const AreaKernel *kernel = FilterSamplersOf(filter).area;
  // Source pixels per destination pixel on each axis, and where destination pixel 0 samples.
  const Vec2 scale(Flt(s.x) / Flt(w), Flt(s.y) / Flt(h)), offset(scale.x * 0.5f - 0.5f, scale.y * 0.5f - 0.5f);
  const Bool halves = w == std::max(1, s.x / 2) && h == std::max(1, s.y / 2);
  Image dest;
  if (!threads || !kernel || filter == FILTER_NEAREST || image.mode() != IMAGE_MODE_MEMORY || image.mipMaps() != 1 || s.z != 1 ||
      ImageTypeRow(image.hwType()).compressed || halves || !(scale.x > 1 || scale.y > 1) ||
      !dest.createTry(w, h, 1, image.type(), IMAGE_MODE_MEMORY, 1, false) || !image.lockRead()) {
    image.resize(w, h, filter, clamp, alpha_weight);
    return;
  }
  if (!dest.lock(LOCK_WRITE)) {
    image.unlockRead();
    image.resize(w, h, filter, clamp, alpha_weight);
    return;
  }
  const Int rows_per_job = (h + ShrinkJobs - 1) / ShrinkJobs;
  Shrink shrink{&image, &dest, scale, offset, clamp, alpha_weight && ImageTypeRow(image.hwType()).a > 0, kernel, rows_per_job};
  threads->process((h + rows_per_job - 1) / rows_per_job, ShrinkJob, &shrink);
  dest.unlock();
  image.unlockRead();
  Swap(image, dest);
}
}  // namespace XN
