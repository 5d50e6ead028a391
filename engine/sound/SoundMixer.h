#pragma once
// SoundMixer: the engine's own software mixer. Each SoundChannel is a looping ring of PCM
// samples (8-bit unsigned or 16-bit signed, mono or stereo) with a play cursor that render
// advances at the channel's frequency (linear resampling to the mixer's rate). Output is 16-bit
// interleaved stereo, saturated.
//
// Levels: volume in hundredths of a decibel (-10000..0) becomes the gain 10^(h / 2000); pan
// (-10000 left only .. 10000 right only) is equal-power. A 3D channel takes its position and
// minimum distance deferred, like the listener's position and orientation; commitDeferred
// applies them all at once: gain min(1, minimum distance / distance) and the pan from the
// direction of the channel in listener space (no Doppler). A stereo 3D channel is heard as the
// mean of its two channels.
//
// Threads: every channel operation and render take the mixer's own lock, so a back-end's
// thread may render while the sound thread and its workers drive the channels. A channel's
// samples are written through a staging region (lock/unlock): unlock copies it into the ring
// under the lock, so a writer never touches bytes render reads.
#include <mutex>
#include <vector>

#include "base/Types.h"
#include "math/Vec.h"

namespace XN {
class SoundMixer;

// The 3D processing a 3D channel asks for; every one is served by the same model.
enum SOUND_3D_MODE : Byte {
  SOUND_3D_HRTF_FULL,
  SOUND_3D_HRTF_LIGHT,
  SOUND_3D_PLAIN,
};

class SoundChannel {
 public:
  // Cursors and positions are bytes of the ring.
  Byte bytes() const { return bytes_; }
  Byte channels() const { return channels_; }
  Byte block() const { return block_; }
  Long size() const { return Long(data_.size()); }
  Bool is3D() const { return is3D_; }

  // A region of offset..offset+size (negative size: to the end), clipped to the ring, without
  // wrap; null when a lock is held or the region is empty. The region's bytes are undefined
  // until written; unlock copies them into the ring.
  Ptr lock(Long offset, Long size, Long &locked);
  void unlock();

  void play(Bool loop);
  void stop();
  Bool playing() const;
  Long cursor() const;      // byte of the frame being played
  void cursor(Long raw);    // moved to the frame holding raw (taken modulo the size)
  void frequency(Int hz);   // frames per second the cursor advances
  Int frequency() const;
  void volume(Int hundredths);  // clamped to -10000..0
  Int volume() const;
  void pan(Int hundredths);     // clamped to -10000..10000
  Int pan() const;
  // Deferred 3D values, applied by the mixer's commitDeferred.
  void pos(const Vec &pos);
  void vel(const Vec &vel);
  void minDistance(Flt distance);
  Vec pos() const;
  Vec vel() const;
  Flt minDistance() const;
  // The gains render applies now (left, right).
  void gains(Flt &left, Flt &right) const;

 private:
  friend class SoundMixer;
  SoundChannel(SoundMixer &mixer, Int frequency, Int bits, Int channels, Long size, Bool is3D);
  void updateGains();  // under the lock
  // A field read or written under the mixer's lock.
  template <typename T> T get(const T &field) const;
  template <typename T> void set(T &field, const T &value);
  template <typename Sample, Int Channels, Bool Fold> void mix(Flt *out, Int frames, Int rate);

  SoundMixer &mixer_;
  std::vector<Byte> data_, staging_;
  Long locked_offset_ = -1;  // offset of the held lock's region, -1: none
  Byte bytes_, channels_, block_;
  Bool is3D_;
  Bool playing_ = false, loop_ = false;
  Int frequency_;
  ULong cursor_ = 0;  // frames in 32.32 fixed point
  Int volume_ = 0, pan_ = 0;
  Vec pos_{0, 0, 0}, vel_{0, 0, 0};  // as last set
  Flt min_distance_ = 1;
  Vec pos_applied_{0, 0, 0};  // as committed
  Flt min_distance_applied_ = 1;
  Flt gain_left_ = 0, gain_right_ = 0;
};

class SoundMixer {
 public:
  // Constant: a global mixer exists before, and outlives, every dynamically built object.
  explicit constexpr SoundMixer(Int rate = 44100) : rate_(rate) {}
  ~SoundMixer();
  SoundMixer(const SoundMixer &) = delete;
  SoundMixer &operator=(const SoundMixer &) = delete;

  Int rate() const { return rate_; }  // output frames per second

  // A stopped channel of silence: bits 8 or 16, channels 1 or 2, size a positive multiple of
  // the block, frequency > 0; null otherwise, or when the mode is refused (refuse3D).
  SoundChannel *create(Int frequency, Int bits, Int channels, Long size, Bool is3D, SOUND_3D_MODE mode);
  void release(SoundChannel *channel);  // null: nothing
  Int channels();                       // channels alive

  // For tests: the 3D modes (bits 1 << SOUND_3D_MODE) that create refuses, as a system
  // without them would.
  void refuse3D(UInt modes);

  // The listener, deferred like the channels' 3D values.
  void listenerPos(const Vec &pos);
  void listenerVel(const Vec &vel);
  void listenerOrientation(const Vec &dir, const Vec &up);
  // The listener's committed values.
  void listener(Vec &pos, Vec &vel, Vec &dir, Vec &up);
  // Applies every deferred listener and channel value at once.
  void commitDeferred();

  // Mixes frames of interleaved 16-bit stereo into out, advancing the playing channels.
  void render(Short *out, Int frames);

 private:
  friend class SoundChannel;

  Int rate_;
  mutable std::mutex lock_;
  std::vector<SoundChannel *> channels_;
  std::vector<Flt> mix_;
  UInt refused_ = 0;
  struct Listener {
    Vec pos{0, 0, 0}, vel{0, 0, 0}, dir{0, 0, 1}, up{0, 1, 0};
  } listener_, listener_set_;
};
}  // namespace XN
