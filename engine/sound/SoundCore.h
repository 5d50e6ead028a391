#pragma once
// The sound core: the sound thread that keeps every record of SoundVoices going, its settings,
// pause and resume, and the core's start and end (InitSound and ShutSound of Sound.h reach
// them).
//
// The thread wakes every 26 ms and at each SoundThreadWake. A pass (SoundUpdate) ages every
// record by the time since the last pass, removes released ones, ranks the rest by priority,
// takes the best SoundCapacity of those at or above SoundMinPriority as audible (while a device
// is open) and runs the refill over them on the refill pool; records nobody hears give up
// their buffer and, unless they loop, run their course silently. Then the listener's changes
// are committed. The editor's build applies the listener's changes before the refills, only
// when some record is audible, and commits the deferred 3D values every pass. A pause stops the audible buffers at once and the thread sleeps until resume,
// which restarts them where they were; the paused time counts for no record.
//
// Threads: the settings, pause, resume and the notices on any thread; SoundThreadStart and
// SoundThreadStop on the thread that starts and stops sound. Lock order: SoundVoiceLock, then
// SoundStreamLock or SoundLock.
#include "base/Types.h"
#include "memory/Memc.h"

namespace XN {
class ThreadPool;
struct SoundVoice;

// What keeps an audible record's buffer playing; its base is the voice's own streaming refill
// (SoundVoice::refill and playPos). Tests that watch the passes install calls of their own.
struct SoundRefillCalls {
  virtual ~SoundRefillCalls() = default;
  // Fills the record's buffer, creating it first; thread is the refill thread's index.
  virtual void refill(SoundVoice &voice, Int thread);
  // Byte position in the stream of the sample being heard.
  virtual Long playPos(SoundVoice &voice);
};
// Installs the calls (null: the base); the caller keeps them alive while installed.
void SoundRefillCallsSet(SoundRefillCalls *calls);

// Settings. A negative capacity means no limit; update threads count the sound thread.
Int SoundCapacity();
void SoundCapacity(Int capacity);            // default 16
Int SoundUpdateThreads();
void SoundUpdateThreads(Int threads);        // default 1
Flt SoundMinPriority();
void SoundMinPriority(Flt priority);         // default 0.03, clamped to 0..1; NaN is ignored

void SoundPause();
void SoundResume();
// Every record reapplies its speed (the time speed changed) or its volume.
void SoundCoreSpeedChanged();
void SoundVolumeChanged();

// The records chosen by the last pass, best first (the sound thread's).
extern Memc<SoundVoice *> SoundAudible;
// The refill threads' pool: SoundUpdateThreads - 1 workers once a pass refilled.
ThreadPool &SoundRefillPool();

// Opens the device (SoundDevice.h), then starts the thread whether or not it opened; nothing
// when the core runs. Returns whether a device is open.
Bool SoundCoreInit();
// Closes the device, stops the thread and destroys every record.
void SoundCoreShut();
Bool SoundThreadRunning();
void SoundThreadStart();
void SoundThreadStop();
void SoundCoreWake();  // wakes the thread for a pass

// One pass (the thread's body after its wait and pause handling), run directly by tests.
void SoundUpdate();
// The pause handling of a pass: stops or restarts the audible buffers as the wanted state
// changed; true while a pause stays wanted (the thread then sleeps until woken).
Bool SoundPauseStep();
}  // namespace XN
