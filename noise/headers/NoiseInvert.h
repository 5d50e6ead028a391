/*
 * Builds, from a module with one source slot, pipeline elements that flip the sign of the value
 * they read.
 */
#pragma once
// Invert: its source negated.
#include "NoiseCombine.h"

namespace noise {
// Has no constructor from a module, so CombineElement::Make default-constructs it.
struct InvertValue {
  XN::Dbl operator()(XN::Dbl s0) const { return -s0; }
};
template <typename BASE> using InvertElement = CombineElement<BASE, InvertValue, 1>;
using InvertElement1D = InvertElement<PipelineElement1D>;
using InvertElement2D = InvertElement<PipelineElement2D>;
using InvertElement3D = InvertElement<PipelineElement3D>;

class InvertModule : public SingleSourceModule<InvertElement> {
 public:
  InvertModule();
};
}  // namespace noise
