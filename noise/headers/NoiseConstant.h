#pragma once
// Constant: no sources; its value at every point, without looking at the cache.
#include "NoiseCombine.h"

namespace noise {
class ConstantValue;
template <typename BASE> using ConstantElement = CombineElement<BASE, ConstantValue, 0>;

class ConstantModule : public ModuleElements<SlotModule<0>, ConstantElement, ConstantModule> {
 public:
  ConstantModule();

  void setValue(XN::Dbl value) { mValue = value; }
  XN::Dbl getValue() const { return mValue; }

  void write(XN::File &f) const override;
  void read(XN::File &f) override;

 protected:
  XN::Dbl mValue = 0.0;
};

class ConstantValue {
 public:
  explicit ConstantValue(const ConstantModule &m) : mValue(m.getValue()) {}
  XN::Dbl operator()() const { return mValue; }

 private:
  XN::Dbl mValue;
};
}  // namespace noise
