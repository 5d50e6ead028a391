#include "NoiseSelect.h"

#include <utility>

#include "NoiseFileForm.h"
#include "file/File.h"
#include "math/VecCompare.h"

namespace noise {
namespace {
constexpr const char *SelectFile = "noise\\Source\\NoiseSelect";
constexpr XN::Dbl BoundsTolerance = 0.00019999999494757503;  // 0.0002 in single precision
}  // namespace

void SelectModule::setBounds(XN::Dbl lower, XN::Dbl upper) {
  mLowerBound = lower;
  mUpperBound = upper;
  if (XN::Equal(lower, upper, BoundsTolerance)) mLowerBound += 0.1;
}

void SelectModule::setEdgeFalloff(XN::Dbl falloff) {
  XN::Dbl half = (mUpperBound - mLowerBound) * 0.5;
  mEdgeFalloff = half < falloff ? half : falloff;
}

SourcePlace SelectModule::Place() { return NOISE_AT(SelectFile); }

void SelectModule::write(XN::File &f) const {
  Module::write(f);
  f.putInt(0);
  const Module *control = getSourceModule(2);
  f.putStr(control ? control->mName : XN::Str());
  PutText2(f, mLowerBound, mUpperBound);
  PutF32(f, mEdgeFalloff);
}

void SelectModule::read(XN::File &f) {
  Module::read(f);
  if (f.getInt() != 0) return;
  f.getStr(mControlModuleName);
  XN::Dbl lower, upper;
  GetText2(f, lower, upper);
  setBounds(lower, upper);
  setEdgeFalloff(GetF32(f));
}

template <typename BASE>
SelectElement<BASE>::SelectElement(const Pipeline<BASE> &pipe, const XN::ULong *ids, const SelectModule &m)
    : mSource0(pipe, ids[0]), mSource1(pipe, ids[1]), mControl(pipe, ids[2]) {
  mLower = m.mLowerBound;
  mUpper = m.mUpperBound;
  if (mLower > mUpper) std::swap(mLower, mUpper);
  if (!(mUpper > mLower)) Fatal("lowerbound is higher than Upperbound", NOISE_AT(SelectFile));
  mFalloff = m.mEdgeFalloff;
  mLowerMinus = mLower - mFalloff;
  mLowerPlus = mLower + mFalloff;
  mUpperMinus = mUpper - mFalloff;
  mUpperPlus = mUpper + mFalloff;
  mTwoFalloff = 2.0 * mFalloff;
}

template <typename BASE> XN::Dbl SelectElement<BASE>::getValue(typename BASE::Point p, CacheEntry *cache) const {
  XN::Dbl c = mControl.value(p, cache);
  if (!(mFalloff > 0)) return mLower <= c && c <= mUpper ? mSource1.value(p, cache) : mSource0.value(p, cache);
  if (c < mLowerMinus) return mSource0.value(p, cache);
  if (c < mLowerPlus) return blend(mSource0, mSource1, (c - mLowerMinus) / mTwoFalloff, p, cache);
  if (c < mUpperMinus) return mSource1.value(p, cache);
  if (c < mUpperPlus) return blend(mSource1, mSource0, (c - mUpperMinus) / mTwoFalloff, p, cache);
  return mSource0.value(p, cache);
}

template <typename BASE>
XN::Dbl SelectElement<BASE>::blend(const ElementSource<BASE> &from, const ElementSource<BASE> &to, XN::Dbl t,
                                   typename BASE::Point p, CacheEntry *cache) {
  XN::Dbl s = (3.0 - 2.0 * t) * (t * t);
  XN::Dbl a = from.value(p, cache);
  XN::Dbl b = to.value(p, cache);
  return a + s * (b - a);
}

template class SelectElement<PipelineElement1D>;
template class SelectElement<PipelineElement2D>;
template class SelectElement<PipelineElement3D>;
}  // namespace noise
