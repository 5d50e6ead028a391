#include "sound/SoundVoice.h"

namespace XN {
Bool SoundInitialised;
SyncLock SoundVoiceLock;
Memx<SoundVoice> SoundVoices(32);

void SoundVoice::copySettings(const SoundVoice &src) {
  Int bits = 0;
  name = src.name;
  is3D = src.is3D;
  group = src.group;
  fade = src.fade;
  fadeSpeed = src.fadeSpeed;
  loop = src.loop;
  if (src.time != time) bits |= SOUND_CHANGE_TIME_SETTING | SOUND_CHANGE_TIME;
  if (src.volume != volume) bits |= SOUND_CHANGE_VOLUME;
  if (src.speed != speed) bits |= SOUND_CHANGE_SPEED;
  if (src.range != range) bits |= SOUND_CHANGE_RANGE;
  if (src.pos != pos) bits |= SOUND_CHANGE_POS;
  if (src.vel != vel) bits |= SOUND_CHANGE_VEL;
  time = src.time;
  volume = src.volume;
  speed = src.speed;
  range = src.range;
  pos = src.pos;
  vel = src.vel;
  playing = src.playing;
  AtomicSetBits(changes, bits);  // after the values, as every setter does
}
}  // namespace XN
