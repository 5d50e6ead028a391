/*
 * Routes master volume and mute calls to a replaceable device, opening it on the first call that
 * needs it and remembering whether that worked.
 */
#include "sound/SystemMixer.h"

#include <algorithm>
#include <cmath>

#include "sound/AlsaMixer.h"

namespace XN {
namespace {
AlsaMixer DefaultMixer;
SystemMixerDevice *MixerDevice = &DefaultMixer;
Bool MixerTried = false, MixerAvailable = false;
}  // namespace

void SystemMixerUse(SystemMixerDevice *device) {
  MixerDevice = device ? device : &DefaultMixer;
  MixerTried = MixerAvailable = false;
}

Bool MixerOpen() {
  if (MixerTried) return MixerAvailable;
  MixerTried = true;
  MixerAvailable = MixerDevice->open();
  // MixerTried stays set, so MixerClose may call close on this device again.
  if (!MixerAvailable) MixerDevice->close();
  return MixerAvailable;
}

void MixerClose() {
  if (MixerTried) MixerDevice->close();
}

void MixerVolumeSet(Flt v) {
  v = std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f);
  // 0.5 gives 32767.5, stored as 32768, which reads back as about 0.500008.
  if (MixerOpen()) MixerDevice->volume(UInt(std::lround(Dbl(v) * 65535)));
}

Flt MixerVolumeGet() { return MixerOpen() ? Flt(MixerDevice->volume() / 65535.0) : 0; }

void MixerMuteSet(Bool on) {
  if (MixerOpen()) MixerDevice->mute(on);
}

Bool MixerMuteGet() { return MixerOpen() && MixerDevice->mute(); }
}  // namespace XN
