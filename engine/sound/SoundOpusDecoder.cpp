/*
 * Wraps one libopus decoder, which carries state from packet to packet, so the packets of a stream
 * must be decoded in order.
 */
#include "sound/SoundOpusDecoder.h"

#include <opus/opus.h>

namespace XN {
namespace {
constexpr Int OpusDecodeSamples = 2880;  // 60 ms at 48000 Hz
}  // namespace

Bool SoundOpusDecoder::create(Int channels) {
  del();
  if (channels < 1 || channels > 2) return false;
  int error = 0;
  if (!(decoder_ = opus_decoder_create(48000, channels, &error))) return false;
  channels_ = channels;
  return true;
}

Bool SoundOpusDecoder::decode(CPtr packet, Int size, Memp<Byte> pcm) {
  pcm.clear();
  // Tested before the decoder, so an empty packet succeeds even without one.
  if (size <= 0) return true;
  if (!decoder_) return false;
  opus_int16 samples[OpusDecodeSamples * 2];
  int n = opus_decode(decoder_, static_cast<const unsigned char *>(packet), size, samples, OpusDecodeSamples, 0);
  if (n < 0) return false;
  const Byte *bytes = reinterpret_cast<const Byte *>(samples);
  // n counts samples per channel: 960 in stereo make 960 * 2 * 2 = 3840 bytes.
  Int count = n * channels_ * 2;
  pcm.setNum(count);
  for (Int i = 0; i < count; i++) *pcm[i] = bytes[i];
  return true;
}

void SoundOpusDecoder::del() {
  if (decoder_) opus_decoder_destroy(decoder_);
  decoder_ = nullptr;
  channels_ = 0;
}
}  // namespace XN
