#pragma once
// SoundOpusEncoder: 16-bit PCM of one or two channels at 48000 Hz into Opus packets (libopus),
// a fixed number of samples per packet. Input need not come in whole frames: what does not fill
// a frame waits for the next encode. One thread at a time.
#include "base/Types.h"
#include "memory/Memc.h"
#include "memory/Memp.h"

struct OpusEncoder;

namespace XN {
class SoundOpusEncoder {
 public:
  SoundOpusEncoder() = default;
  ~SoundOpusEncoder() { del(); }
  SoundOpusEncoder(const SoundOpusEncoder &) = delete;
  SoundOpusEncoder &operator=(const SoundOpusEncoder &) = delete;

  // Frees an existing encoder and the waiting input, then makes one for channels (1 or 2 only),
  // tuned for speech (voice, 20 ms frames) or for music (60 ms frames).
  Bool create(Int channels, Bool voice);
  // The frame length closest to ms of 2.5, 5, 10, 20, 40 and 60 ms (a tie keeps the longer).
  void frameLength(Int ms);
  Int frameLength() const { return frame_samples_ / 48; }  // in ms
  Int frameSamples() const { return frame_samples_; }      // per channel
  void bitRate(Int rate);  // bits per second, clamped to 500..512000
  Int bitRate() const;     // 0 without an encoder
  void complexity(Flt value);  // 0..1, in tenths
  Flt complexity() const;
  void vbr(Bool on);
  Bool vbr() const;

  // Appends the packet of each whole frame of the waiting input and data (size bytes of 16-bit
  // samples, interleaved) to packets, and its length to packetSizes; the rest waits. False when
  // there is no encoder or any frame failed to encode.
  Bool encode(CPtr data, Int size, Memp<Byte> packets, Memp<Int> packetSizes);
  void del();

 private:
  Bool encodeFrame(const Byte *frame, Memp<Byte> packets, Memp<Int> packetSizes);

  OpusEncoder *encoder_ = nullptr;
  Int channels_ = 0, frame_samples_ = 0;
  Memc<Byte> pending_;
};
}  // namespace XN
