#pragma once
// The sound system as the application and the timer reach it: start and stop of the output,
// the start-up step (SoundCallbacksSet starts the codec libraries, SoundLibraries.h, then calls
// the installed callbacksSet), the wake-up of the sound thread after each state update and the
// notice that the game-time speed changed. Sound output is not built yet: until
// a sound layer installs its calls, InitSound reports that no output started and the others do
// nothing. Main thread only.
#include "base/Types.h"

namespace XN {
struct SoundCalls {
  virtual ~SoundCalls() = default;
  // Starts the output; false when there is none.
  virtual Bool init() { return false; }
  virtual void shut() {}
  virtual void callbacksSet() {}
  virtual void threadWake() {}
  virtual void speedChanged() {}
};

// Installs the calls (null: none again); the caller keeps them alive while installed.
void SoundCallsSet(SoundCalls *calls);

Bool InitSound();
void ShutSound();
void SoundCallbacksSet();
void SoundThreadWake();
void SoundSpeedChanged();
}  // namespace XN
