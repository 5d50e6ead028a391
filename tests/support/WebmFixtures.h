#pragma once
// The codec side of the WebM test files (WebmWriter.h): VP8 and VP9 frames from libvpx's
// encoders, Opus packets from libopus, Vorbis packets and headers from libvorbisenc, each from
// known signals, and whole WebM audio files made of them. Tests and benchmarks only.
#include <opus/opus.h>
#include <vorbis/vorbisenc.h>
#include <vpx/vp8cx.h>
#include <vpx/vpx_encoder.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "support/SoundSignals.h"
#include "support/VorbisEncode.h"
#include "support/WebmWriter.h"

namespace XNTest {
// count frames of w x h pictures that fill(img, i) draws into an I420 picture, each its own
// packet (no look-ahead).
template <typename Fill>
inline std::vector<Bytes> VpxEncode(bool vp9, int count, int w, int h, Fill fill) {
  std::vector<Bytes> frames;
  vpx_codec_iface_t *iface = vp9 ? vpx_codec_vp9_cx() : vpx_codec_vp8_cx();
  vpx_codec_enc_cfg_t cfg;
  if (vpx_codec_enc_config_default(iface, &cfg, 0)) return frames;
  cfg.g_w = unsigned(w), cfg.g_h = unsigned(h);
  cfg.g_timebase = {1, 25};
  cfg.g_lag_in_frames = 0;
  cfg.rc_target_bitrate = 200;
  cfg.g_threads = 1;
  vpx_codec_ctx_t codec;
  if (vpx_codec_enc_init(&codec, iface, &cfg, 0)) return frames;
  vpx_codec_control(&codec, VP8E_SET_CPUUSED, 8);
  vpx_image_t img;
  vpx_img_alloc(&img, VPX_IMG_FMT_I420, unsigned(w), unsigned(h), 16);
  auto drain = [&] {
    vpx_codec_iter_t it = nullptr;
    while (const vpx_codec_cx_pkt_t *p = vpx_codec_get_cx_data(&codec, &it))
      if (p->kind == VPX_CODEC_CX_FRAME_PKT) {
        const XN::Byte *b = static_cast<const XN::Byte *>(p->data.frame.buf);
        frames.emplace_back(b, b + p->data.frame.sz);
      }
  };
  for (int i = 0; i < count; i++) {
    fill(img, i);
    vpx_codec_encode(&codec, &img, i, 1, 0, VPX_DL_REALTIME);
    drain();
  }
  vpx_codec_encode(&codec, nullptr, -1, 1, 0, VPX_DL_REALTIME);
  drain();
  vpx_img_free(&img);
  vpx_codec_destroy(&codec);
  return frames;
}

// count frames of w x h moving grey bars.
inline std::vector<Bytes> VpxFrames(bool vp9, int count, int w = 64, int h = 48) {
  return VpxEncode(vp9, count, w, h, [w, h](vpx_image_t &img, int i) {
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) img.planes[0][y * img.stride[0] + x] = XN::Byte(((x + i * 2) / 8) * 32);
    for (int p = 1; p < 3; p++)
      for (int y = 0; y < h / 2; y++)
        for (int x = 0; x < w / 2; x++) img.planes[p][y * img.stride[p] + x] = XN::Byte(p * 60 + x);
  });
}

// 48000 Hz samples as 20 ms Opus packets (the tail padded with silence).
inline std::vector<Bytes> OpusPackets(const Samples &s, int channels) {
  std::vector<Bytes> packets;
  int error = 0;
  OpusEncoder *e = opus_encoder_create(48000, channels, OPUS_APPLICATION_AUDIO, &error);
  if (!e) return packets;
  const size_t frame = 960 * size_t(channels);
  Samples padded(s);
  padded.resize((padded.size() + frame - 1) / frame * frame);
  unsigned char packet[4000];
  for (size_t at = 0; at < padded.size(); at += frame) {
    opus_int32 n = opus_encode(e, padded.data() + at, 960, packet, sizeof(packet));
    if (n > 0) packets.emplace_back(packet, packet + n);
  }
  opus_encoder_destroy(e);
  return packets;
}

struct VorbisPacketsOf {
  Bytes codecPrivate;              // the three headers, Xiph laced
  std::vector<Bytes> packets;      // the audio packets
  std::vector<int64_t> firstSample;  // where each packet's decoded samples start
};

