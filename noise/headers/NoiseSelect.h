#pragma once
// Select: chooses between two sources by the value of a third, the control module (slot 2).
// Control values within [lower bound, upper bound] give source 1, others source 0; with an
// edge falloff f > 0 the choice blends smoothly over [bound - f, bound + f] at both bounds.
//
// Bounds within 0.0002 of each other are pulled apart by adding 0.1 to the lower one (they are
// not reordered: elements sort them again), and the falloff is limited to half the range as the
// bounds stand when it is set; a negative falloff switches the blending off.
#include "NoiseModule.h"
#include "math/Vec2.h"

namespace noise {
template <typename BASE> class SelectElement;

class SelectModule : public ModuleElements<TripleSourceModuleBase, SelectElement, SelectModule> {
 public:
  SelectModule() { mType = MODULE_SELECT; }
  // Where a missing source stops the program.
  static SourcePlace Place();

  // Stores both as given, then adds 0.1 to the lower bound when |lower - upper| <= 0.0002 (in
  // single precision).
  void setBounds(XN::Dbl lower, XN::Dbl upper);
  // The bounds rounded to single precision: (lower, upper).
  XN::Vec2 getBounds() const { return XN::Vec2(XN::Flt(mLowerBound), XN::Flt(mUpperBound)); }
  // Stores min((upper - lower) * 0.5, falloff) with the bounds as they are now; NaN is stored
  // as it is.
  void setEdgeFalloff(XN::Dbl falloff);
  XN::Dbl getEdgeFalloff() const { return mEdgeFalloff; }

  // The payload holds the name of the module linked in slot 2 (empty when the slot is empty),
  // not mControlModuleName; reading stores the saved name there for the graph reader to link.
  void write(XN::File &f) const override;
  void read(XN::File &f) override;

 protected:
  template <typename BASE> friend class SelectElement;

  XN::Dbl mLowerBound = -1.0;
  XN::Dbl mUpperBound = 1.0;
  XN::Dbl mEdgeFalloff = 0.0;
};

template <typename BASE> class SelectElement : public BASE {
 public:
  // Takes the module's bounds in ascending order; bounds that are then equal (or not numbers)
  // stop the program with "lowerbound is higher than Upperbound".
  SelectElement(const Pipeline<BASE> &pipe, const XN::ULong *ids, const SelectModule &m);
  // Evaluates only the sources that the control value chooses.
  XN::Dbl getValue(typename BASE::Point p, CacheEntry *cache) const override;
  // Asks each source for the samples whose control values choose it.
  void getRow(const XN::Dbl *x, const XN::Dbl *rest, RowMask mask, XN::Dbl *out,
              const RowCache &cache) const override;

 private:
  // The value for control value c, from the values of source 0 and 1 as value0() and value1()
  // give them, each asked only when the choice needs it.
  template <typename VALUE0, typename VALUE1> XN::Dbl choose(XN::Dbl c, VALUE0 value0, VALUE1 value1) const;
  // from's value moved towards to's by the smooth step (3 - 2t) t^2; from is asked first.
  template <typename FROM, typename TO> static XN::Dbl blend(FROM from, TO to, XN::Dbl t);

  ElementSource<BASE> mSource0, mSource1, mControl;
  XN::Dbl mLower, mUpper;
  XN::Dbl mLowerPlus, mLowerMinus, mUpperPlus, mUpperMinus;  // each bound +/- the falloff
  XN::Dbl mFalloff, mTwoFalloff;
};
using SelectElement1D = SelectElement<PipelineElement1D>;
using SelectElement2D = SelectElement<PipelineElement2D>;
using SelectElement3D = SelectElement<PipelineElement3D>;

extern template class SelectElement<PipelineElement1D>;
extern template class SelectElement<PipelineElement2D>;
extern template class SelectElement<PipelineElement3D>;
}  // namespace noise
