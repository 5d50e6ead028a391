#pragma once
// Known samples encoded by libvorbisenc at quality 0.4 (about 128 kbit/s for CD stereo), for the
// fixtures that wrap Vorbis in Ogg or in WebM. Tests and benchmarks only.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstddef>

#include "support/SoundSignals.h"

namespace XNTest {
// Calls headers(head) with the three header packets, then packet(op) for every audio packet in
// order (the stream's end flushed); nothing when the encoder refuses the format.
template <typename Headers, typename Packet>
void VorbisEncode(const Samples &s, int channels, int frequency, Headers headers, Packet packet) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, frequency, 0.4f) == 0) {
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_packet head[3];
    vorbis_analysis_headerout(&vd, &vc, &head[0], &head[1], &head[2]);
    headers(head);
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
        while (vorbis_bitrate_flushpacket(&vd, &op)) packet(op);
      }
      if (!n) break;
    }
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
  }
  vorbis_info_clear(&vi);
}
}  // namespace XNTest
