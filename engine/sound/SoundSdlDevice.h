#pragma once
// SoundSdlDevice: the sound output of users, SDL2's default audio device at the mixer's rate,
// 16-bit stereo. SDL's audio thread calls back into the mixer's render (under the mixer's lock
// only). Open fails, leaving nothing open, when SDL's audio cannot start or no device opens
// (SDL_AUDIODRIVER chooses the driver; "dummy" plays into nothing, for machines without sound).
// The output keeps playing while the program is in the background.
#include "sound/SoundOutput.h"

namespace XN {
class SoundSdlDevice : public SoundOutput {
 public:
  ~SoundSdlDevice() override { close(); }
  Bool open(SoundMixer &mixer) override;
  void close() override;

 private:
  static void Pull(void *mixer, Byte *stream, int len);

  UInt device_ = 0;  // SDL's device id, 0 when closed
};
}  // namespace XN
