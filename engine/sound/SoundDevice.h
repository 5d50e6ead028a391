#pragma once
// The sound core's output device: the one mixer every SoundBuffer is a channel of, and the
// back-end that plays it. SoundDeviceOpen opens the installed back-end (SDL2's default device
// unless a test installed another, such as a SoundNullDevice) and sets SoundAvailable when it
// opened; SoundDeviceClose clears the flag and closes the
// back-end. Both run under SoundLock.
//
// Threads: open and close on the thread that starts and stops the sound core; the mixer may be
// used from any thread (it has its own lock); SoundAvailable is read by any thread.
#include <atomic>

#include "base/Types.h"
#include "thread/SyncLock.h"

namespace XN {
class SoundMixer;
struct SoundOutput;

// True only while a device is open: audible selection and buffer creation need it.
extern std::atomic<Bool> SoundAvailable;
// Guards the device, its opening and closing.
extern SyncLock SoundLock;
SoundMixer &SoundMix();

// Installs the back-end the next open uses (null: SDL2 again); the caller keeps it alive while
// installed.
void SoundOutputUse(SoundOutput *output);
Bool SoundDeviceOpen();  // closes first; false when the back-end did not open
void SoundDeviceClose();
}  // namespace XN
