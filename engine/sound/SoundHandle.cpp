/*
 * Steers a sound through its record in SoundVoices, which the sound thread plays. The create
 * overloads all end in make, which adds and fills the record; later setters write its fields, and
 * those whose value must be reapplied also raise a bit in changes for a coming pass. Getters read
 * the record directly. Once the sound system is shut the record is no longer followed, and calls
 * do nothing or give zero, false or empty values.
 */
#include "sound/SoundHandle.h"

#include <algorithm>
#include <cmath>

#include "sound/SoundKinds.h"
#include "sound/SoundStream.h"
#include "sound/SoundVoice.h"

namespace XN {
namespace {
constexpr Flt FadeMin = 0.0002f;  // shorter fades happen at once

Bool Finite(const Vec &v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Stores value and raises bit when it differs.
template <typename Field, typename T> void Store(SoundVoice &v, Field &field, const T &value, Int bit) {
  // An equal value raises no bit, so setting the same level every frame costs no reapplying. A new
  // value goes in before its bit, so that a pass seeing the bit does not apply the old one.
  if (T(field) == value) return;
  field = value;
  AtomicSetBits(v.changes, bit);
}
}  // namespace

// An invalid id gives an empty name, for which make creates no record.
Str SoundNameOf(const UID &id) {
  if (!id.valid()) return Str();
  Char text[UID::FileNameLength + 1];
  return Str(id.fileName(text));
}

// Shutting the core clears SoundVoices, so voice_ may then point to a destroyed record; the flag
// is tested before the pointer is followed.
SoundVoice *Sound::live() const { return SoundInitialised ? voice_ : nullptr; }

// The handle only releases its record; the sound thread removes it from SoundVoices in a later
// pass.
Sound &Sound::del() {
  if (voice_ && SoundInitialised) voice_->release();
  voice_ = nullptr;
  return *this;
}

// The copy gets a record of its own, so later changes to one handle leave the other alone. A
// finished or empty source leaves this handle empty.
Sound &Sound::operator=(const Sound &src) {
  if (this == &src) return *this;
  SyncLocker lock(SoundVoiceLock);
  del();
  if (SoundInitialised && src.voice_ && !src.voice_->finished) {
    voice_ = &SoundVoices.New();
    voice_->copySettings(*src.voice_);
  }
  return *this;
}

void Sound::make(const Str &name, SoundDataSource *src, const Vec *pos, Flt range, Bool loop, Flt volume, Int group) {
  del();
  if (!name.length() && !src) return;
  if (!SoundInitialised) {
    // No decoder will ever take this source over and call its del, so that happens here.
    if (src) src->del();
    return;
  }
  // Held to the end, because a pass updates and ranks the records under this lock and must not
  // meet one half filled.
  SyncLocker lock(SoundVoiceLock);
  SoundVoice &v = SoundVoices.New();
  voice_ = &v;
  v.name = name;
  v.source = src;
  v.is3D = pos;
  v.group = Byte(std::clamp(group, 0, 3));
  // Set here because a record that is never heard recomputes its speed only after a speed change,
  // yet advances by it from the start.
  v.actualSpeed = v.computeSpeed();
  if (pos) {
    // These setters reach the record through voice_, so it has to be assigned before them.
    this->pos(*pos);
    this->range(range);
  }
  this->loop(loop);
  this->volume(volume);
}

void Sound::create(const Str &name, Bool loop, Flt volume, Int group) { make(name, nullptr, nullptr, 0, loop, volume, group); }
void Sound::create(const Str &name, const Vec &pos, Flt range, Bool loop, Flt volume, Int group) {
  make(name, nullptr, &pos, range, loop, volume, group);
}
void Sound::create(const UID &id, Bool loop, Flt volume, Int group) { create(SoundNameOf(id), loop, volume, group); }
void Sound::create(const UID &id, const Vec &pos, Flt range, Bool loop, Flt volume, Int group) {
  create(SoundNameOf(id), pos, range, loop, volume, group);
}
void Sound::create(SoundDataSource &src, Bool loop, Flt volume, Int group) { make(Str(), &src, nullptr, 0, loop, volume, group); }
void Sound::create(SoundDataSource &src, const Vec &pos, Flt range, Bool loop, Flt volume, Int group) {
  make(Str(), &src, &pos, range, loop, volume, group);
}

Bool Sound::is() const { return live() && !voice_->finished; }

void Sound::play() {
  if (live()) voice_->playing = true;
}
void Sound::pause() {
  if (live()) voice_->playing = false;
}
// The record is kept, unlike with del, so play can start it again from the beginning.
void Sound::stop() {
  pause();
  time(0);
}
Bool Sound::playing() const { return live() && voice_->playing; }

void Sound::volume(Flt v) {
  if (live() && std::isfinite(v)) Store(*voice_, voice_->volume, std::clamp(v, 0.0f, 1.0f), SOUND_CHANGE_VOLUME);
}
Flt Sound::volume() const { return live() ? voice_->volume.load() : 0; }

void Sound::speed(Flt s) {
  if (live() && std::isfinite(s)) Store(*voice_, voice_->speed, std::max(s, 0.0f), SOUND_CHANGE_SPEED);
}
Flt Sound::speed() const { return live() ? voice_->speed.load() : 0; }

void Sound::range(Flt r) {
  if (live() && std::isfinite(r)) Store(*voice_, voice_->range, std::max(r, 0.0f), SOUND_CHANGE_RANGE);
}
Flt Sound::range() const { return live() ? voice_->range.load() : 0; }

void Sound::pos(const Vec &p) {
  if (live() && Finite(p)) Store(*voice_, voice_->pos, p, SOUND_CHANGE_POS);
}
Vec Sound::pos() const { return live() ? voice_->pos : Vec(0, 0, 0); }

void Sound::vel(const Vec &v) {
  if (live() && Finite(v)) Store(*voice_, voice_->vel, v, SOUND_CHANGE_VEL);
}
Vec Sound::vel() const { return live() ? voice_->vel : Vec(0, 0, 0); }

void Sound::loop(Bool on) {
  if (live()) voice_->loop = on;
}
Bool Sound::loop() const { return live() && voice_->loop; }

void Sound::time(Flt seconds) {
  if (!live() || !std::isfinite(seconds)) return;
  seconds = std::clamp(seconds, -SoundVoice::TimeLimit, SoundVoice::TimeLimit);
  if (seconds == voice_->loadTime()) return;
  // The sound thread leaves a time alone while either bit is up.
  AtomicSetBits(voice_->changes, SOUND_CHANGE_TIME_SETTING);
  voice_->storeTime(seconds);
  // Raised only after the store, so whoever acts on this bit finds the new time in place.
  AtomicSetBits(voice_->changes, SOUND_CHANGE_TIME);
}
Flt Sound::time() const { return live() ? voice_->loadTime() : 0; }

void Sound::frac(Flt f) { time(length() * f); }
Flt Sound::frac() const {
  Flt l = length();
  return l ? time() / l : 0;
}

// Bytes become seconds by the ratio of length to size: in a sound of 10 s and 1764000 bytes, byte
// 441000 is 2.5 s. An empty sound is left alone, which also avoids a division by zero.
void Sound::raw(Long bytes) {
  Long s = size();
  if (s > 0) time(Flt(Dbl(length()) / Dbl(s) * Dbl(bytes)));
}
Long Sound::raw() const {
  Flt l = length();
  if (!l) return 0;
  // The reverse of the setter, 1764000 / 10 * 2.5 = 441000. It is rounded to a byte, not to a
  // frame, so it may fall inside a frame.
  Dbl r = Dbl(size()) / l * time();
  return r >= 0 ? Long(r + 0.5) : Long(r - 0.5);
}

Flt Sound::length() const { return live() ? voice_->format().info.length() : 0; }
Long Sound::size() const { return live() ? voice_->format().info.size : 0; }
Int Sound::frequency() const { return live() ? voice_->format().info.frequency : 0; }
Int Sound::bitRate() const { return live() ? voice_->format().info.bitRate : 0; }
Int Sound::channels() const { return live() ? voice_->format().info.channels : 0; }
Int Sound::codec() const { return live() ? voice_->format().kind : 0; }
CChar8 *Sound::codecName() const { return SoundCodecName(codec()); }

Str Sound::name() const { return is() ? voice_->name : Str(); }
UID Sound::id() const {
  UID id;
  id.zero();
  if (is()) id.fromFileName(voice_->name);
  return id;
}

// fade itself is untouched, so the rise goes on from the present level; 2 s gives a fadeSpeed of
// 0.5. A time below FadeMin, zero and negative ones included, jumps to full level instead.
void Sound::fadeIn(Flt t) {
  if (!live() || !std::isfinite(t)) return;
  if (t >= FadeMin) {
    voice_->fadeSpeed = 1 / t;
    return;
  }
  voice_->fadeSpeed = 0;
  voice_->fade = 1;
  // With fadeSpeed at 0 the fade no longer moves, so the bit asks for the new level to be applied.
  AtomicSetBits(voice_->changes, SOUND_CHANGE_VOLUME);
}

void Sound::fadeInFromSilence(Flt t) {
  if (!live() || !std::isfinite(t)) return;
  // Too short to hear as a fade, so it goes straight to full level without passing through
  // silence.
  if (t < FadeMin) return fadeIn(t);
  voice_->fade = 0;
  voice_->fadeSpeed = 1 / t;
}

void Sound::fadeOut(Flt t) {
  if (!live() || !std::isfinite(t)) return;
  if (t >= FadeMin) {
    voice_->fadeSpeed = -1 / t;
    return;
  }
  // The speed stays negative, where the short fadeIn uses 0, so the record still counts as fading
  // out, already at silence.
  voice_->fadeSpeed = -1;
  voice_->fade = 0;
}
}  // namespace XN
