/*
 * Every overload ends in SoundPlayDetached, which builds a Sound like any other, starts its voice
 * and then lets go of it, so that the voice plays on without a handle. The UID forms first turn
 * the identifier into a name. A source and a name are alternatives: the source forms pass an empty
 * name.
 */
#include "sound/SoundPlay.h"

#include "sound/SoundDevice.h"
#include "sound/SoundHandle.h"
#include "sound/SoundStream.h"
#include "sound/SoundVoice.h"

namespace XN {
void SoundPlayDetached(const Str &name, SoundDataSource *src, const Vec *pos, Flt range, Flt volume, Int group,
                       Flt speed) {
  if (!name.length() && !src) return;
  if (!SoundAvailable) {
    // No stream will ever take the source here, so its del has to be called directly for the
    // program to learn that it is free again.
    if (src) src->del();
    return;
  }
  Sound s;
  s.make(name, src, pos, range, false, volume, group);
  if (!s.voice_) return;
  // make takes no speed, so it is set here, before playing lets the voice start.
  s.speed(speed);
  AtomicSetBits(s.voice_->changes, SOUND_CHANGE_AUTO_DELETE);
  s.voice_->playing = true;
  s.voice_ = nullptr;  // no handle keeps it: it goes when it ends
}

void SoundPlay(const Str &name, Flt volume, Int group, Flt speed) {
  SoundPlayDetached(name, nullptr, nullptr, 0, volume, group, speed);
}
void SoundPlay(const Str &name, const Vec &pos, Flt range, Flt volume, Int group, Flt speed) {
  SoundPlayDetached(name, nullptr, &pos, range, volume, group, speed);
}
void SoundPlay(const UID &id, Flt volume, Int group, Flt speed) { SoundPlay(SoundNameOf(id), volume, group, speed); }
void SoundPlay(const UID &id, const Vec &pos, Flt range, Flt volume, Int group, Flt speed) {
  SoundPlay(SoundNameOf(id), pos, range, volume, group, speed);
}
void SoundPlay(SoundDataSource &src, Flt volume, Int group, Flt speed) {
  SoundPlayDetached(Str(), &src, nullptr, 0, volume, group, speed);
}
void SoundPlay(SoundDataSource &src, const Vec &pos, Flt range, Flt volume, Int group, Flt speed) {
  SoundPlayDetached(Str(), &src, &pos, range, volume, group, speed);
}
}  // namespace XN
