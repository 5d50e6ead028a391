/*
 * Bends its source's values into terraces between sorted control points. The module keeps the
 * points in ascending order and hands each element an array of its own, made by elementPoints;
 * getValue and getRow both pass source values through map. At least two points are needed, or
 * building the element stops the program.
 */
#include "NoiseTerrace.h"

#include "NoiseFileForm.h"
#include "file/File.h"

namespace noise {
namespace {
constexpr const char *TerraceFile = "noise/Source/NoiseTerrace";

XN::Int ComparePoints(const XN::Dbl &a, const XN::Dbl &b) { return a < b ? -1 : a > b ? 1 : 0; }
}  // namespace

void TerraceModule::addControlPoint(XN::Dbl value) {
  mControlPoints.add(value);
  // map searches the points from the lowest up, so the list must be sorted after every change.
  mControlPoints.sort(ComparePoints);
}

std::unique_ptr<XN::Dbl[]> TerraceModule::elementPoints() const {
  XN::Int count = mControlPoints.elms();
  if (count < 2) Fatal("count is below two", NOISE_AT(TerraceFile));
  std::unique_ptr<XN::Dbl[]> points(new XN::Dbl[count]);
  for (XN::Int i = 0; i < count; i++) points[i] = mControlPoints[i];
  return points;
}

SourcePlace TerraceModule::Place() { return NOISE_AT(TerraceFile); }

void TerraceModule::write(XN::File &f) const {
  Module::write(f);
  f.putInt(0);
  f.putByte(mInvertTerraces);
  f.putInt(mControlPoints.elms());
  for (XN::Int i = 0; i < mControlPoints.elms(); i++) PutF32(f, mControlPoints[i]);
}

void TerraceModule::read(XN::File &f) {
  Module::read(f);
  // Cleared before the int is tested, so a file part with another int leaves no points, while the
  // invert flag keeps its value.
  mControlPoints.clear();
  if (f.getInt() != 0) return;
  mInvertTerraces = f.getByte();
  XN::Int count = GetCount(f, 4, NOISE_AT(TerraceFile));
  for (XN::Int i = 0; i < count; i++) mControlPoints.add(GetF32(f));
  mControlPoints.sort(ComparePoints);  // once, not after every point as addControlPoint does
}

template <typename BASE>
TerraceElementBase<BASE>::TerraceElementBase(const Pipeline<BASE> &pipe, XN::ULong source_id,
                                             std::unique_ptr<XN::Dbl[]> points, XN::Int count, XN::Bool invert)
    : mSource(pipe, source_id), mPoints(std::move(points)), mCount(count), mInvert(invert) {
  if (!mPoints) Fatal("points are NULL, illegal operation", NOISE_AT(TerraceFile));
  if (mCount < 2) Fatal("cound is below 2, illegal operation", NOISE_AT(TerraceFile));
}

template <typename BASE> XN::Dbl TerraceElementBase<BASE>::getValue(typename BASE::Point p, CacheEntry *cache) const {
  return map(mSource.value(p, cache));
}

template <typename BASE>
void TerraceElementBase<BASE>::getRow(const XN::Dbl *x, const XN::Dbl *rest, RowMask mask, XN::Dbl *out,
                                      const RowCache &cache) const {
  const XN::Dbl *values = mSource.row(x, rest, mask, cache);
  ForRowSamples(mask, [&](XN::Int i) { out[i] = map(values[i]); });
}

template <typename BASE> XN::Dbl TerraceElementBase<BASE>::map(XN::Dbl v) const {
  XN::Int i = 0;
  while (i < mCount && !(v < mPoints[i])) i++;  // the first point above v (NaN finds none)
  // Below the first point both indices are 0, and from the last point on both are mCount - 1, so
  // the end points' values hold outside the range. NaN also ends at the last point.
  XN::Int i0 = i - 1 < 0 ? 0 : i - 1;
  XN::Int i1 = i < mCount ? i : mCount - 1;
  if (i0 == i1) return mPoints[i1];
  XN::Dbl a = mPoints[i0], b = mPoints[i1];
  // Here a <= v < b, so the divisor is above zero even when the list has duplicate points.
  XN::Dbl alpha = (v - a) / (b - a);
  // Squaring flattens the curve near the lower point, or near the upper one when inverted. With
  // points 0 and 1, v = 0.5 gives 0.25, inverted 0.75.
  if (mInvert) return b + (1.0 - alpha) * (1.0 - alpha) * (a - b);
  return a + alpha * alpha * (b - a);
}

template class TerraceElementBase<PipelineElement1D>;
template class TerraceElementBase<PipelineElement2D>;
template class TerraceElementBase<PipelineElement3D>;
}  // namespace noise
