#pragma once
// Checkerboard: no sources; 1.0 and -1.0 in alternating unit cells whose corners lie on integer
// coordinates (1.0 in the cell from the origin up).
#include "NoiseModule.h"

namespace noise {
// The value at a point of that many coordinates: each coordinate is wrapped (WrapCoordinate)
// and floored, and an odd XOR of the cells gives -1.0. A NaN coordinate counts as an even cell.
XN::Dbl CheckerboardValue(const XN::Dbl *p, XN::Int dimensions);

template <typename BASE> class CheckerboardElement : public BASE {
 public:
  CheckerboardElement(const Pipeline<BASE> &, const XN::ULong *, const Module &) {}
  XN::Dbl getValue(typename BASE::Point p, CacheEntry *) const override {
    return CheckerboardValue(Coordinates(p), BASE::Dimensions);
  }
};
using CheckerboardElement1D = CheckerboardElement<PipelineElement1D>;
using CheckerboardElement2D = CheckerboardElement<PipelineElement2D>;
using CheckerboardElement3D = CheckerboardElement<PipelineElement3D>;

class CheckerboardModule : public ModuleElements<SlotModule<0>, CheckerboardElement> {
 public:
  CheckerboardModule();
};
}  // namespace noise
