#include "sound/SoundVolume.h"

namespace XN {
SoundVolumeClass SoundVolume;

SoundVolumeClass::SoundVolumeClass() : group{1, 1, 1, 1}, overall(1) {}
}  // namespace XN
