#pragma once
// Minimum: the smaller of its two sources; the first when they are equal or either is not a
// number.
#include "NoiseCombine.h"

namespace noise {
struct MinimumValue {
  XN::Dbl operator()(XN::Dbl s0, XN::Dbl s1) const { return s1 < s0 ? s1 : s0; }
};
template <typename BASE> using MinimumElement = CombineElement<BASE, MinimumValue, 2>;
using MinimumElement1D = MinimumElement<PipelineElement1D>;
using MinimumElement2D = MinimumElement<PipelineElement2D>;
using MinimumElement3D = MinimumElement<PipelineElement3D>;

class MinimumModule : public DualSourceModule<MinimumElement> {
 public:
  MinimumModule();
};
}  // namespace noise
