/*
 * Sums the playing channels into a float buffer and turns the result into 16-bit stereo. The mixer
 * owns its channels and one lock guards the changing state of them all; updateGains and mix expect
 * it to be held already, and since it is not recursive they must not call get or set. Positions,
 * minimum distances and listener values wait in their own fields until commitDeferred copies them
 * and recomputes the gains that render uses.
 */
#include "sound/SoundMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace XN {
namespace {
using Guard = std::lock_guard<std::mutex>;

constexpr Int VolumeMin = -10000, PanMax = 10000;

// 0 gives 1, -2000 gives 0.1 and -10000 gives 0.00001, so the lowest volume is very quiet but not
// zero.
Flt GainOf(Int hundredths) { return Flt(std::pow(10.0, hundredths / 2000.0)); }

// Equal-power pan of p in -1 (left only) .. 1 (right only).
void PanGains(Flt gain, Flt p, Flt &left, Flt &right) {
  // Maps -1..1 to a quarter circle, so the squares of the two gains always add up to gain squared.
  // The centre gives about 0.707 of the gain on each side.
  Flt angle = (std::clamp(p, -1.0f, 1.0f) + 1) * Flt(std::numbers::pi / 4);
  left = gain * std::cos(angle);
  right = gain * std::sin(angle);
}

// Brings 8-bit samples to the 16-bit scale around zero: 128 becomes 0, 0 becomes -32768 and 255
// becomes 32512.
Flt SampleOf(Byte s) { return Flt((Int(s) - 128) * 256); }
Flt SampleOf(Short s) { return Flt(s); }

Short SaturatedShort(Flt v) {
  // Clamped before the cast, which is undefined for values a Short can't hold. The cast drops the
  // fraction, so adding a half away from zero rounds: 1.5 gives 2 and -1.5 gives -2.
  v = std::clamp(v, -32768.0f, 32767.0f);
  return Short(v >= 0 ? v + 0.5f : v - 0.5f);
}
}  // namespace

SoundChannel::SoundChannel(SoundMixer &mixer, Int frequency, Int bits, Int channels, Long size, Bool is3D)
    : mixer_(mixer), data_(size, bits == 8 ? 0x80 : 0), bytes_(Byte(bits / 8)), channels_(Byte(channels)),
      block_(Byte(channels * bits / 8)), is3D_(is3D), frequency_(frequency) {}

Ptr SoundChannel::lock(Long offset, Long size, Long &locked) {
  Guard g(mixer_.lock_);
  locked = 0;
  Long total = Long(data_.size());
  // Only one region can be held at a time, as there is a single staging buffer.
  if (locked_offset_ >= 0 || offset < 0 || offset >= total) return nullptr;
  // In a ring of 1000 bytes, offset 900 with size 300 locks 100 bytes; the caller locks again at 0
  // for the rest.
  Long n = size < 0 ? total - offset : std::min(size, total - offset);
  if (n <= 0) return nullptr;
  staging_.assign(data_.begin() + offset, data_.begin() + offset + n);
  locked_offset_ = offset;
  locked = n;
  return staging_.data();
}

void SoundChannel::unlock() {
  Guard g(mixer_.lock_);
  if (locked_offset_ < 0) return;
  std::memcpy(data_.data() + locked_offset_, staging_.data(), staging_.size());
  locked_offset_ = -1;
}

template <typename T> T SoundChannel::get(const T &field) const {
  Guard g(mixer_.lock_);
  return field;
}

template <typename T> void SoundChannel::set(T &field, const T &value) {
  Guard g(mixer_.lock_);
  field = value;
}

void SoundChannel::play(Bool loop) {
  Guard g(mixer_.lock_);
  playing_ = true;
  loop_ = loop;
}

void SoundChannel::stop() { set(playing_, false); }
Bool SoundChannel::playing() const { return get(playing_); }

// The upper 32 bits hold the whole frame; the fraction between frames is dropped.
Long SoundChannel::cursor() const { return Long(get(cursor_) >> 32) * block_; }

