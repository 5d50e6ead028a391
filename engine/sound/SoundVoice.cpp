/*
 * Opens, ages, ranks and ends the records of sounds, and copies settings between them. getStream
 * and stop meet under SoundStreamLock, where finished and streamOpened decide who may replace the
 * stream and who disposes of the source. update runs the fade before the release check, because a
 * fade that falls below zero stops the sound, and an auto-delete record then goes in the same
 * pass.
 */
#include "sound/SoundVoice.h"

#include <cmath>
#include <cstring>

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
  playing = false;
  started = false;
  loop = false;
  lastHalf = 255;
  endCountdown = 0;
  rawPos = 0;
  volume = speed = range = fade = 1;
  actualSpeed = 1;
  storeTime(0);
  fadeSpeed = 0;
  priority = -1;
  pos = vel = Vec(0, 0, 0);
}

void SoundVoice::stop() {
  // Set before the lock is taken, so a getStream that gets the lock after this stop leaves the
  // closed stream as it is.
  finished = true;
  buffer.del();
  {
    // A handle's format getter may be copying the stream's info on another thread.
    SyncLocker lock(SoundStreamLock);
    const Bool opened = streamOpened;
    stream->del();
    if (!opened && source) source->del();
    source = nullptr;
  }
  reset();
  // reset leaves changes alone, so the auto-delete bit is still there to read, and the next update
  // returns false for the record.
  if (AtomicGet(changes) & SOUND_CHANGE_AUTO_DELETE) AtomicSetBits(changes, SOUND_CHANGE_DELETE);
}

SoundStream &SoundVoice::getStream() {
  // The flags are read and set atomically: a handle's getter on the main thread and the
  // refill may open at once.
  if (__atomic_load_n(&streamOpened, __ATOMIC_SEQ_CST) || finished) return *stream;
  if (!name.length()) {
    SyncLocker lock(SoundStreamLock);
    if (!streamOpened && !finished) {
      if (source) stream->openDynamic(*source);
      source = nullptr;  // the stream holds it now, or gave it its del
      __atomic_store_n(&streamOpened, true, __ATOMIC_SEQ_CST);
    }
    return *stream;
  }
  auto opened = std::make_unique<SoundStream>();
  opened->open(name);
  {
    // opened is declared outside this block, so whatever stream it ends up with is destroyed after
    // the lock is released.
    SyncLocker lock(SoundStreamLock);
    if (!streamOpened && !finished) {
      stream.swap(opened);
      __atomic_store_n(&streamOpened, true, __ATOMIC_SEQ_CST);
    }
  }
  return *stream;  // opened now holds the empty stream, or the one that lost the race
}

SoundFormat SoundVoice::format() {
  SoundStream &s = getStream();
  SyncLocker lock(SoundStreamLock);
  return {s.info(), s.kind()};
}

Flt SoundVoice::loadTime() const {
  // The __atomic builtins take integers, not floats, so the value travels as its 32-bit pattern.
  UInt bits = __atomic_load_n(reinterpret_cast<const UInt *>(&time), __ATOMIC_SEQ_CST);
  Flt value;
  std::memcpy(&value, &bits, 4);
  return value;
}

void SoundVoice::storeTime(Flt t) {
  UInt bits;
  std::memcpy(&bits, &t, 4);
  __atomic_store_n(reinterpret_cast<UInt *>(&time), bits, __ATOMIC_SEQ_CST);
}

Flt SoundVoice::computeSpeed() const {
  return group == SOUND_GROUP_MUSIC || group == SOUND_GROUP_AMBIENT ? speed.load() : speed * Time.speed();
}

Bool SoundVoice::update(Flt dt) {
  if (Flt rate = fadeSpeed) {
    Flt old = fade, f = old + dt * rate;
    if (f > 1) {
      f = 1;
      fadeSpeed.compare_exchange_strong(rate, 0);  // a fade set meanwhile wins
    }
    fade.compare_exchange_strong(old, f);
    // At a fade of 0.1 and a rate of -0.5, a dt of 0.3 gives -0.05 and ends the sound; a fade of
    // exactly 0 does not end it yet.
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
    Flt d = (Vec(pos) - SoundListener.pos()).length();
    // With volume 0.8, range 10 and distance 40 the priority is 10 / 40 x 0.8 = 0.2, and 0.212
    // once its buffer plays, before any group bonus.
    if (d > range) priority = range / d * volume;
  }
  priority += SoundGroupBonus[group & 3];
  if (started) priority += SoundPlayingBonus;
  return true;
}

void SoundVoice::copySettings(const SoundVoice &src) {
  Int bits = 0;
  name = src.name;
  source = src.source;
  is3D = src.is3D;
  group = src.group;
  fade = src.fade.load();
  fadeSpeed = src.fadeSpeed.load();
  loop = src.loop.load();
  // Loaded once, so the value compared and the value stored are the same.
  const Flt srcTime = src.loadTime();
  if (srcTime != loadTime()) bits |= SOUND_CHANGE_TIME_SETTING | SOUND_CHANGE_TIME;
  if (src.volume != volume) bits |= SOUND_CHANGE_VOLUME;
  if (src.speed != speed) bits |= SOUND_CHANGE_SPEED;
  if (src.range != range) bits |= SOUND_CHANGE_RANGE;
  if (Vec(src.pos) != Vec(pos)) bits |= SOUND_CHANGE_POS;
  if (Vec(src.vel) != Vec(vel)) bits |= SOUND_CHANGE_VEL;
  storeTime(srcTime);
  volume = src.volume.load();
  speed = src.speed.load();
  range = src.range.load();
  pos = src.pos;
  vel = src.vel;
  playing = src.playing.load();
  AtomicSetBits(changes, bits);  // after the values, as every setter does
}
}  // namespace XN
