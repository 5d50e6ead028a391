#include "sound/SoundDevice.h"

#include "sound/SoundMixer.h"
#include "sound/SoundSdlDevice.h"

namespace XN {
std::atomic<Bool> SoundAvailable{false};
SyncLock SoundLock;

namespace {
// Built before and destroyed after every record and the SDL device that may still use it.
constinit SoundMixer Mixer;
SoundSdlDevice SdlDevice;
SoundOutput *OutputUsed = &SdlDevice;
SoundOutput *OutputOpen = nullptr;  // the back-end that is open, under SoundLock
}  // namespace

SoundMixer &SoundMix() { return Mixer; }

void SoundOutputUse(SoundOutput *output) {
  SyncLocker lock(SoundLock);
  OutputUsed = output ? output : &SdlDevice;
}

Bool SoundDeviceOpen() {
  SyncLocker lock(SoundLock);
  SoundDeviceClose();
  if (!OutputUsed->open(SoundMix())) return false;
  OutputOpen = OutputUsed;
  SoundAvailable = true;
  return true;
}

void SoundDeviceClose() {
  SyncLocker lock(SoundLock);
  SoundAvailable = false;
  if (!OutputOpen) return;
  OutputOpen->close();
  OutputOpen = nullptr;
}
}  // namespace XN