void SoundChannel::cursor(Long raw) {
  Long frames = Long(data_.size()) / block_;
  // The remainder keeps the sign of raw, so negative positions are wrapped from the end: with
  // 4-byte blocks and 1000 frames, raw -4 gives frame -1 and then 999.
  Long frame = raw / block_ % frames;
  set(cursor_, ULong(frame < 0 ? frame + frames : frame) << 32);
}

// At 0 the cursor stands still and a playing channel repeats the same frame.
void SoundChannel::frequency(Int hz) { set(frequency_, std::max(hz, 0)); }
Int SoundChannel::frequency() const { return get(frequency_); }

void SoundChannel::volume(Int hundredths) {
  Guard g(mixer_.lock_);
  volume_ = std::clamp(hundredths, VolumeMin, 0);
  updateGains();
}

Int SoundChannel::volume() const { return get(volume_); }

void SoundChannel::pan(Int hundredths) {
  Guard g(mixer_.lock_);
  pan_ = std::clamp(hundredths, -PanMax, PanMax);
  updateGains();
}

Int SoundChannel::pan() const { return get(pan_); }
// Only stored here; unlike volume and pan, it changes no gain until commitDeferred.
void SoundChannel::pos(const Vec &pos) { set(pos_, pos); }
void SoundChannel::vel(const Vec &vel) { set(vel_, vel); }
void SoundChannel::minDistance(Flt distance) { set(min_distance_, distance); }
Vec SoundChannel::pos() const { return get(pos_); }
Vec SoundChannel::vel() const { return get(vel_); }
Flt SoundChannel::minDistance() const { return get(min_distance_); }

void SoundChannel::gains(Flt &left, Flt &right) const {
  Guard g(mixer_.lock_);
  left = gain_left_;
  right = gain_right_;
}

// A 2D channel uses its pan; a 3D channel ignores it and works from the committed position and
// listener.
void SoundChannel::updateGains() {
  Flt gain = GainOf(volume_);
  if (!is3D_) return PanGains(gain, pan_ / Flt(PanMax), gain_left_, gain_right_);
  const auto &l = mixer_.listener_;
  Vec rel = pos_applied_ - l.pos;
  Flt d = rel.length(), side = 0;
  if (d > 0) {
    // Full gain up to the minimum distance, then falling with distance: a minimum of 1 at distance
    // 4 gives a quarter. A channel exactly at the listener skips this block, avoiding a division
    // by zero.
    gain *= d > min_distance_applied_ ? std::max(min_distance_applied_, 0.0f) / d : 1;
    // The cross product points to the listener's right. With the default listener it is +x, so a
    // channel straight out on +x gets side 1, right only.
    side = Dot(rel, Cross(l.up, l.dir)) / d;
  }
  PanGains(gain, side, gain_left_, gain_right_);
}

