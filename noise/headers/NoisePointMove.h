#pragma once
// The base of ScalePoint and TranslatePoint: one source, evaluated at the point moved axis by
// axis by one number per axis. An element keeps the numbers of its own dimension when it is
// built; a graph file holds all three as one text ("text3").
#include "NoiseModule.h"
#include "math/Vec.h"

namespace noise {
class PointMoveModule : public SlotModule<1> {
 public:
  const XN::VecD &axes() const { return mAxes; }

  void write(XN::File &f) const override;
  void read(XN::File &f) override;

 protected:
  XN::VecD mAxes = XN::VecD(0, 0, 0);
};

// An element that evaluates its source at its point moved axis by axis: coordinate d becomes
// MOVE::Apply(coordinate, k[d]), k the module's numbers as they were when it was built.
template <typename BASE, typename MOVE> class PointMoveElement : public BASE {
  static constexpr XN::Int D = BASE::Dimensions;

 public:
  PointMoveElement(const Pipeline<BASE> &pipe, const XN::ULong *ids, const PointMoveModule &m) : mSource(pipe, ids[0]) {
    const XN::Dbl all[3] = {m.axes().x, m.axes().y, m.axes().z};
    for (XN::Int d = 0; d < D; d++) mK[d] = all[d];
  }
  XN::Dbl getValue(typename BASE::Point p, CacheEntry *cache) const override {
    const XN::Dbl *c = Coordinates(p);
    XN::Dbl moved[D];
    for (XN::Int d = 0; d < D; d++) moved[d] = MOVE::Apply(c[d], mK[d]);
    if constexpr (D == 1) {
      return mSource.value(moved[0], cache);
    } else {
      return mSource.value(moved, cache);
    }
  }

 private:
  ElementSource<BASE> mSource;
  XN::Dbl mK[D];
};
}  // namespace noise
