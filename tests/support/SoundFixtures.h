#pragma once
// Sound files of every kind made from known signals (SoundSignals.h) by the codecs' own
// encoders: FLAC by libFLAC's stream encoder, Ogg Vorbis by libvorbisenc, Ogg Opus by libopus
// with a small Ogg Opus writer over libogg, MP3 by LAME. Tests and benchmarks only.
#include <FLAC/stream_encoder.h>
#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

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

// The pages an Ogg stream gives (flush: every page now, else only full ones) appended to out.
inline void OggPages(ogg_stream_state &os, Bytes &out, bool flush) {
  ogg_page og;
  while (flush ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
    out.insert(out.end(), og.header, og.header + og.header_len);
    out.insert(out.end(), og.body, og.body + og.body_len);
  }
}

// Ogg Vorbis at quality 0.4 (about 128 kbit/s for CD stereo).
inline Bytes VorbisFile(const Samples &s, int channels, int frequency) {
  Bytes out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, frequency, 0.4f) == 0) {
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1234);
    ogg_packet head, comments, code;
    vorbis_analysis_headerout(&vd, &vc, &head, &comments, &code);
    ogg_stream_packetin(&os, &head);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &code);
    OggPages(os, out, true);
    const size_t frames = s.size() / size_t(channels);
    for (size_t done = 0;;) {
      size_t n = std::min<size_t>(4096, frames - done);
      if (n) {
        float **buf = vorbis_analysis_buffer(&vd, int(n));
        for (size_t i = 0; i < n; i++)
          for (int c = 0; c < channels; c++) buf[c][i] = float(s[(done + i) * size_t(channels) + size_t(c)]) / 32768.0f;
      }
      vorbis_analysis_wrote(&vd, int(n));  // 0: the end
      done += n;
      ogg_packet op;
      while (vorbis_analysis_blockout(&vd, &vb) == 1) {
        vorbis_analysis(&vb, nullptr);
        vorbis_bitrate_addblock(&vb);
        while (vorbis_bitrate_flushpacket(&vd, &op)) {
          ogg_stream_packetin(&os, &op);
          OggPages(os, out, false);
        }
      }
      if (!n) break;
    }
    OggPages(os, out, true);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
  }
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace XNTest
