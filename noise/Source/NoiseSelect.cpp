/*
 * Chooses between two sources by a third, the control: source 1 inside the bounds, source 0
 * outside, with an optional smooth edge. SelectModule holds and stores the settings; SelectElement
 * copies them when constructed and precomputes the edges of the blend zones. Single points and
 * rows both go through choose, so they follow the same rules.
 */
#include "NoiseSelect.h"

#include <utility>

#include "NoiseFileForm.h"
#include "file/File.h"
#include "math/VecCompare.h"

namespace noise {
namespace {
constexpr const char *SelectFile = "noise/Source/NoiseSelect";
constexpr XN::Dbl BoundsTolerance = 0.00019999999494757503;  // 0.0002 in single precision
}  // namespace

void SelectModule::setBounds(XN::Dbl lower, XN::Dbl upper) {
  mLowerBound = lower;
  mUpperBound = upper;
  // Keeps the interval from being empty: bounds 0.5 and 0.5 become 0.6 and 0.5, which the
  // element's constructor swaps into order.
  if (XN::Equal(lower, upper, BoundsTolerance)) mLowerBound += 0.1;
}

void SelectModule::setEdgeFalloff(XN::Dbl falloff) {
  // The falloff is at most half the interval, so the two blend zones can't overlap: bounds -1 and
  // 1 limit a falloff of 3 to 1. It is limited against the bounds of this moment, so set the
  // bounds first.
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
  // The bounds must come before the falloff, which is limited by them.
  setBounds(lower, upper);
  setEdgeFalloff(GetF32(f));
}

template <typename BASE>
SelectElement<BASE>::SelectElement(const Pipeline<BASE> &pipe, const XN::ULong *ids, const SelectModule &m)
    : mSource0(pipe, ids[0]), mSource1(pipe, ids[1]), mControl(pipe, ids[2]) {
  mLower = m.mLowerBound;
  mUpper = m.mUpperBound;
  if (mLower > mUpper) std::swap(mLower, mUpper);
  // After the swap only equal or NaN bounds can fail this test.
  if (!(mUpper > mLower)) Fatal("lowerbound is higher than Upperbound", NOISE_AT(SelectFile));
  mFalloff = m.mEdgeFalloff;
  mLowerMinus = mLower - mFalloff;
  mLowerPlus = mLower + mFalloff;
  mUpperMinus = mUpper - mFalloff;
  mUpperPlus = mUpper + mFalloff;
  mTwoFalloff = 2.0 * mFalloff;
}

template <typename BASE> XN::Dbl SelectElement<BASE>::getValue(typename BASE::Point p, CacheEntry *cache) const {
  return choose(
      mControl.value(p, cache), [&] { return mSource0.value(p, cache); }, [&] { return mSource1.value(p, cache); });
}

template <typename BASE>
void SelectElement<BASE>::getRow(const XN::Dbl *x, const XN::Dbl *rest, RowMask mask, XN::Dbl *out,
                                 const RowCache &cache) const {
  const XN::Dbl *control = mControl.row(x, rest, mask, cache);
  // The first pass runs choose only to mark bits, and its results are dropped. A sample in a blend
  // zone sets its bit in both masks.
  RowMask need0 = 0, need1 = 0;  // the samples that ask for each source
  ForRowSamples(mask, [&](XN::Int i) {
    const RowMask bit = RowMask(1) << i;
    choose(control[i], [&] { return XN::Dbl(need0 |= bit); }, [&] { return XN::Dbl(need1 |= bit); });
  });
  // A source that no sample needs is not evaluated. Its null row is never read, because the second
  // pass takes the same branches, provided the control values stay unchanged in between.
  const XN::Dbl *row0 = need0 ? mSource0.row(x, rest, need0, cache) : nullptr;
  const XN::Dbl *row1 = need1 ? mSource1.row(x, rest, need1, cache) : nullptr;
  ForRowSamples(mask, [&](XN::Int i) {
    out[i] = choose(control[i], [&] { return row0[i]; }, [&] { return row1[i]; });
  });
}

template <typename BASE>
template <typename VALUE0, typename VALUE1>
XN::Dbl SelectElement<BASE>::choose(XN::Dbl c, VALUE0 value0, VALUE1 value1) const {
  // Without a falloff the edges are hard and both bounds belong to source 1. A NaN control gives
  // source 0 here and, by failing every test below, with a falloff too.
  if (!(mFalloff > 0)) return mLower <= c && c <= mUpper ? value1() : value0();
  if (c < mLowerMinus) return value0();
  // With bounds 0 and 1 and falloff 0.25, control 0 gives t = 0.25 / 0.5 = 0.5, an even mix. At
  // the upper bound the sources trade places.
  if (c < mLowerPlus) return blend(value0, value1, (c - mLowerMinus) / mTwoFalloff);
  if (c < mUpperMinus) return value1();
  if (c < mUpperPlus) return blend(value1, value0, (c - mUpperMinus) / mTwoFalloff);
  return value0();
}

template <typename BASE>
template <typename FROM, typename TO>
XN::Dbl SelectElement<BASE>::blend(FROM from, TO to, XN::Dbl t) {
  // An S-curve that is flat at both ends, so the blend joins the plain zones without a kink: t =
  // 0.25 gives 0.15625.
  XN::Dbl s = (3.0 - 2.0 * t) * (t * t);
  XN::Dbl a = from();
  XN::Dbl b = to();
  return a + s * (b - a);
}

template class SelectElement<PipelineElement1D>;
template class SelectElement<PipelineElement2D>;
template class SelectElement<PipelineElement3D>;
}  // namespace noise
