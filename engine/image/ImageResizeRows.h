#pragma once
// Shrinking a software image on a thread pool, with the pixels Image::resize gives.
#include "base/Types.h"

namespace XN {
class Image;
class ThreadPool;

// image.resize(w, h, filter, clamp, alpha_weight) with the same pixels. When the resize of a
// software image of one level and one slice goes through its filter's area kernel (a shrink
// that is not an exact halving, FilterType.h), its destination rows are resampled as jobs of a
// few rows each on threads; every other case, no pool, and a failed creation go through resize
// itself.
void ResizeOnThreads(Image &image, Int w, Int h, Int filter, Bool clamp, Bool alpha_weight, ThreadPool *threads);
}  // namespace XN
