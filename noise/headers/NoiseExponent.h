#pragma once
// Exponent: its source mapped from [-1, 1] to [0, 1], raised to the exponent and mapped back:
// Pow(|(v + 1) / 2|, exponent) * 2 - 1. The default exponent 1 gives v back for v >= -1.
#include <cmath>

#include "NoiseCombine.h"
#include "math/ScalarMath.h"

namespace noise {
class ExponentValue;
template <typename BASE> using ExponentElement = CombineElement<BASE, ExponentValue, 1>;

class ExponentModule : public ModuleElements<SlotModule<1>, ExponentElement, ExponentModule> {
 public:
  ExponentModule();
  // Where a missing source stops the program.
  static SourcePlace Place();

  void setExponent(XN::Dbl exponent) { mExponent = exponent; }
  XN::Dbl getExponent() const { return mExponent; }

  void write(XN::File &f) const override;
  void read(XN::File &f) override;

 protected:
  XN::Dbl mExponent = 1.0;
};

class ExponentValue {
 public:
  explicit ExponentValue(const ExponentModule &m) : mExponent(m.getExponent()) {}
  XN::Dbl operator()(XN::Dbl s0) const { return XN::Pow(std::fabs((s0 + 1) * 0.5), mExponent) * 2 - 1; }

 private:
  XN::Dbl mExponent;
};
using ExponentElement1D = ExponentElement<PipelineElement1D>;
using ExponentElement2D = ExponentElement<PipelineElement2D>;
using ExponentElement3D = ExponentElement<PipelineElement3D>;
}  // namespace noise
