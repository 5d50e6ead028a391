#pragma once
// A light as the view frustum's shadow-caster tests see it: its kind, its position (point,
// square and cone lights), the direction its light travels (directional lights) and how far it
// reaches (point, square and cone lights). The light drawing fills one from its current light
// before it asks the frustum which objects may cast a shadow into the view. Plain value.
#include "base/Types.h"
#include "math/Vec.h"

namespace XN {
// Kinds of light, in the numbering of the renderer's light records (0: no light).
enum LIGHT_TYPE : Int { LIGHT_NONE, LIGHT_DIR, LIGHT_POINT, LIGHT_SQR, LIGHT_CONE };

struct ShadowLight {
  Int type = LIGHT_NONE;
  Vec pos{0, 0, 0};
  Vec dir{0, 0, 1};  // unit direction of travel
  Flt range = 0;
};
}  // namespace XN
