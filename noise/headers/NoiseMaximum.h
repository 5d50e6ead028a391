#pragma once
// Maximum: the greater of its two sources; the first when they are equal or either is not a
// number.
#include "NoiseCombine.h"

namespace noise {
struct MaximumValue {
  XN::Dbl operator()(XN::Dbl s0, XN::Dbl s1) const { return s1 > s0 ? s1 : s0; }
};
template <typename BASE> using MaximumElement = CombineElement<BASE, MaximumValue, 2>;
using MaximumElement1D = MaximumElement<PipelineElement1D>;
using MaximumElement2D = MaximumElement<PipelineElement2D>;
using MaximumElement3D = MaximumElement<PipelineElement3D>;

class MaximumModule : public DualSourceModule<MaximumElement> {
 public:
  MaximumModule();
};
}  // namespace noise
