// The cascade split of directional shadows and the number of cascades.
#include <algorithm>
#include <cmath>

#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "renderer/Shadow.h"

namespace XN {
Flt (*CascadeSplitOverride)(Int i, Int n) = nullptr;

Flt CascadeSplit(Int i, Int n) {
  n = std::max(n, 1);
  i = std::clamp(i, 0, n);
  // The ends are settled before the override is asked, so it sees only 1 to n - 1 and the cascades
  // still span the whole range.
  if (i == 0) return 0;
  if (i == n) return 1;
  if (CascadeSplitOverride) return CascadeSplitOverride(i, n);
  Flt x = Flt(i) / Flt(n);
  // For i = 2 of 4, x is 0.5 and the result about 0.11, which keeps near cascades short.
  return (std::pow(x, 2.3f) - 0.035f * x) * x + 0.035f * x;
}

Int ShadowMapCount() {
  Int n = std::clamp(Int(D.shadowMapNum()), 1, D.shaderModel == SM_2 ? 4 : 6);
  // 3 becomes 4 and 5 becomes 6, while even counts stay.
  if (Renderer.typeUsed() == RT_FORWARD) n = (n + 1) & ~1;
  return n;
}
}  // namespace XN
