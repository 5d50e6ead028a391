#pragma once
// Blend: a mix of its first two sources weighted by the third, the control: the first source
// where the control is -1, the second where it is 1, linear in between and beyond.
#include "NoiseCombine.h"

namespace noise {
struct BlendValue {
  XN::Dbl operator()(XN::Dbl s0, XN::Dbl s1, XN::Dbl control) const { return ((control + 1) * 0.5) * (s1 - s0) + s0; }
};
template <typename BASE> using BlendElement = CombineElement<BASE, BlendValue, 3>;
using BlendElement1D = BlendElement<PipelineElement1D>;
using BlendElement2D = BlendElement<PipelineElement2D>;
using BlendElement3D = BlendElement<PipelineElement3D>;

class BlendModule : public ModuleElements<TripleSourceModuleBase, BlendElement> {
 public:
  BlendModule();

  // The payload is the name of the module linked as control (empty while slot 2 is empty); it
  // is read into mControlModuleName, from which the graph reader links slot 2.
  void write(XN::File &f) const override;
  void read(XN::File &f) override;
};
}  // namespace noise
