#pragma once
// SoundNullDevice: an output without sound hardware whose clock moves only by hand. Each
// advance renders that many frames from the mixer into memory, as a device playing them would,
// and keeps them for reading. Tests use it to drive the mixer deterministically. One thread at a
// time calls advance; the mixer's lock guards the channels it reads.
#include <vector>

#include "sound/SoundOutput.h"

namespace XN {
class SoundNullDevice : public SoundOutput {
 public:
  Bool open(SoundMixer &mixer) override;  // always true
  void close() override;

  // Renders frames (16-bit stereo) and keeps them as output(); nothing while closed.
  void advance(Int frames);
  const std::vector<Short> &output() const { return output_; }  // the last advance's frames
  Long played() const { return played_; }  // frames rendered since open

 private:
  SoundMixer *mixer_ = nullptr;
  std::vector<Short> output_;
  Long played_ = 0;
};
}  // namespace XN
