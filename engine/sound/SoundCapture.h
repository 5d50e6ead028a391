#pragma once
// Where sound captures (SoundRecord.h) take their data: a capture back-end lists the capture
// devices by name and opens a stream of recorded PCM from one of them. The default back-end is
// SDL2's capture (SoundCaptureSdl); tests install the null capture (SoundNullCapture.h), whose
// data is a counting byte pattern timed by the engine's clock.
#include "base/Types.h"
#include "memory/Memc.h"
#include "string/Str.h"

namespace XN {
// The recorded data of one opened device, in the format it was opened with.
struct SoundCaptureStream {
  virtual ~SoundCaptureStream() = default;
  // Moves up to size bytes recorded since the last call into data; returns how many.
  virtual Int read(Ptr data, Int size) = 0;
  // The device is gone (unplugged): nothing more will come.
  virtual Bool lost() = 0;
};

struct SoundCaptureBackend {
  virtual ~SoundCaptureBackend() = default;
  // The names of the capture devices.
  virtual void devices(Memc<Str> &names) = 0;
  // Starts recording from the named device (the default one for an empty name): bits 8
  // (unsigned) or 16 (signed), 1 or 2 channels, interleaved. Null when it cannot.
  virtual SoundCaptureStream *open(const Str &name, Int bits, Int channels, Int frequency) = 0;
};

// Installs the back-end (null: SDL2's); the caller keeps it alive while installed.
void SoundCaptureUse(SoundCaptureBackend *backend);
SoundCaptureBackend &SoundCaptureUsed();
}  // namespace XN
