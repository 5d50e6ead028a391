/*
 * Passes the engine's sound calls to the SoundCalls object held in SoundInstalled, whose own init,
 * shut, threadWake and speedChanged forward to the sound core.
 */
#include "sound/Sound.h"

#include "base/Installed.h"
#include "sound/SoundCore.h"
#include "sound/SoundLibraries.h"

namespace XN {
namespace {
constinit Installed<SoundCalls> SoundInstalled;
}  // namespace

Bool SoundCalls::init() { return SoundCoreInit(); }
void SoundCalls::shut() { SoundCoreShut(); }
void SoundCalls::threadWake() { SoundCoreWake(); }
void SoundCalls::speedChanged() { SoundCoreSpeedChanged(); }

void SoundCallsSet(SoundCalls *calls) { SoundInstalled.use(calls); }

Bool InitSound() { return SoundInstalled.used().init(); }
void ShutSound() { SoundInstalled.used().shut(); }
void SoundCallbacksSet() {
  // The libraries are started here rather than in callbacksSet, so this happens whichever
  // SoundCalls is in use.
  SoundLibrariesStart();
  SoundInstalled.used().callbacksSet();
}
void SoundThreadWake() { SoundInstalled.used().threadWake(); }
void SoundSpeedChanged() { SoundInstalled.used().speedChanged(); }
}  // namespace XN
