#pragma once
// Sound files of every kind made from known signals (SoundSignals.h) by the codecs' own
// encoders: FLAC by libFLAC's stream encoder, Ogg Vorbis by libvorbisenc, Ogg Opus by libopus
// with a small Ogg Opus writer over libogg, MP3 by LAME. Tests and benchmarks only.
#include <FLAC/stream_encoder.h>
#include <lame/lame.h>
#include <ogg/ogg.h>
#include <opus/opus_multistream.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "support/SoundSignals.h"
#include "support/VorbisEncode.h"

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
  ogg_stream_state os;
  ogg_stream_init(&os, 1234);
  VorbisEncode(
      s, channels, frequency,
      [&](ogg_packet *head) {
        for (int i = 0; i < 3; i++) ogg_stream_packetin(&os, &head[i]);
        OggPages(os, out, true);
      },
      [&](ogg_packet &op) {
        ogg_stream_packetin(&os, &op);
        OggPages(os, out, false);
      });
  OggPages(os, out, true);
  ogg_stream_clear(&os);
  return out;
}

// Ogg Opus of 48000 Hz samples in 20 ms packets: the identification header "OpusHead" (channel
// mapping family 0 for 1-2 channels, 1 for more), the comment header "OpusTags", then the audio
// with each page's granule position counting the samples decoded through it, the pre-skip
// included; the last one ends at the source's length after the pre-skip, so a decoder trims the
// padding of the last frame. input_rate is what the header says the source's rate was (Opus
// itself is always 48000 Hz).
inline Bytes OggOpusFile(const Samples &s, int channels, unsigned input_rate = 48000) {
  if (channels < 1 || channels > 8) return {};  // the mapping families made here hold at most 8
  const int frame = 960, family = channels > 2 ? 1 : 0;
  int streams = 0, coupled = 0, error = 0;
  unsigned char mapping[8] = {0, 1};
  OpusMSEncoder *e = opus_multistream_surround_encoder_create(48000, channels, family, &streams, &coupled, mapping,
                                                              OPUS_APPLICATION_AUDIO, &error);
  if (!e) return {};
  opus_int32 lookahead = 0;
  opus_multistream_encoder_ctl(e, OPUS_GET_LOOKAHEAD(&lookahead));
  Bytes out, head = {'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, XN::Byte(channels), XN::Byte(lookahead), XN::Byte(lookahead >> 8),
                     XN::Byte(input_rate), XN::Byte(input_rate >> 8), XN::Byte(input_rate >> 16), 0, 0, 0, XN::Byte(family)};
  if (family) {
    head.push_back(XN::Byte(streams));
    head.push_back(XN::Byte(coupled));
    head.insert(head.end(), mapping, mapping + channels);
  }
  const std::string vendor = "kelvor tests";
  Bytes tags = {'O', 'p', 'u', 's', 'T', 'a', 'g', 's', XN::Byte(vendor.size()), 0, 0, 0};
  tags.insert(tags.end(), vendor.begin(), vendor.end());
  tags.insert(tags.end(), {0, 0, 0, 0});
  ogg_stream_state os;
  ogg_stream_init(&os, 5678);
  ogg_packet op{};
  op.packet = head.data(), op.bytes = long(head.size()), op.b_o_s = 1;
  ogg_stream_packetin(&os, &op);
  OggPages(os, out, true);
  op = {};
  op.packet = tags.data(), op.bytes = long(tags.size()), op.packetno = 1;
  ogg_stream_packetin(&os, &op);
  OggPages(os, out, true);
  const size_t frames = s.size() / size_t(channels);
  // The decoder drops the pre-skip (the encoder's delay) from the start: the input is padded to
  // cover it, and the last granule position ends the output at the source's length.
  const size_t decoded = frames + size_t(lookahead);
  Samples padded(s);
  padded.resize((decoded + frame - 1) / frame * frame * size_t(channels));
  unsigned char packet[4000];
  for (size_t at = 0, index = 2; at < padded.size() / size_t(channels); at += frame, index++) {
    opus_int32 n = opus_multistream_encode(e, padded.data() + at * size_t(channels), frame, packet, sizeof(packet));
    bool last = at + frame >= padded.size() / size_t(channels);
    op = {};
    op.packet = packet, op.bytes = n, op.packetno = ogg_int64_t(index), op.e_o_s = last;
    op.granulepos = ogg_int64_t(last ? decoded : at + frame);
    ogg_stream_packetin(&os, &op);
    OggPages(os, out, last);
  }
  ogg_stream_clear(&os);
  opus_multistream_encoder_destroy(e);
  return out;
}

// MP3 at 128 kbit/s (constant) with the encoder's delay and padding in its LAME tag, so a
// gapless decoder gives back exactly the source's length.
inline Bytes Mp3File(const Samples &s, int channels, int frequency, bool vbr = false) {
  lame_global_flags *gf = lame_init();
  lame_set_num_channels(gf, channels);
  lame_set_in_samplerate(gf, frequency);
  lame_set_out_samplerate(gf, frequency);
  lame_set_mode(gf, channels == 1 ? MONO : JOINT_STEREO);
  if (vbr) {
    lame_set_VBR(gf, vbr_default);
  } else {
    lame_set_brate(gf, 128);
  }
  lame_set_quality(gf, 5);
  lame_set_bWriteVbrTag(gf, 1);
  Bytes out;
  if (lame_init_params(gf) >= 0) {
    const int frames = int(s.size() / size_t(channels));
    out.resize(size_t(frames) * 5 / 4 + 7200 + 16384);
    int n = channels == 2 ? lame_encode_buffer_interleaved(gf, const_cast<short *>(s.data()), frames, out.data(), int(out.size()))
                          : lame_encode_buffer(gf, s.data(), s.data(), frames, out.data(), int(out.size()));
    int m = n < 0 ? -1 : lame_encode_flush(gf, out.data() + n, int(out.size()) - n);
    if (m < 0) {
      out.clear();
    } else {
      out.resize(size_t(n + m));
      unsigned char tag[2880];
      size_t t = lame_get_lametag_frame(gf, tag, sizeof(tag));
      if (t <= out.size()) std::memcpy(out.data(), tag, t);
    }
  }
  lame_close(gf);
  return out;
}
}  // namespace XNTest
