#pragma once
// The sound system as the application and the timer reach it: start and stop of the output,
// the start-up step (SoundCallbacksSet starts the codec libraries, SoundLibraries.h, then calls
// the installed callbacksSet), the wake-up of the sound thread after each state update and the
// notice that the game-time speed changed. The base calls are the sound core's (SoundCore.h):
// InitSound opens the output device and starts the sound thread, ShutSound ends both and every
// playing sound; tests install calls of their own to watch the application. Main thread only.
#include "base/Types.h"

namespace XN {
struct SoundCalls {
  virtual ~SoundCalls() = default;
  // Starts the output and the sound thread; false when no device opened (the thread runs).
  virtual Bool init();
  virtual void shut();
  virtual void callbacksSet() {}
  virtual void threadWake();
  virtual void speedChanged();  // every sound reapplies its speed
};

// Installs the calls (null: none again); the caller keeps them alive while installed.
void SoundCallsSet(SoundCalls *calls);

Bool InitSound();
void ShutSound();
void SoundCallbacksSet();
void SoundThreadWake();
void SoundSpeedChanged();
}  // namespace XN
