/*
 * Derives playing time in seconds from the byte size; an unknown size gives 0.
 */
#include "sound/SoundStreamInfo.h"

namespace XN {
Flt SoundStreamInfo::length() const {
  Long frame_rate = Long(block) * frequency;
  return frame_rate > 0 && size > 0 ? Flt(Dbl(size) / Dbl(frame_rate)) : 0;
}
}  // namespace XN
