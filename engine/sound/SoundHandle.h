#pragma once
// Sound (SoundHandle is the same class): the handle of one playing sound. It holds one pointer
// to a record in the sound core's list (SoundVoices), null when it refers to nothing, and owns
// that record: letting go of it (del, assignment, destruction) marks the record released and
// the sound thread removes it on its next pass.
//
// While the sound system is not started (SoundInitialised clear) no record is touched: a copy
// stays null and del only forgets the pointer. Main thread only; copying takes SoundVoiceLock.
#include "base/Types.h"

namespace XN {
struct SoundVoice;

class Sound {
 public:
  Sound() = default;
  Sound(const Sound &src) { *this = src; }
  ~Sound() { del(); }

  // Lets go of this handle's record; then, when the sound system runs and src refers to a record
  // that has not finished, makes a new record with src's settings (name, group, 3D flag, fade,
  // loop, time, volume, speed, range, position, velocity, playing). Self-assignment does nothing.
  Sound &operator=(const Sound &src);
  // Marks the record released (when the sound system runs) and forgets it.
  Sound &del();

  Bool is() const;  // refers to a record that has not finished, while the sound system runs

 private:
  SoundVoice *voice_ = nullptr;
};

using SoundHandle = Sound;
}  // namespace XN
