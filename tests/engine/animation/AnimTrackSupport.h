#pragma once
// Animations built by hand for the animation tests.
#include <utility>
#include <vector>

#include "animation/Animation.h"

namespace XNTest {
// An animation whose root has position keys (time, x) along the x axis.
inline XN::Animation PosTrack(const std::vector<std::pair<XN::Flt, XN::Flt>> &keys, XN::Byte flags, XN::Flt length) {
  XN::Animation a;
  a.flags = flags;
  a.length = length;
  a.keys.poss.setNum(XN::Int(keys.size()));
  for (XN::Int i = 0; i < XN::Int(keys.size()); i++)
    a.keys.poss[i] = {keys[size_t(i)].first, XN::Vec(keys[size_t(i)].second, 0, 0)};
  return a;
}
}  // namespace XNTest
