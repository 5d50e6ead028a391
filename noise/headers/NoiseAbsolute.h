/*
 * Builds the one-source elements for one to three dimensions from a function of a single value,
 * and a module class on top of them.
 */
#pragma once
// Absolute: the magnitude of its source.
#include <cmath>

#include "NoiseCombine.h"

namespace noise {
// NaN stays NaN, and -0.0 becomes 0.0.
struct AbsoluteValue {
  XN::Dbl operator()(XN::Dbl s0) const { return std::fabs(s0); }
};
template <typename BASE> using AbsoluteElement = CombineElement<BASE, AbsoluteValue, 1>;
using AbsoluteElement1D = AbsoluteElement<PipelineElement1D>;
using AbsoluteElement2D = AbsoluteElement<PipelineElement2D>;
using AbsoluteElement3D = AbsoluteElement<PipelineElement3D>;

class AbsoluteModule : public SingleSourceModule<AbsoluteElement> {
 public:
  AbsoluteModule();
};
}  // namespace noise