template <typename Sample, Int Channels, Bool Fold> void SoundChannel::mix(Flt *out, Int frames, Int rate) {
  const Sample *s = reinterpret_cast<const Sample *>(data_.data());
  const ULong count = data_.size() / block_, end = count << 32;
  // Source frames per output frame in 32.32 fixed point: 22050 Hz into 44100 gives 0x80000000,
  // half a frame.
  const ULong step = (ULong(frequency_) << 32) / ULong(rate);
  const Flt left = gain_left_, right = gain_right_;
  ULong c = cursor_;
  for (Int i = 0; i < frames; i++) {
    // The last frame blends into the first when looping, and otherwise into itself, so nothing
    // past the ring is read.
    ULong frame = c >> 32, next = frame + 1 < count ? frame + 1 : (loop_ ? 0 : frame);
    Flt t = Flt(c & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
    Flt a0 = SampleOf(s[frame * Channels]), b0 = SampleOf(s[next * Channels]);
    Flt l = a0 + (b0 - a0) * t, r = l;
    if constexpr (Channels == 2) {
      Flt a1 = SampleOf(s[frame * 2 + 1]), b1 = SampleOf(s[next * 2 + 1]);
      r = a1 + (b1 - a1) * t;
      if constexpr (Fold) l = r = (l + r) * 0.5f;  // a 3D channel is heard from one point
    }
    // Added rather than stored, because all channels share this buffer.
    out[i * 2] += l * left;
    out[i * 2 + 1] += r * right;
    c += step;
    // A channel that ends is rewound and adds nothing to the remaining frames. A looping one takes
    // the remainder, which keeps the fraction and holds even when one step is longer than the
    // whole ring.
    if (c >= end) {
      if (!loop_) {
        playing_ = false;
        c = 0;
        break;
      }
      c %= end;
    }
  }
  cursor_ = c;
}

SoundMixer::~SoundMixer() {
  for (SoundChannel *c : channels_) delete c;
}

SoundChannel *SoundMixer::create(Int frequency, Int bits, Int channels, Long size, Bool is3D, SOUND_3D_MODE mode) {
  // The format is checked before the division that uses it. Whole blocks are required because mix
  // counts frames by dividing the size by the block.
  if (frequency <= 0 || (bits != 8 && bits != 16) || (channels != 1 && channels != 2) || size <= 0 ||
      size % (channels * bits / 8))
    return nullptr;
  Guard g(lock_);
  if (is3D && (refused_ >> mode & 1)) return nullptr;
  auto *c = new SoundChannel(*this, frequency, bits, channels, size, is3D);
  // Gains start at 0, so without this a new channel would stay silent until its volume or pan was
  // set or a commit came.
  c->updateGains();
  channels_.push_back(c);
  return c;
}

void SoundMixer::release(SoundChannel *channel) {
  if (!channel) return;
  {
    Guard g(lock_);
    // Once off the list under the lock, the channel can't be in use by render, so it can be
    // deleted after the lock is dropped.
    std::erase(channels_, channel);
  }
  delete channel;
}

Int SoundMixer::channels() {
  Guard g(lock_);
  return Int(channels_.size());
}

void SoundMixer::refuse3D(UInt modes) {
  Guard g(lock_);
  refused_ = modes;
}

void SoundMixer::listenerPos(const Vec &pos) {
  Guard g(lock_);
  listener_set_.pos = pos;
}

void SoundMixer::listenerVel(const Vec &vel) {
  Guard g(lock_);
  listener_set_.vel = vel;
}

void SoundMixer::listenerOrientation(const Vec &dir, const Vec &up) {
  Guard g(lock_);
  listener_set_.dir = dir;
  listener_set_.up = up;
}

void SoundMixer::listener(Vec &pos, Vec &vel, Vec &dir, Vec &up) {
  Guard g(lock_);
  pos = listener_.pos;
  vel = listener_.vel;
  dir = listener_.dir;
  up = listener_.up;
}

void SoundMixer::commitDeferred() {
  Guard g(lock_);
  // Copied first, since updateGains below reads the committed listener.
  listener_ = listener_set_;
  for (SoundChannel *c : channels_) {
    c->pos_applied_ = c->pos_;
    c->min_distance_applied_ = c->min_distance_;
    c->updateGains();
  }
}

void SoundMixer::render(Short *out, Int frames) {
  Guard g(lock_);
  mix_.assign(size_t(frames) * 2, 0.0f);
  for (SoundChannel *c : channels_) {
    if (!c->playing_) continue;
    // Hides the parameter of the same name: the channels write to the float buffer, not to the
    // caller's.
    Flt *out = mix_.data();
    Bool fold = c->is3D_;
    if (c->bytes_ == 1) {
      if (c->channels_ == 1) c->mix<Byte, 1, false>(out, frames, rate_);
      else if (fold) c->mix<Byte, 2, true>(out, frames, rate_);
      else c->mix<Byte, 2, false>(out, frames, rate_);
    } else {
      if (c->channels_ == 1) c->mix<Short, 1, false>(out, frames, rate_);
      else if (fold) c->mix<Short, 2, true>(out, frames, rate_);
      else c->mix<Short, 2, false>(out, frames, rate_);
    }
  }
  // Saturating only the finished sum lets loud channels cancel out: 30000 + 20000 - 25000 gives
  // 25000, while 30000 + 20000 alone gives 32767.
  for (size_t i = 0; i < mix_.size(); i++) out[i] = SaturatedShort(mix_[i]);
}
}  // namespace XN
