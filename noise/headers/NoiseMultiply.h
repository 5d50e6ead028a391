/*
 * Builds, from a module with two source slots, pipeline elements that multiply the values read.
 */
#pragma once
// Multiply: the product of its two sources.
#include "NoiseCombine.h"

namespace noise {
struct MultiplyValue {
  // Both sources are read even when s0 is 0, and 0 times NaN or infinity gives NaN.
  XN::Dbl operator()(XN::Dbl s0, XN::Dbl s1) const { return s0 * s1; }
};
template <typename BASE> using MultiplyElement = CombineElement<BASE, MultiplyValue, 2>;
using MultiplyElement1D = MultiplyElement<PipelineElement1D>;
using MultiplyElement2D = MultiplyElement<PipelineElement2D>;
using MultiplyElement3D = MultiplyElement<PipelineElement3D>;

class MultiplyModule : public DualSourceModule<MultiplyElement> {
 public:
  MultiplyModule();
};
}  // namespace noise
