#pragma once
// Clamp: its source limited to the bounds. The lower bound is tested first, so with the bounds
// in the wrong order a value below the lower bound gives the lower bound and every other value
// the upper bound. A source value that is not a number passes unchanged.
#include "NoiseCombine.h"

namespace noise {
class ClampValue;
template <typename BASE> using ClampElement = CombineElement<BASE, ClampValue, 1>;

class ClampModule : public ModuleElements<SlotModule<1>, ClampElement, ClampModule> {
 public:
  ClampModule();
  // Where a missing source stops the program.
  static SourcePlace Place();

  // Stored as given, without an ordering test.
  void setBounds(XN::Dbl lower, XN::Dbl upper) {
    mLowerBound = lower;
    mUpperBound = upper;
  }
  void getBounds(XN::Dbl &lower, XN::Dbl &upper) const {
    lower = mLowerBound;
    upper = mUpperBound;
  }

  void write(XN::File &f) const override;
  void read(XN::File &f) override;

 protected:
  XN::Dbl mLowerBound = -1.0;
  XN::Dbl mUpperBound = 1.0;
};

class ClampValue {
 public:
  explicit ClampValue(const ClampModule &m) { m.getBounds(mLower, mUpper); }
  XN::Dbl operator()(XN::Dbl s0) const { return mLower > s0 ? mLower : mUpper < s0 ? mUpper : s0; }

 private:
  XN::Dbl mLower, mUpper;
};
using ClampElement1D = ClampElement<PipelineElement1D>;
using ClampElement2D = ClampElement<PipelineElement2D>;
using ClampElement3D = ClampElement<PipelineElement3D>;
}  // namespace noise
