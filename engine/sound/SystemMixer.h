#pragma once
// The system's master volume and mute state, apart from the engine's own volumes: the sound
// card's mixer, opened on first use and closed at sound shut-down. When the card has no master
// line with both a volume and a mute control, every call is a no-op (the getters give 0 and
// false) and opening is not tried again. Volumes are 0..1 here and 0..65535 at the device.
// Main thread; MixerClose runs under SoundLock during ShutSound.
#include "base/Types.h"

namespace XN {
// A mixer back-end: ALSA's simple mixer (AlsaMixer.h) by default; tests install fakes.
struct SystemMixerDevice {
  virtual ~SystemMixerDevice() = default;
  // Finds the master line with its volume and mute controls; false when any is missing.
  virtual Bool open() = 0;
  // After it every call below does nothing and the getters give 0 and false.
  virtual void close() = 0;
  virtual void volume(UInt value) = 0;  // 0..65535
  virtual UInt volume() = 0;
  virtual void mute(Bool on) = 0;
  virtual Bool mute() = 0;
};
// Installs the back-end (null: ALSA's) and forgets whether opening was tried; the caller keeps
// it alive while installed.
void SystemMixerUse(SystemMixerDevice *device);

// Opens the mixer the first time; afterwards gives the first result again.
Bool MixerOpen();
// Closes it when opening was tried; the flags stay set.
void MixerClose();
// v clamped to 0..1, stored as v x 65535 rounded half away from zero.
void MixerVolumeSet(Flt v);
Flt MixerVolumeGet();
void MixerMuteSet(Bool on);
Bool MixerMuteGet();
}  // namespace XN
