#pragma once
// SoundOpusDecoder: Opus packets into 16-bit PCM of one or two channels at 48000 Hz (libopus).
// One thread at a time.
#include "base/Types.h"
#include "memory/Memp.h"

struct OpusDecoder;

namespace XN {
class SoundOpusDecoder {
 public:
  SoundOpusDecoder() = default;
  ~SoundOpusDecoder() { del(); }
  SoundOpusDecoder(const SoundOpusDecoder &) = delete;
  SoundOpusDecoder &operator=(const SoundOpusDecoder &) = delete;

  Bool create(Int channels);  // 1 or 2 only
  // pcm becomes the packet's samples (interleaved 16-bit, at most 60 ms a channel); true for an
  // empty packet, which gives none; false without a decoder or for a packet that fails.
  Bool decode(CPtr packet, Int size, Memp<Byte> pcm);
  void del();

 private:
  OpusDecoder *decoder_ = nullptr;
  Int channels_ = 0;
};
}  // namespace XN
