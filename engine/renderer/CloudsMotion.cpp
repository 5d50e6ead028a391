// The clouds' per-frame motion: the layers by their velocities, the volumetric clouds by a wind.
#include "graphics/Display.h"
#include "renderer/Clouds.h"
#include "services/Time.h"

namespace XN {
void CloudLayersMove() {
  const Flt dt = Flt(Time.delta);
  LayeredClouds &l = Clouds.layered;
  for (Int i = 0; i < l.layerCount(); i++) l.layer[i].position += l.layer[i].velocity * dt;
}

void CloudsVolumeMove(const Vec2 &wind) {
  const Flt range = D.viewApplied.range;
  if (!(range > 0)) return;
  Clouds.volumetric.offset += wind * (Flt(Time.delta) / range * 0.25f);
}
}  // namespace XN
