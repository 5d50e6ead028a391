#pragma once
// Sound files of every kind made from known signals (SoundSignals.h) by the codecs' own
// encoders: FLAC by libFLAC's stream encoder, Ogg Vorbis by libvorbisenc, Ogg Opus by libopus
// with a small Ogg Opus writer over libogg, MP3 by LAME. Tests and benchmarks only.
#include <FLAC/stream_encoder.h>

#include <algorithm>
#include <cstring>

#include "support/SoundSignals.h"

namespace XNTest {
// FLAC of 16-bit samples stored with `bits` bits per sample (8: the high bytes; 24: shifted up).
inline Bytes FlacFile(const Samples &s, int channels, int frequency, int bits = 16) {
  struct Out {
    Bytes bytes;
    size_t pos = 0;
  } out;
  FLAC__StreamEncoder *e = FLAC__stream_encoder_new();
  FLAC__stream_encoder_set_channels(e, unsigned(channels));
  FLAC__stream_encoder_set_bits_per_sample(e, unsigned(bits));
  FLAC__stream_encoder_set_sample_rate(e, unsigned(frequency));
  FLAC__stream_encoder_set_compression_level(e, 5);
  auto write = [](const FLAC__StreamEncoder *, const FLAC__byte buffer[], size_t n, uint32_t, uint32_t, void *client) {
    Out &o = *static_cast<Out *>(client);
    if (o.pos + n > o.bytes.size()) o.bytes.resize(o.pos + n);
    std::memcpy(o.bytes.data() + o.pos, buffer, n);
    o.pos += n;
    return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
  };
  auto seek = [](const FLAC__StreamEncoder *, FLAC__uint64 offset, void *client) {
    static_cast<Out *>(client)->pos = size_t(offset);
    return FLAC__STREAM_ENCODER_SEEK_STATUS_OK;
  };
  auto tell = [](const FLAC__StreamEncoder *, FLAC__uint64 *offset, void *client) {
    *offset = static_cast<Out *>(client)->pos;
    return FLAC__STREAM_ENCODER_TELL_STATUS_OK;
  };
  if (FLAC__stream_encoder_init_stream(e, write, seek, tell, nullptr, &out) == FLAC__STREAM_ENCODER_INIT_STATUS_OK) {
    std::vector<FLAC__int32> wide(s.size());
    for (size_t i = 0; i < s.size(); i++) wide[i] = bits == 8 ? s[i] >> 8 : bits == 24 ? s[i] * 256 : s[i];
    FLAC__stream_encoder_process_interleaved(e, wide.data(), unsigned(s.size() / size_t(channels)));
    FLAC__stream_encoder_finish(e);
  }
  FLAC__stream_encoder_delete(e);
  return out.bytes;
}

}  // namespace XNTest
