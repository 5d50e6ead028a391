/*
 * Maps a value through a cubic curve over control points, and saves and loads those points.
 * CurveValue copies the module's points when it is built, so later changes to the module do not
 * reach it.
 */
#include "NoiseCurve.h"

#include <algorithm>

#include "NoiseFileForm.h"
#include "file/File.h"

namespace noise {
XN::Dbl CurveMap(const CurveControlPoint *points, XN::Int count, XN::Dbl v) {
  // Finds the first point whose input lies above v, in stored order, so inputs should ascend.
  XN::Int i = 0;
  while (i < count && !(points[i].input > v)) i++;
  auto index = [count](XN::Int k) { return std::clamp(k, 0, count - 1); };
  XN::Int i0 = index(i - 2), i1 = index(i - 1), i2 = index(i), i3 = index(i + 1);
  // Both indexes clamp to the same end when v is below the first input or not below the last; that
  // end's output is returned.
  if (i1 == i2) return points[i1].output;
  // input[i1] <= v < input[i2], so the divisor is never 0.
  XN::Dbl a = (v - points[i1].input) / (points[i2].input - points[i1].input);
  XN::Flt o0 = XN::Flt(points[i0].output), o1 = XN::Flt(points[i1].output), o2 = XN::Flt(points[i2].output),
          o3 = XN::Flt(points[i3].output);
  // The cubic gives o1 at a = 0 and o2 at a = 1. Outputs 0, 1, 4, 9 with a = 0.5 give p = 6, q =
  // -7, r = 4 and the result 2.
  XN::Flt p = ((o3 - o2) - o0) + o1, r = o2 - o0, d = o0 - o1;
  XN::Dbl q = XN::Dbl(d) - XN::Dbl(p);
  return ((q * (a * a) + p * (a * a * a)) + r * a) + o1;
}

CurveModule::CurveModule() { mType = MODULE_CURVE; }

CurveControlPoint &CurveModule::addControlPoint(XN::Dbl input, XN::Dbl output) {
  return mControlPoints.New() = CurveControlPoint{input, output};
}

SourcePlace CurveModule::Place() { return NOISE_AT("noise/Source/NoiseCurve"); }

void CurveModule::write(XN::File &f) const {
  Module::write(f);
  f.putInt(0);
  f.putInt(mControlPoints.elms());
  for (XN::Int i = 0; i < mControlPoints.elms(); i++) {
    PutF32(f, mControlPoints[i].input);
    PutF32(f, mControlPoints[i].output);
  }
}

void CurveModule::read(XN::File &f) {
  Module::read(f);
  if (f.getInt() != 0) return;
  mControlPoints.clear();
  XN::Int count = GetCount(f, 8, NOISE_AT("noise/Source/NoiseCurve"));
  for (XN::Int i = 0; i < count; i++) {
    // Read into a local first: the order in which two call arguments are evaluated is not fixed,
    // so input and output could swap.
    XN::Dbl input = GetF32(f);
    addControlPoint(input, GetF32(f));
  }
}

// Built after the sources' elements: the points are tested only now.
CurveValue::CurveValue(const CurveModule &m) : mCount(m.mControlPoints.elms()) {
  if (mCount < 4) Fatal("Value is below 4", NOISE_AT("noise/Source/NoiseCurve"));
  mPoints.reset(new CurveControlPoint[XN::UInt(mCount)]);
  for (XN::Int i = 0; i < mCount; i++) mPoints[i] = m.mControlPoints[i];
}
}  // namespace noise
