#pragma once
// SoundOutput: a back-end that pulls the mixer's output and plays it. The sound core opens one
// at start-up (SoundDevice.h: the SDL2 device unless another is installed) and closes it at
// shut-down. While open, the back-end calls the mixer's render from its own thread or, for the
// null device, from whoever moves its clock; it never takes a voice lock.
#include "base/Types.h"

namespace XN {
class SoundMixer;

struct SoundOutput {
  virtual ~SoundOutput() = default;
  // Starts pulling from mixer; false when there is no output (nothing is left open).
  virtual Bool open(SoundMixer &mixer) = 0;
  virtual void close() = 0;  // stops pulling; nothing when not open
};
}  // namespace XN
