/*
 * Holds the group and overall volumes; a value that differs after clamping is stored first, then
 * announced through SoundVolumeChanged.
 */
#include "sound/SoundVolume.h"

#include <algorithm>
#include <cmath>

#include "sound/SoundCore.h"

namespace XN {
SoundVolumeClass SoundVolume;

SoundVolumeClass::SoundVolumeClass() : group{1, 1, 1, 1}, overall(1) {}

void SoundVolumeClass::set(Flt &field, Flt v) {
  if (std::isnan(v)) return;
  v = std::clamp(v, 0.0f, 1.0f);
  if (v == field) return;
  field = v;
  SoundVolumeChanged();
}
}  // namespace XN
