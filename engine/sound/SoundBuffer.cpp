/*
 * Wraps one mixer channel so that callers need no tests of their own for an absent channel. create
 * obtains the channel and notes its format, lock and unlock give access to its samples, and the
 * other calls convert their arguments to the channel's units and pass them on. channel_ doubles as
 * the sign that the buffer exists: it is tested, directly or through is3D or locked_ptr_, before
 * the channel is used.
 */
#include "sound/SoundBuffer.h"

#include <algorithm>
#include <cmath>

#include "sound/SoundDevice.h"
#include "sound/SoundMixer.h"

namespace XN {
namespace {
constexpr Int FrequencyMin = 100, FrequencyMax = 200000;

Bool AllFinite(const Vec &v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Rounded half away from zero in double precision, so large products do not lose the half.
Long RoundLong(Dbl x) { return x >= 0 ? Long(x + 0.5) : Long(x - 0.5); }
}  // namespace

// The old channel goes first, so a refused format also leaves the buffer empty. The fields are
// filled only once a channel is granted.
Bool SoundBuffer::create(Int frequency, Int bits, Int channels, Long size, Bool is3D) {
  del();
  if (!SoundAvailable || frequency <= 0 || (bits != 8 && bits != 16) || (channels != 1 && channels != 2) || size <= 0)
    return false;
  // 16-bit stereo gives 2 * 16 / 8 = 4 bytes a frame, so a size of 4410 is refused: it would end
  // in mid-frame.
  Int block = channels * bits / 8;
  if (size % block) return false;
  for (SOUND_3D_MODE mode : {SOUND_3D_HRTF_FULL, SOUND_3D_HRTF_LIGHT, SOUND_3D_PLAIN}) {
    channel_ = SoundMix().create(frequency, bits, channels, size, is3D, mode);
    // The mode matters only to 3D, so a flat buffer gets one attempt.
    if (channel_ || !is3D) break;
  }
  if (!channel_) return false;
  bytes_ = Byte(bits / 8);
  channels_ = Byte(channels);
  block_ = Byte(block);
  frequency_ = frequency;
  size_ = size;
  bit_rate_ = frequency * bits * channels;
  is3D_ = is3D;
  return true;
}

// A region still locked is forgotten without an unlock, so pointers from lockedPtr must not be
// used afterwards.
void SoundBuffer::del() {
  if (channel_) {
    channel_->stop();
    SoundMix().release(channel_);
  }
  bytes_ = channels_ = block_ = 0;
  frequency_ = bit_rate_ = 0;
  size_ = locked_size_ = 0;
  locked_ptr_ = nullptr;
  channel_ = nullptr;
  is3D_ = false;
}

// Only one region can be out at a time; a second lock fails until unlock clears locked_ptr_.
Bool SoundBuffer::lock(Long offset, Long size) {
  if (!channel_ || locked_ptr_) return false;
  locked_ptr_ = channel_->lock(offset, size, locked_size_);
  return locked_ptr_;
}

void SoundBuffer::unlock() {
  if (!locked_ptr_) return;
  channel_->unlock();
  locked_ptr_ = nullptr;
  locked_size_ = 0;
}

void SoundBuffer::play(Bool loop) {
  if (channel_) channel_->play(loop);
}

void SoundBuffer::stop() {
  if (channel_) channel_->stop();
}

void SoundBuffer::stopRewind() {
  if (!channel_) return;
  channel_->stop();
  channel_->cursor(0);
}

void SoundBuffer::toggle(Bool loop) {
  if (playing()) stop();
  else play(loop);
}

Bool SoundBuffer::playing() const { return channel_ && channel_->playing(); }

Long SoundBuffer::cursor() const { return channel_ ? channel_->cursor() : 0; }

void SoundBuffer::cursor(Long raw) {
  if (channel_) channel_->cursor(raw);
}

void SoundBuffer::frequency(Int hz) {
  if (channel_) channel_->frequency(std::clamp(hz, FrequencyMin, FrequencyMax));
}

// Scales the rate given at creation, not the current one, so repeated calls do not compound: at
// 44100, 1.5 gives 66150, and 0 gives the minimum of 100, not a halt.
void SoundBuffer::speed(Flt speed) {
  if (!std::isfinite(speed)) return;
  frequency(Int(std::clamp(RoundLong(Dbl(frequency_) * speed), Long(FrequencyMin), Long(FrequencyMax))));
}

// For example 0.5 gives 0.933 * 10000 - 10000, rounded to -670, and 0 gives -10000.
void SoundBuffer::volume(Flt v) {
  if (channel_ && std::isfinite(v)) channel_->volume(Int(RoundLong(std::pow(std::clamp(v, 0.0f, 1.0f), 0.1f) * 10000.0 - 10000)));
}

void SoundBuffer::pan(Flt p) {
  if (channel_ && std::isfinite(p)) channel_->pan(Int(RoundLong(std::clamp(p, -1.0f, 1.0f) * 10000.0)));
}

void SoundBuffer::pos(const Vec &pos) {
  if (is3D() && AllFinite(pos)) channel_->pos(pos);
}

void SoundBuffer::vel(const Vec &vel) {
  if (is3D() && AllFinite(vel)) channel_->vel(vel);
}

void SoundBuffer::range(Flt range) {
  if (is3D() && std::isfinite(range)) channel_->minDistance(std::max(range, 0.0f));
}

Vec SoundBuffer::pos() const { return is3D() ? channel_->pos() : Vec(0, 0, 0); }
Vec SoundBuffer::vel() const { return is3D() ? channel_->vel() : Vec(0, 0, 0); }
Flt SoundBuffer::range() const { return is3D() ? channel_->minDistance() : 0; }
}  // namespace XN
