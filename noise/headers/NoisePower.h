#pragma once
// Power: the first source raised to the second (a negative base with a non-integral exponent
// gives not-a-number).
#include "NoiseCombine.h"
#include "math/ScalarMath.h"

namespace noise {
struct PowerValue {
  XN::Dbl operator()(XN::Dbl s0, XN::Dbl s1) const { return XN::Pow(s0, s1); }
};
template <typename BASE> using PowerElement = CombineElement<BASE, PowerValue, 2>;
using PowerElement1D = PowerElement<PipelineElement1D>;
using PowerElement2D = PowerElement<PipelineElement2D>;
using PowerElement3D = PowerElement<PipelineElement3D>;

class PowerModule : public DualSourceModule<PowerElement> {
 public:
  PowerModule();
};
}  // namespace noise
