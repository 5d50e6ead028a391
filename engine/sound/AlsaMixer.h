#pragma once
// The system mixer over ALSA's simple mixer: the "default" card's element "Master", else "PCM",
// with a playback volume (its range mapped onto 0..65535) and a playback switch (off = muted).
#include "sound/SystemMixer.h"

namespace XN {
class AlsaMixer : public SystemMixerDevice {
 public:
  ~AlsaMixer() override { close(); }
  Bool open() override;
  void close() override;
  void volume(UInt value) override;
  UInt volume() override;
  void mute(Bool on) override;
  Bool mute() override;

 private:
  void *mixer_ = nullptr;    // snd_mixer_t
  void *element_ = nullptr;  // snd_mixer_elem_t of the mixer
  long min_ = 0, max_ = 0;
};
}  // namespace XN