// Vorbis at quality 0.4 as packets, with the sample each packet's output starts at (the previous
// packet's granule position), which WebM gives as the block's time.
inline VorbisPacketsOf VorbisPackets(const Samples &s, int channels, int frequency) {
  VorbisPacketsOf out;
  int64_t granule = 0;
  VorbisEncode(
      s, channels, frequency,
      [&](ogg_packet *head) {
        out.codecPrivate.push_back(2);
        for (int i = 0; i < 2; i++) {
          long n = head[i].bytes;
          for (; n >= 255; n -= 255) out.codecPrivate.push_back(255);
          out.codecPrivate.push_back(XN::Byte(n));
        }
        for (int i = 0; i < 3; i++) out.codecPrivate.insert(out.codecPrivate.end(), head[i].packet, head[i].packet + head[i].bytes);
      },
      [&](ogg_packet &op) {
        out.packets.emplace_back(op.packet, op.packet + op.bytes);
        out.firstSample.push_back(granule);
        if (op.granulepos >= 0) granule = op.granulepos;
      });
  return out;
}

// A WebM file of 20 ms Opus packets of s, `perBlock` packets a block (laced with `lacing` when
// more than one), clusters of one second; with video, a VP9 track comes first (track 1, a few
// frames in the first cluster) and the audio is track 2.
inline Bytes WebmOpusBytes(const Samples &s, int channels, int perBlock = 1, WebmLacing lacing = WebmLacing::Xiph, bool video = false,
                           bool cues = false) {
  const std::vector<Bytes> packets = OpusPackets(s, channels);
  WebmSpec spec;
  const int audio = video ? 2 : 1;
  if (video) spec.tracks.push_back({1, 1, "V_VP9", {}, 64, 48, 0, 0, 40000000});
  spec.tracks.push_back({audio, 2, "A_OPUS", {}, 0, 0, 48000, channels, 0});
  spec.duration = double(s.size() / size_t(channels)) / 48;  // ms
  spec.cues = cues;
  const std::vector<Bytes> pictures = video ? VpxFrames(true, 3) : std::vector<Bytes>();
  for (size_t i = 0; i < packets.size(); i += size_t(perBlock)) {
    const uint64_t ms = i * 20;
    if (spec.clusters.empty() || ms >= spec.clusters.back().time + 1000) {
      spec.clusters.push_back({ms / 1000 * 1000, {}});
      if (video && spec.clusters.size() == 1)
        for (size_t p = 0; p < pictures.size(); p++) spec.clusters[0].blocks.push_back({1, int16_t(p * 40), {pictures[p]}, WebmLacing::None, p == 0});
    }
    WebmBlockSpec b{audio, int16_t(ms - spec.clusters.back().time), {}, perBlock > 1 ? lacing : WebmLacing::None};
    for (size_t k = i; k < std::min(packets.size(), i + size_t(perBlock)); k++) b.frames.push_back(packets[k]);
    if (b.frames.size() == 1) b.lacing = WebmLacing::None;
    spec.clusters.back().blocks.push_back(b);
  }
  return WebmFileBytes(spec);
}

// A WebM Vorbis file of s at frequency (8000, 16000, 32000: a whole number of nanoseconds per
// sample), timed in samples so every block starts exactly at its first sample; clusters of
// 16000 samples.
inline Bytes WebmVorbisBytes(const Samples &s, int channels, int frequency) {
  const VorbisPacketsOf v = VorbisPackets(s, channels, frequency);
  WebmSpec spec;
  spec.timecodeScale = uint64_t(1000000000 / frequency);
  spec.tracks.push_back({1, 2, "A_VORBIS", v.codecPrivate, 0, 0, double(frequency), channels, 0});
  spec.duration = double(s.size() / size_t(channels));
  for (size_t i = 0; i < v.packets.size(); i++) {
    const uint64_t at = uint64_t(v.firstSample[i]);
    if (spec.clusters.empty() || at >= spec.clusters.back().time + 16000) spec.clusters.push_back({at, {}});
    spec.clusters.back().blocks.push_back({1, int16_t(at - spec.clusters.back().time), {v.packets[i]}});
  }
  return WebmFileBytes(spec);
}
}  // namespace XNTest
