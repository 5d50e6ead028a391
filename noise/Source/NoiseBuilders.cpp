#include "NoiseBuilders.h"

#include "NoisePaths.h"
#include "base/Atomic.h"
#include "thread/ParallelCall.h"
#include "platform/CPU.h"
#include "string/Str8.h"

namespace noise {
using namespace XN;

namespace {
constexpr const char *BuildersFile = "noise/Source/NoiseBuilders";

// Upper must lie above lower on an axis, compared in f32 (equal bounds fail too); the message
// is followed by both values and ", illegal operation".
void CheckAxis(Flt lower, Flt upper, const char *message, SourcePlace at) {
  if (upper > lower) return;
  Str8 text = message;
  text += VecD2(lower, upper);
  text += ", illegal operation";
  Fatal(text, at);
}
}  // namespace

Int Builder::workerCount() const { return mThreads > 0 ? mThreads : Int(Cpu.threads); }

void LineJob2D::reportProgress() {
  // The increment's own result, so that concurrent rows never report the same count.
  if (mProgress) mProgress->onProgress(AtomicInc(mProgress->count) + 1);
}

Int LineJob2D::nextChunk(Int start, Dbl &next, Dbl *x) const {
  const Int count = mCount - start < RowChunk ? mCount - start : RowChunk;
  for (Int i = 0; i < count; i++, next = next + mXStep) x[i] = next;
  return count;
}

void LineJob2D::sample(const Dbl *x, const Dbl *rest, Int count, Dbl *out, CacheEntry *cache) const {
  if (ActiveNoisePath() != NoisePath::Reference) return mPipe.getRow(mElement, x, rest, count, out, cache);
  for (Int i = 0; i < count; i++) {
    const Dbl p[2] = {x[i], rest[0]};
    mPipe.clearCache(cache);
    out[i] = mElement.getValue(p, cache);
  }
}

void ProgressLineJob2D::execute(CacheEntry *cache) {
  Dbl x[RowChunk], next = mPosition.x;
  for (Int start = 0; start < mCount; start += RowChunk) {
    const Int count = nextChunk(start, next, x);
    sample(x, &mPosition.y, count, mDest + start, cache);
  }
}

void SeamlessPlaneLineJob2D::execute(CacheEntry *cache) {
  Dbl x[RowChunk], shifted[RowChunk], s00[RowChunk], s10[RowChunk], s01[RowChunk], s11[RowChunk];
  const Dbl x0 = mPosition.x, y[2] = {mPosition.y, mPosition.y + mExtent.y};
  Dbl next = x0;
  for (Int start = 0; start < mCount; start += RowChunk) {
    const Int count = nextChunk(start, next, x);
    for (Int i = 0; i < count; i++) shifted[i] = x[i] + mExtent.x;
    // The four samples of every column: (x, y), (x + extent.x, y), (x, y + extent.y), both.
    sample(x, &y[0], count, s00, cache);
    sample(shifted, &y[0], count, s10, cache);
    sample(x, &y[1], count, s01, cache);
    sample(shifted, &y[1], count, s11, cache);
    for (Int i = 0; i < count; i++) {
      Dbl t = 1.0 - (x[i] - x0) / mExtent.x;  // 1 at the row's start: the right-hand copy counts fully
      mDest[start + i] =
          (s01[i] + (s11[i] - s01[i]) * t) * mYBlend + (s00[i] + (s10[i] - s00[i]) * t) * (1.0 - mYBlend);
    }
  }
}

void PlaneBuilder2D::makeJobs(const Pipeline2D &pipe, const PipelineElement2D &element) {
  // Extents subtracted in f32, steps divided in f64.
  const VecD2 extent(Flt(mUpperBound.x - mLowerBound.x), Flt(mUpperBound.y - mLowerBound.y));
  const Dbl x_step = extent.x / mSize.x, y_step = extent.y / mSize.y;
  Dbl y = mLowerBound.y;
  for (Int r = 0; r < mSize.y; r++) {
    const VecD2 position(mLowerBound.x, y);
    Dbl *row = mDest + Long(r) * mSize.x;
    if (mSeamless) {
      Dbl y_blend = 1.0 - (y - mLowerBound.y) * (1.0 / extent.y);
      mJobs.New() = new SeamlessPlaneLineJob2D(pipe, element, position, mSize.x, x_step, extent, y_blend, row,
                                               mCallback.get());
    } else {
      mJobs.New() = new ProgressLineJob2D(pipe, element, position, mSize.x, x_step, row, mCallback.get());
    }
    y = y + y_step;  // row positions accumulate the step
  }
}

void PlaneBuilder2D::runRowJob(Ptr job, Ptr builder, Int thread_index) {
  PipelineJob &row = *static_cast<PipelineJob *>(job);
  row.execute(static_cast<PlaneBuilder2D *>(builder)->mCaches[thread_index]);
  row.reportProgress();
}

void PlaneBuilder2D::buildInPipeline(Pipeline2D *pipe, const PipelineElement2D *element) {
  checkParameters();
  CheckAxis(mLowerBound.x, mUpperBound.x, "lowerbound.x is higher than upperbound.x", NOISE_AT(BuildersFile));
  CheckAxis(mLowerBound.y, mUpperBound.y, "lowerbound.y is higher than upperbound.y", NOISE_AT(BuildersFile));
  std::unique_ptr<Pipeline2D> own;
  if (!pipe) {
    if (!mModule) Fatal("mModule is null, illegal operation", NOISE_AT(BuildersFile));
    own = Pipeline2D::create();
    pipe = own.get();
    element = pipe->getElement(mModule->createElement2D(*pipe));
  } else if (!element) {
    Fatal("element is null, illegal operation", NOISE_AT(BuildersFile));
  }
  makeJobs(*pipe, *element);

  // ParallelCall passes thread indexes below min(rows, threads): one cache for each, made now
  // that the pipeline is complete.
  const Int threads = workerCount();
  const Int caches = mJobs.elms() < threads ? mJobs.elms() : threads;
  for (Int i = 0; i < caches; i++) mCaches.New() = pipe->createCache();
  ParallelCall(mJobs.data(), mJobs.elms(), Int(sizeof(PipelineJob *)), runRowJob, this, threads, true);

  for (Int i = 0; i < mCaches.elms(); i++) Pipeline2D::freeCache(mCaches[i]);
  mCaches.clear();
  for (Int i = mJobs.elms(); i-- > 0;) delete mJobs[i];
  mJobs.clear();
}
}  // namespace noise
