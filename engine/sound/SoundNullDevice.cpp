/*
 * Renders mixer frames into a vector on request; advance does nothing until open supplies a mixer,
 * and close drops the kept samples too.
 */
#include "sound/SoundNullDevice.h"

#include <algorithm>

#include "sound/SoundMixer.h"

namespace XN {
Bool SoundNullDevice::open(SoundMixer &mixer) {
  mixer_ = &mixer;
  played_ = 0;
  return true;
}

void SoundNullDevice::close() {
  mixer_ = nullptr;
  output_.clear();
}

void SoundNullDevice::advance(Int frames) {
  if (!mixer_) return;
  frames = std::max(frames, 0);
  // Two samples per frame, one for each stereo channel.
  output_.resize(size_t(frames) * 2);
  mixer_->render(output_.data(), frames);
  played_ += frames;
}
}  // namespace XN
