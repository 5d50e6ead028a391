#pragma once
// The gradient renderer turns a grid of noise values into colours: its points, kept sorted by
// position, map every value to a colour by linear interpolation between the two points around
// it, and render writes the colours into an image, one row per job on the worker threads.
//
// render's image is a picture in memory with 4 bytes per pixel and rows that follow each other
// directly (pitch = width x 4); values holds width x height f64 in row order. Neither is
// checked against the other. Each pixel is written as blue, green, red, alpha.
//
// Threads: render runs on the caller's thread and returns when every row is done; the rows run
// at the same time on ParallelCall's workers, which read the points (they must not change
// during a render) and report each finished row to the progress object as the builders do
// (NoiseBuilders.h). Failure: fewer than two points stop the program (NoiseFatal.h).
#include <memory>

#include "NoiseBuilders.h"
#include "math/Color.h"
#include "memory/Memb.h"
#include "memory/Memc.h"

namespace XN {
class Image;
}

namespace noise {
// One gradient point: the colour that applies at position.
struct Gradient {
  XN::Dbl position;
  XN::Color color;
};

class GradientRenderer;

// One row of a render: width pixels from destination, coloured from the values at source.
struct GradientRowJob {
  GradientRenderer *renderer;
  XN::Int width;
  XN::Byte *destination;
  const XN::Dbl *source;
};

class GradientRenderer {
 public:
  GradientRenderer() = default;
  GradientRenderer(const GradientRenderer &) = delete;
  GradientRenderer &operator=(const GradientRenderer &) = delete;

  // Appends the point and sorts the points again by position (equal positions in no defined
  // order).
  void addGradientPoint(XN::Dbl position, const XN::Color &color);
  // Colours the whole image; stops with "gradients are below 2, illegal operation" below two
  // points. Leaves no jobs behind and resets the progress object's count to 0.
  void render(XN::Image &image, const XN::Dbl *values);
  // One row: for each value the first point above it (strictly; none for a value at or above
  // every point or not a number) picks the colour: the last point's when there is none, the
  // first point's when it is the first, else the mix of it and the one before, t = (v - p0) /
  // (p1 - p0) in f64, then in f32 c1 x t + c0 x (1 - t) over channels x 1/255, each channel
  // stored as (int)(f x 255 + 0.5) limited to 0..255.
  void renderRow(const GradientRowJob &job) const;
  // ParallelCall's worker function: the row, then the progress count (a job without a renderer
  // stops with "Renderer is null").
  static void runRowJob(XN::Ptr job, XN::Ptr user, XN::Int thread_index);

  XN::Memc<GradientRowJob> mRowJobs;
  XN::Memb<Gradient> mPoints{32};
  std::unique_ptr<ProgressCallback> mCallback;
  // Workers of a render; 0 or below: one per processor thread.
  XN::Int mThreads = 0;
};
}  // namespace noise
