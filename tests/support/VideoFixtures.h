#pragma once
// Video test files made by the tests: 25 frames per second of eight colour bars (white, yellow,
// cyan, green, magenta, red, blue, black, left to right) under a black square moving along the
// top quarter, as VP9 or VP8 in WebM (libvpx's encoders, WebmWriter.h) and as Theora in Ogg
// (libtheora's encoder over libogg). Colours go to Y, Cb and Cr with the BT.601 limited-range
// matrix. Tests and benchmarks only.
#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "support/Bytes.h"
#include "support/WebmFixtures.h"
#include "support/WebmWriter.h"

namespace XNTest {
struct VideoRgb {
  int r, g, b;
};
struct VideoYuv {
  XN::Byte y, u, v;
};

constexpr int VideoBarCount = 8;

inline VideoRgb VideoBarColor(int bar) {
  static const VideoRgb bars[VideoBarCount] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                                               {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
  return bars[bar];
}

inline VideoYuv VideoBarYuv(int bar) {
  const VideoRgb c = VideoBarColor(bar);
  const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
  auto byte = [](double v) { return XN::Byte(std::lround(std::clamp(v, 0.0, 255.0))); };
  return {byte(16 + 65.481 * r + 128.553 * g + 24.966 * b), byte(128 - 37.797 * r - 74.203 * g + 112 * b),
          byte(128 + 112 * r - 93.786 * g - 18.214 * b)};
}

// The bar under column x of a w-wide picture.
inline int VideoBarAt(int x, int w) { return x * VideoBarCount / w; }
// Column of bar's centre.
inline int VideoBarCentre(int bar, int w) { return (bar * w + w / 2) / VideoBarCount; }

// The left column of frame i's square (side: a quarter of the height, at least 2).
inline int VideoSquareX(int i, int w, int h) { return (i * 2) % std::max(1, w - std::max(2, h / 4)); }

// Frame i's picture into planes of w x h (luma) and (w + 1) / 2 x (h + 1) / 2 (chroma).
inline void VideoBarsPicture(int w, int h, int i, XN::Byte *y, int yStride, XN::Byte *u, XN::Byte *v, int uvStride) {
  const int side = std::max(2, h / 4), squareX = VideoSquareX(i, w, h);
  for (int row = 0; row < h; row++)
    for (int x = 0; x < w; x++) {
      const bool square = row < side && x >= squareX && x < squareX + side;
      y[row * yStride + x] = square ? 16 : VideoBarYuv(VideoBarAt(x, w)).y;
    }
  for (int row = 0; row < (h + 1) / 2; row++)
    for (int x = 0; x < (w + 1) / 2; x++) {
      const VideoYuv c = VideoBarYuv(VideoBarAt(std::min(w - 1, x * 2), w));
      const bool square = row * 2 < side && x * 2 >= squareX && x * 2 < squareX + side;
      u[row * uvStride + x] = square ? 128 : c.u;
      v[row * uvStride + x] = square ? 128 : c.v;
    }
}

// A moving textured picture for timing decoders on work like a real video's: luma a pattern of
// fine detail sliding by a few pixels each frame, chroma slow gradients.
inline void VideoTexturedPicture(int w, int h, int i, XN::Byte *y, int yStride, XN::Byte *u, XN::Byte *v, int uvStride) {
  for (int row = 0; row < h; row++)
    for (int x = 0; x < w; x++) {
      const unsigned a = unsigned(x + 3 * i), b = unsigned(row + i);
      y[row * yStride + x] = XN::Byte(16 + (a * 7 + b * 13 + ((a * b) >> 4) % 97) % 220);
    }
  for (int row = 0; row < (h + 1) / 2; row++)
    for (int x = 0; x < (w + 1) / 2; x++) {
      u[row * uvStride + x] = XN::Byte(96 + (x + i) % 64);
      v[row * uvStride + x] = XN::Byte(96 + (row + 2 * i) % 64);
    }
}

// What a fixture's frames show: frame i into planes of w x h (luma) and (w + 1) / 2 x (h + 1) / 2.
using VideoPictureFill = void (*)(int w, int h, int i, XN::Byte *y, int yStride, XN::Byte *u, XN::Byte *v, int uvStride);

// A WebM file of frames pictures (fill: the colour bars by default) at 25 fps in one cluster per
// second, the first frame of each a key frame (each frame its own packet; libvpx decides which
// are key frames inside). Frame damaged (when in range) is stored as noise of its size.
inline Bytes VideoWebm(bool vp9, int w, int h, int frames = 50, int damaged = -1, VideoPictureFill fill = VideoBarsPicture) {
  std::vector<Bytes> packets = VpxEncode(vp9, frames, w, h, [w, h, fill](vpx_image_t &img, int i) {
    fill(w, h, i, img.planes[0], img.stride[0], img.planes[1], img.planes[2], img.stride[1]);
  });
  if (damaged >= 0 && damaged < int(packets.size()))
    for (size_t k = 0; k < packets[size_t(damaged)].size(); k++) packets[size_t(damaged)][k] = XN::Byte(k * 151 + 77);
  WebmSpec spec;
  spec.tracks.push_back({1, 1, vp9 ? "V_VP9" : "V_VP8", {}, w, h});
  for (size_t i = 0; i < packets.size(); i++) {
    if (i % 25 == 0) spec.clusters.push_back({uint64_t(i * 40), {}});
    spec.clusters.back().blocks.push_back({1, int16_t(i % 25 * 40), {packets[i]}, WebmLacing::None, i % 25 == 0});
  }
  return WebmFileBytes(spec);
}

// An Ogg file of one Theora stream of frames pictures (fill: the colour bars by default) at 25
// fps (picture region w x h inside frames a multiple of 16 in size), a page per frame: the file
// of n frames starts with the bytes of the file of fewer frames but for the last frame's page.
inline Bytes VideoOgg(int w, int h, int frames = 50, VideoPictureFill fill = VideoBarsPicture) {
  th_info info;
  th_info_init(&info);
  info.frame_width = unsigned(w + 15) & ~15u;
  info.frame_height = unsigned(h + 15) & ~15u;
  info.pic_width = unsigned(w), info.pic_height = unsigned(h);
  info.pic_x = info.pic_y = 0;
  info.fps_numerator = 25, info.fps_denominator = 1;
  info.colorspace = TH_CS_ITU_REC_470BG;
  info.pixel_fmt = TH_PF_420;
  info.target_bitrate = 400000;
  info.quality = 0;
  th_enc_ctx *enc = th_encode_alloc(&info);
  th_info_clear(&info);
  Bytes out;
  if (!enc) return out;
  ogg_stream_state os;
  ogg_stream_init(&os, 1234);
  auto pages = [&](bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
      out.insert(out.end(), page.header, page.header + page.header_len);
      out.insert(out.end(), page.body, page.body + page.body_len);
    }
  };
  th_comment comment;
  th_comment_init(&comment);
  ogg_packet op;
  for (bool first = true; th_encode_flushheader(enc, &comment, &op) > 0; first = false) {
    ogg_stream_packetin(&os, &op);
    if (first) pages(true);  // the first header alone on the stream's first page
  }
  pages(true);
  th_comment_clear(&comment);
  const int fw = (w + 15) & ~15, fh = (h + 15) & ~15;
  std::vector<XN::Byte> y(size_t(fw * fh)), u(size_t(fw * fh / 4)), v(size_t(fw * fh / 4));
  th_ycbcr_buffer buffer;
  buffer[0] = {fw, fh, fw, y.data()};
  buffer[1] = {fw / 2, fh / 2, fw / 2, u.data()};
  buffer[2] = {fw / 2, fh / 2, fw / 2, v.data()};
  for (int i = 0; i < frames; i++) {
    fill(w, h, i, y.data(), fw, u.data(), v.data(), fw / 2);
    th_encode_ycbcr_in(enc, buffer);
    while (th_encode_packetout(enc, i == frames - 1, &op) > 0) ogg_stream_packetin(&os, &op);
    pages(true);
  }
  ogg_stream_clear(&os);
  th_encode_free(enc);
  return out;
}

// The pictures both codecs are tested over: an even size and an odd one (chroma planes rounded up).
struct VideoFixtureCase {
  bool vp9;
  int w, h;
  Bytes file(int frames) const { return vp9 ? VideoWebm(true, w, h, frames) : VideoOgg(w, h, frames); }
  std::string name() const { return (vp9 ? "VP9 " : "Theora ") + std::to_string(w) + "x" + std::to_string(h); }
};
inline constexpr VideoFixtureCase VideoFixtureCases[] = {{true, 64, 48}, {false, 64, 48}, {true, 65, 33}, {false, 65, 33}};
}  // namespace XNTest
