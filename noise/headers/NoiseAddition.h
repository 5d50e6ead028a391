/*
 * Builds the two-source elements for one to three dimensions from a function of two values, and a
 * module class on top of them.
 */
#pragma once
// Addition: the sum of its two sources.
#include "NoiseCombine.h"

namespace noise {
// The sum is not clamped: 1 and 1 give 2.
struct AdditionValue {
  XN::Dbl operator()(XN::Dbl s0, XN::Dbl s1) const { return s0 + s1; }
};
template <typename BASE> using AdditionElement = CombineElement<BASE, AdditionValue, 2>;
using AdditionElement1D = AdditionElement<PipelineElement1D>;
using AdditionElement2D = AdditionElement<PipelineElement2D>;
using AdditionElement3D = AdditionElement<PipelineElement3D>;

class AdditionModule : public DualSourceModule<AdditionElement> {
 public:
  AdditionModule();
};
}  // namespace noise
