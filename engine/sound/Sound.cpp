#include "sound/Sound.h"

#include "base/Installed.h"
#include "sound/SoundLibraries.h"

namespace XN {
namespace {
constinit Installed<SoundCalls> SoundInstalled;
}  // namespace

void SoundCallsSet(SoundCalls *calls) { SoundInstalled.use(calls); }

Bool InitSound() { return SoundInstalled.used().init(); }
void ShutSound() { SoundInstalled.used().shut(); }
void SoundCallbacksSet() {
  SoundLibrariesStart();
  SoundInstalled.used().callbacksSet();
}
void SoundThreadWake() { SoundInstalled.used().threadWake(); }
void SoundSpeedChanged() { SoundInstalled.used().speedChanged(); }
}  // namespace XN
