#pragma once
// SoundBuffer: a voice's output buffer, one channel of the sound core's mixer (SoundDevice.h):
// a looping ring of PCM (8-bit unsigned or 16-bit signed, mono or stereo) with a play cursor,
// written a region at a time through lock and unlock. Levels are given as the sound core keeps
// them (volume 0..1, pan -1..1, speed as a factor) and stored in the channel's units (hundredths
// of a decibel, hertz).
//
// An empty buffer (never created, failed or deleted) is all zero and every operation on it does
// nothing or gives 0 or false. Non-finite volumes, pans, speeds, positions and ranges are
// ignored. Sizes and cursors are bytes, 64-bit. One thread at a time uses a buffer; the mixer
// plays it meanwhile.
#include "base/Types.h"
#include "math/Vec.h"

namespace XN {
class SoundChannel;

class SoundBuffer {
 public:
  SoundBuffer() = default;
  ~SoundBuffer() { del(); }
  SoundBuffer(const SoundBuffer &) = delete;
  SoundBuffer &operator=(const SoundBuffer &) = delete;

  // Deletes, then creates a stopped buffer of silence. False, leaving it empty, without a sound
  // device, for frequency <= 0, bits other than 8 and 16, channels other than 1 and 2, or a size
  // that is not a positive multiple of the block. A 3D buffer asks for full HRTF, then light
  // HRTF, then plain processing, taking the first the device grants.
  Bool create(Int frequency, Int bits, Int channels, Long size, Bool is3D);
  void del();  // stops, rewinds and releases the channel; the fields become zero

  // The format, as created.
  Byte bytes() const { return bytes_; }  // of one channel's sample
  Byte channels() const { return channels_; }
  Byte block() const { return block_; }  // of one frame
  Int frequency() const { return frequency_; }  // speed and frequency(hz) leave it
  Long size() const { return size_; }     // bytes
  Int bitRate() const { return bit_rate_; }  // frequency x bits x channels

  // The region offset..offset+size without wrap (negative size: to the end), kept as
  // lockedPtr and lockedSize; false when already locked or the region is empty.
  Bool lock(Long offset, Long size);
  void unlock();  // the written region becomes part of the ring
  Ptr lockedPtr() const { return locked_ptr_; }
  Long lockedSize() const { return locked_size_; }

  void play(Bool loop);
  void stop();
  void stopRewind();  // stop, then the cursor to 0
  void toggle(Bool loop);  // stop when playing, else play
  Bool playing() const;
  Long cursor() const;  // byte of the frame being played
  void cursor(Long raw);
  void frequency(Int hz);  // clamped to 100..200000
  void speed(Flt speed);  // frequency x speed, rounded, clamped as above
  void volume(Flt v);     // v in 0..1 as v^0.1 x 10000 - 10000 hundredths of a decibel
  void pan(Flt p);        // p in -1 (left) .. 1 (right) as p x 10000 hundredths
  // 3D values, deferred: the sound core's listener commit applies them.
  void pos(const Vec &pos);
  void vel(const Vec &vel);
  void range(Flt range);  // the distance of full volume, at least 0
  Vec pos() const;
  Vec vel() const;
  Flt range() const;

  Bool is() const { return channel_; }
  Bool is3D() const { return channel_ && is3D_; }
  SoundChannel *channel() const { return channel_; }  // the mixer's channel, null when empty

 private:
  Byte bytes_ = 0, channels_ = 0, block_ = 0;
  Int frequency_ = 0;
  Long size_ = 0;
  Int bit_rate_ = 0;
  Ptr locked_ptr_ = nullptr;
  Long locked_size_ = 0;
  SoundChannel *channel_ = nullptr;
  Bool is3D_ = false;
};
}  // namespace XN
