#pragma once
// SoundVolume: the volumes the sound code multiplies into every sound's output level, one per
// sound group and one for all sounds. A sound's buffer volume is its own volume times
// group[its group] times overall (and its fade). The sound code keeps one instance, SoundVolume;
// its values lie in 0..1 and start at 1.0, so every sound starts at its own volume. Main thread
// only.
#include "base/Types.h"

namespace XN {
// The group of a sound (a byte in its record), the index into SoundVolumeClass::group.
enum SOUND_GROUP : Byte {
  SOUND_GROUP_FX,       // effects, the default
  SOUND_GROUP_MUSIC,    // the music player's songs
  SOUND_GROUP_AMBIENT,  // the ambient player's sounds
  SOUND_GROUP_USER,
};

class SoundVolumeClass {
 public:
  Flt group[4];  // by SOUND_GROUP: effects, music, ambient, user
  Flt overall;   // every sound

  SoundVolumeClass();  // all five at 1.0

  // Each setter clamps to 0..1 (NaN is ignored); a new value makes every sound reapply its
  // volume at its next refill, the stored value again changes nothing.
  void fx(Flt v) { set(group[SOUND_GROUP_FX], v); }
  void music(Flt v) { set(group[SOUND_GROUP_MUSIC], v); }
  void ambient(Flt v) { set(group[SOUND_GROUP_AMBIENT], v); }
  void user(Flt v) { set(group[SOUND_GROUP_USER], v); }
  void global(Flt v) { set(overall, v); }
  Flt fx() const { return group[SOUND_GROUP_FX]; }
  Flt music() const { return group[SOUND_GROUP_MUSIC]; }
  Flt ambient() const { return group[SOUND_GROUP_AMBIENT]; }
  Flt user() const { return group[SOUND_GROUP_USER]; }
  Flt global() const { return overall; }

 private:
  void set(Flt &field, Flt v);
};

extern SoundVolumeClass SoundVolume;
}  // namespace XN
