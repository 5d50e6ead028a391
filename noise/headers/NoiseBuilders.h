#pragma once
// Builders fill arrays of values from a module over a region. PlaneBuilder2D samples a module's
// two-dimensional element over an axis-aligned rectangle into a grid of f64 values, one row per
// job, the rows computed at the same time on the worker threads; optionally it makes the grid
// seamless, so that opposite edges match and the result tiles.
//
// Destination layout: mSize.x * mSize.y values, row after row; column i of row r stands at
// mDest + r * mSize.x + i. Column i of row r samples x = lower.x + i * step.x and
// y = lower.y + r * step.y, step = (upper - lower) / size, each position reached by adding the
// step again and again; the upper bounds themselves are never sampled.
#include <memory>

#include "NoiseFatal.h"
#include "NoiseModule.h"
#include "NoisePipeline.h"
#include "geometry/Rect.h"
#include "math/Vec.h"
#include "math/Vec2.h"
#include "memory/Memc.h"

namespace noise {
// Told of every finished row. onProgress runs on the worker that finished the row, possibly on
// several workers at once, with the row count its increment of count reached: every value from
// 1 to the number of rows comes exactly once, though not necessarily in order.
class ProgressCallback {
 public:
  virtual void onProgress(XN::Int count) = 0;
  virtual ~ProgressCallback() = default;

  XN::Int count = 0;  // rows reported so far; changed only atomically
};

class Builder {
 public:
  virtual void build() = 0;
  virtual XN::Int getRowCount() const = 0;

  XN::Dbl *mDest = nullptr;  // not owned
  XN::VecI mSize{0, 0, 0};   // x columns, y rows; z must be 1 or more as well
  Module *mModule = nullptr;  // not owned
  std::unique_ptr<ProgressCallback> mCallback;
  // Workers of a build; 0 or below: one per processor thread.
  XN::Int mThreads = 0;

 protected:
  Builder() = default;
  ~Builder() = default;
  Builder(const Builder &) = delete;
  Builder &operator=(const Builder &) = delete;

  // The destination and sizes, each a fatal stop naming this header.
  void checkParameters() const {
    if (!mDest) Fatal("mDest is NULL, illegal operations ahead", NOISE_AT("noise/headers/NoiseBuilders"));
    if (mSize.x < 1) Fatal("mSize.x is 0 or below, illegal operations ahead", NOISE_AT("noise/headers/NoiseBuilders"));
    if (mSize.y < 1) Fatal("mSize.y is 0 or below, illegal operations ahead", NOISE_AT("noise/headers/NoiseBuilders"));
    if (mSize.z < 1) Fatal("mSize.z is 0 or below, illegal operations ahead", NOISE_AT("noise/headers/NoiseBuilders"));
  }

  XN::Int workerCount() const;
};

// What every row job holds: where and what to sample, and the progress object to tell.
class LineJob2D : public PipelineJob {
 public:
  LineJob2D(const Pipeline2D &pipe, const PipelineElement2D &element, XN::VecD2 position, XN::Int count,
            XN::Dbl x_step, XN::Dbl *dest, ProgressCallback *progress)
      : mPipe(pipe), mElement(element), mPosition(position), mCount(count), mXStep(x_step), mDest(dest),
        mProgress(progress) {}
  // Counts the row on the progress object, when there is one.
  void reportProgress() override;

 protected:
  // The values at the count (1 to RowChunk) points (x[i], rest[0]) into out: in the element's
  // row form, or, on the reference path (NoisePaths.h), point by point with a cleared cache.
  void sample(const XN::Dbl *x, const XN::Dbl *rest, XN::Int count, XN::Dbl *out, CacheEntry *cache) const;

  // Rows are sampled RowChunk columns at a time. The x positions of the chunk of columns from start on into x, next being the position of
  // column start (it moves on by the step for each column); the chunk's column count.
  XN::Int nextChunk(XN::Int start, XN::Dbl &next, XN::Dbl *x) const;

  const Pipeline2D &mPipe;
  const PipelineElement2D &mElement;
  XN::VecD2 mPosition;  // the point of the row's first sample
  XN::Int mCount;       // columns
  XN::Dbl mXStep;
  XN::Dbl *mDest;  // the row's first value
  ProgressCallback *mProgress;
};

// A row of plain samples: column i gets the element's value at the position reached after i
// steps, each as computed with a cleared cache.
class ProgressLineJob2D : public LineJob2D {
 public:
  using LineJob2D::LineJob2D;
  void execute(CacheEntry *cache) override;
};

// A row of seamless samples: every value mixes the area's sample with those one extent to the
// right, above, and both, weighted so that the grid's left and right edges, and its bottom and
// top edges, join without a seam. y_blend is 1 on the first row and falls by step.y / extent.y
// from row to row.
class SeamlessPlaneLineJob2D : public LineJob2D {
 public:
  SeamlessPlaneLineJob2D(const Pipeline2D &pipe, const PipelineElement2D &element, XN::VecD2 position, XN::Int count,
                         XN::Dbl x_step, XN::VecD2 extent, XN::Dbl y_blend, XN::Dbl *dest, ProgressCallback *progress)
      : LineJob2D(pipe, element, position, count, x_step, dest, progress), mExtent(extent), mYBlend(y_blend) {}
  void execute(CacheEntry *cache) override;

 private:
  XN::VecD2 mExtent;
  XN::Dbl mYBlend;
};

class PlaneBuilder2D final : public Builder {
 public:

  void setBounds(const XN::Rect &bounds) {
    mLowerBound = bounds.min;
    mUpperBound = bounds.max;
  }

  // Samples mModule through a pipeline of its own, made and destroyed by the build.
  void build() override { buildInPipeline(nullptr, nullptr); }
  // With a pipeline, samples element, an element of that pipeline, and leaves the pipeline as
  // it is; without one, as build. Bad parameters stop the program before anything is written:
  // a null destination, a size below 1, upper bounds not above the lower ones, and then, without
  // a pipeline, a null module, and with one, a null element.
  void buildInPipeline(Pipeline2D *pipe, const PipelineElement2D *element);
  XN::Int getRowCount() const override { return mSize.y; }

  XN::Vec2 mLowerBound{0, 0};
  XN::Vec2 mUpperBound{0, 0};
  XN::Byte mSeamless = 0;  // non-zero: seamless mode

 private:
  // Makes one row job per row into mJobs.
  void makeJobs(const Pipeline2D &pipe, const PipelineElement2D &element);
  // The worker function of the rows: the job with the cache of the worker's thread index.
  static void runRowJob(XN::Ptr job, XN::Ptr builder, XN::Int thread_index);

  // Of the build in progress: the row jobs, and one evaluation cache per worker, as a cache
  // may be used by one thread at a time.
  XN::Memc<PipelineJob *> mJobs;
  XN::Memc<CacheEntry *> mCaches;
};
}  // namespace noise
