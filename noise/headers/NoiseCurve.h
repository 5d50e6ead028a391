#pragma once
// Curve: its source mapped through a curve of control points, a cubic through the outputs of
// the four points around the value.
#include <memory>

#include "NoiseCombine.h"

namespace noise {
struct CurveControlPoint {
  XN::Dbl input, output;
};

// v mapped through count points (at least 4), taken in list order. With i the first point whose
// input is greater than v (count when none is), the points i - 2 to i + 1, limited to the list,
// weigh in; below the first input, and at or above every input, the output of the nearest end
// point comes back unchanged. The four outputs are rounded to single precision and so are the
// cubic's coefficients; the cubic itself is evaluated in double precision.
XN::Dbl CurveMap(const CurveControlPoint *points, XN::Int count, XN::Dbl v);

class CurveValue;
template <typename BASE> using CurveElement = CombineElement<BASE, CurveValue, 1>;

class CurveModule : public ModuleElements<SlotModule<1>, CurveElement, CurveModule> {
 public:
  CurveModule();
  // Where a missing source stops the program.
  static SourcePlace Place();

  // Appends the pair at the end of the list, unsorted (duplicates allowed); a meaningful curve
  // gets its points in ascending input order.
  CurveControlPoint &addControlPoint(XN::Dbl input, XN::Dbl output);

  // Reading empties the list before it takes the saved points.
  void write(XN::File &f) const override;
  void read(XN::File &f) override;

  // The control points in insertion order; the owner may empty the list directly.
  XN::Memb<CurveControlPoint> mControlPoints{32};
};

// The element's copy of the module's points. It is made after the sources' elements were built;
// a module with fewer than 4 points stops the program there.
class CurveValue {
 public:
  explicit CurveValue(const CurveModule &m);
  XN::Dbl operator()(XN::Dbl s0) const { return CurveMap(mPoints.get(), mCount, s0); }

 private:
  std::unique_ptr<CurveControlPoint[]> mPoints;
  XN::Int mCount;
};
using CurveElement1D = CurveElement<PipelineElement1D>;
using CurveElement2D = CurveElement<PipelineElement2D>;
using CurveElement3D = CurveElement<PipelineElement3D>;
}  // namespace noise
