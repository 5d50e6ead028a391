#include "sound/SoundVoice.h"

#include <cmath>

#include "services/Time.h"
#include "sound/SoundListener.h"
#include "sound/SoundStream.h"

namespace XN {
Bool SoundInitialised;
SyncLock SoundVoiceLock;
SyncLock SoundStreamLock;
Memx<SoundVoice> SoundVoices(32);
Flt SoundGroupBonus[4] = {0, 0, 0, 0};
Flt SoundPlayingBonus = 0.012f;

SoundVoice::SoundVoice() : stream(std::make_unique<SoundStream>()) {}

SoundVoice::~SoundVoice() { stop(); }

void SoundVoice::reset() {
  playing = started = loop = is3D = false;
  lastHalf = 255;
  endCountdown = 0;
  group = SOUND_GROUP_FX;
  rawPos = 0;
  volume = speed = actualSpeed = range = fade = 1;
  time = fadeSpeed = 0;
  priority = -1;
  pos = vel = Vec(0, 0, 0);
  name.clear();
}

void SoundVoice::stop() {
  finished = true;
  buffer.del();
  if (streamOpened) {
    stream->del();
  } else {
    SyncLocker lock(SoundStreamLock);
    stream->del();
  }
  reset();
  if (AtomicGet(changes) & SOUND_CHANGE_AUTO_DELETE) AtomicSetBits(changes, SOUND_CHANGE_DELETE);
}

SoundStream &SoundVoice::getStream() {
  if (streamOpened || finished) return *stream;
  auto opened = std::make_unique<SoundStream>();
  opened->open(name);
  {
    SyncLocker lock(SoundStreamLock);
    if (!streamOpened) {
      stream.swap(opened);
      streamOpened = true;
    }
  }
  return *stream;  // opened now holds the empty stream, or the one that lost the race
}

Flt SoundVoice::computeSpeed() const {
  return group == SOUND_GROUP_MUSIC || group == SOUND_GROUP_AMBIENT ? speed : speed * Time.speed();
}

Bool SoundVoice::update(Flt dt) {
  if (fadeSpeed) {
    Flt old = fade, f = old + dt * fadeSpeed;
    if (f > 1) {
      f = 1;
      fadeSpeed = 0;
    }
    AtomicCAS(fade, old, f);  // a fade set meanwhile wins
    if (f < 0) stop();
    AtomicSetBits(changes, SOUND_CHANGE_VOLUME);
  }
  if (AtomicGet(changes) & SOUND_CHANGE_DELETE) {
    stop();
    return false;
  }
  if (!playing) {
    priority = -1;
    return true;
  }
  priority = volume;
  if (is3D) {
    Flt d = (pos - SoundListener.pos()).length();
    if (d > range) priority = range / d * volume;
  }
  priority += SoundGroupBonus[group & 3];
  if (started) priority += SoundPlayingBonus;
  return true;
}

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
