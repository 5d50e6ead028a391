#pragma once
// Sound (SoundHandle is the same class): the handle of one playing sound. It holds one pointer
// to a record in the sound core's list (SoundVoices), null when it refers to nothing, and owns
// that record: letting go of it (del, re-creation, assignment, destruction) marks the record
// released and the sound thread removes it on its next pass.
//
// Setters store the value and raise its change bit; the sound thread applies it at its next
// pass. Every operation does nothing, or gives zero, false or an empty text, when the handle
// refers to nothing or the sound system is not started (SoundInitialised clear). Non-finite
// values are ignored; times are clamped to +-1e7 s. A new sound does not play until play.
// The getters that read the stream's format open it on first use, which may read the file on
// the calling thread. Main thread only; creation, copying, save and load take SoundVoiceLock.
#include "base/Types.h"
#include "math/Vec.h"
#include "platform/UID.h"
#include "sound/SoundVolume.h"
#include "string/Str.h"

namespace XN {
class File;
struct SoundVoice;
struct SoundDataSource;

class Sound {
 public:
  Sound() = default;
  Sound(const Sound &src) { *this = src; }
  ~Sound() { del(); }

  // Lets go of this handle's record; then, when the sound system runs and src refers to a record
  // that has not finished, makes a new record with src's settings (name, source, group, 3D
  // flag, fade, loop, time, volume, speed, range, position, velocity, playing). Self-assignment
  // does nothing.
  Sound &operator=(const Sound &src);
  // Marks the record released (when the sound system runs) and forgets it.
  Sound &del();
  // Exchanges the records the two handles refer to (no record is made or released).
  void swap(Sound &other) {
    SoundVoice *const mine = voice_;
    voice_ = other.voice_;
    other.voice_ = mine;
  }

  // Each lets go of the current record first. An empty name, a zero UID (no source) only lets
  // go; without the sound system a given source gets its del at once. The group is clamped to
  // 0..3; the forms with a position make a 3D sound.
  void create(const Str &name, Bool loop = false, Flt volume = 1, Int group = SOUND_GROUP_FX);
  void create(const Str &name, const Vec &pos, Flt range = 1, Bool loop = false, Flt volume = 1,
              Int group = SOUND_GROUP_FX);
  void create(const UID &id, Bool loop = false, Flt volume = 1, Int group = SOUND_GROUP_FX);
  void create(const UID &id, const Vec &pos, Flt range = 1, Bool loop = false, Flt volume = 1,
              Int group = SOUND_GROUP_FX);
  void create(SoundDataSource &src, Bool loop = false, Flt volume = 1, Int group = SOUND_GROUP_FX);
  void create(SoundDataSource &src, const Vec &pos, Flt range = 1, Bool loop = false, Flt volume = 1,
              Int group = SOUND_GROUP_FX);

  Bool is() const;  // refers to a record that has not finished, while the sound system runs

  void play();
  void pause();
  void stop();  // pauses and goes back to the start
  Bool playing() const;

  void volume(Flt v);  // clamped to 0..1
  Flt volume() const;
  void speed(Flt s);  // clamped to >= 0; 0 plays at the lowest frequency the output allows
  Flt speed() const;
  void range(Flt r);  // clamped to >= 0
  Flt range() const;
  void pos(const Vec &p);
  Vec pos() const;
  void vel(const Vec &v);
  Vec vel() const;
  void loop(Bool on);
  Bool loop() const;
  void time(Flt seconds);
  Flt time() const;
  void frac(Flt f);  // time as a fraction of the length
  Flt frac() const;  // 0 for a length of 0
  void raw(Long bytes);  // time as a byte position of the decoded data
  Long raw() const;

  // The stream's format.
  Flt length() const;  // seconds
  Long size() const;   // bytes of decoded data
  Int frequency() const;
  Int bitRate() const;
  Int channels() const;
  Int codec() const;  // SOUND_CODEC
  CChar8 *codecName() const;
  Str name() const;  // empty once finished
  UID id() const;    // the UID whose file name the name is; zero otherwise

  // Fades over t seconds; below 0.0002 s at once (a fade out then stops at the next pass).
  void fadeIn(Flt t);             // from the current level up
  void fadeInFromSilence(Flt t);  // from 0 up
  void fadeOut(Flt t);

  // The saved form: a present byte, version 0 (var-uint), the name (File::putNameOrIDCompact)
  // and, with a name, a 50-byte little-endian record of flags, group, time, volume, speed,
  // range, fade, fade speed, position and velocity. Results are the File's ok.
  Bool save(File &f) const;
  // False, leaving the handle empty, without the sound system, for another version, a short
  // record or a non-finite value in it.
  Bool load(File &f);

 private:
  // The play functions' common step (SoundPlay.cpp): a record that plays at once and removes
  // itself when it ends.
  friend void SoundPlayDetached(const Str &name, SoundDataSource *src, const Vec *pos, Flt range, Flt volume,
                                Int group, Flt speed);
  SoundVoice *live() const;  // the record while the sound system runs
  void make(const Str &name, SoundDataSource *src, const Vec *pos, Flt range, Bool loop, Flt volume, Int group);

  SoundVoice *voice_ = nullptr;
};

using SoundHandle = Sound;

// The sound file name of an identifier: its 24-character file name, empty for the zero UID.
Str SoundNameOf(const UID &id);
}  // namespace XN
