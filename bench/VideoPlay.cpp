// Video playback on llvmpipe against the plain decoder loops on the same file, both sides in every
// iteration (alternating which goes first), each finished on the device before its clock stops:
// - VideoPlayVP9: a 10 s 640 x 360 VP9 WebM (250 frames at 25 fps) played from memory through
//   Video::update, one frame per update, its three planes uploaded in the frame's upload step
//   (GlUploadStep), against libvpx alone (vpx_codec_decode, vpx_codec_get_frame and three
//   glTexSubImage2D into R8 textures per frame, the same thread count) over the file's frames
//   taken out of the WebM beforehand.
// - VideoPlayTheora: the same pictures as Theora in Ogg against theora_decode_packetin and
//   theora_decode_YUVout with the same uploads, over the packets taken out of the Ogg beforehand.
// Argument: the content, 0 the tests' colour bars (nearly still, so decoding costs little beside
// the copies), 1 a textured picture moving every frame (decoding does a real video's work).
// Counters: fps_ours, fps_plain (frames per second) and speed (ours over the plain loop's; goal
// at least 0.9). Our side includes the demuxing the plain loops are spared.
#include <benchmark/benchmark.h>
#include <ogg/ogg.h>
#include <theora/theora.h>
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "BenchGlContext.h"
#include "file/File.h"
#include "gl/EglSurfacelessContext.h"
#include "gl/GlCalls.h"
#include "gl/GlDevice.h"
#include "gl/GlImageDevice.h"
#include "gl/GlStart.h"
#include "gl/GlUploads.h"
#include "image/ImageDevice.h"
#include "sound/WebmVideo.h"
#include "support/VideoFixtures.h"
#include "video/Video.h"

namespace {
using namespace XN;
using XNTest::Bytes;

constexpr int VideoBenchW = 640, VideoBenchH = 360, VideoBenchFrames = 250;

// The files of each content: 0 the tests' colour bars (nearly still: decoding is cheap), 1 a
// textured picture moving every frame (decoding does the work of a real video).
const XNTest::VideoPictureFill VideoBenchContent[2] = {XNTest::VideoBarsPicture, XNTest::VideoTexturedPicture};
const Bytes &VideoBenchWebm(int content) {
  static const Bytes files[2] = {XNTest::VideoWebm(true, VideoBenchW, VideoBenchH, VideoBenchFrames, -1, VideoBenchContent[0]),
                                 XNTest::VideoWebm(true, VideoBenchW, VideoBenchH, VideoBenchFrames, -1, VideoBenchContent[1])};
  return files[content];
}
const Bytes &VideoBenchOgg(int content) {
  static const Bytes files[2] = {XNTest::VideoOgg(VideoBenchW, VideoBenchH, VideoBenchFrames, VideoBenchContent[0]),
                                 XNTest::VideoOgg(VideoBenchW, VideoBenchH, VideoBenchFrames, VideoBenchContent[1])};
  return files[content];
}

// A GL context with the GL image device installed, and the plain loops' three R8 textures of the
// picture's size (Y) and half of it (U, V).
struct VideoBenchGl {
  EglSurfacelessContext context;
  GlImageDevice images;
  GLuint planes[3] = {};
  Bool create() {
    if (!XNBench::StartLlvmpipeContext(context)) return false;
    ImageDeviceUse(&images);
    glGenTextures(3, planes);
    for (int p = 0; p < 3; p++) {
      glBindTexture(GL_TEXTURE_2D, planes[p]);
      const int w = p ? (VideoBenchW + 1) / 2 : VideoBenchW, h = p ? (VideoBenchH + 1) / 2 : VideoBenchH;
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    }
    return true;
  }
  ~VideoBenchGl() {
    if (!context.created()) return;
    glDeleteTextures(3, planes);
    ImageDeviceUse(nullptr);
    GlUploadStep(1LL << 40);
    GlDeleteQueued();
    GlStop();
  }
  // One plane's w x h bytes (rows stride apart) into texture p.
  void upload(int p, const Byte *data, int stride, int w, int h) const {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, planes[p]);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, stride);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RED, GL_UNSIGNED_BYTE, data);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  }
};

// Ours: the whole file played from memory, a frame per update, the uploads of each frame done.
Int VideoBenchOurs(const Bytes &file) {
  Video video;
  if (!video.createMem(file.data(), Int(file.size()))) std::abort();
  for (int i = 0; i < VideoBenchFrames; i++) {
    video.update((Flt(i) + 0.5f) / 25);
    GlUploadStep(1LL << 40);
  }
  return Int(video.decodedFrames());
}

// The VP9 frames of the file, taken out by the WebM reader.
std::vector<Bytes> VideoBenchVp9Frames(const Bytes &file) {
  std::vector<Bytes> frames;
  File f(file.data(), Int(file.size()));
  WebmVideoInput input;
  WebmVideoInfo info;
  if (!WebmOpen(input, f, info)) std::abort();
  for (Int bytes = 0; WebmReadFrame(input, bytes) == 0;) frames.emplace_back(input.buffer.data(), input.buffer.data() + bytes);
  WebmFree(input);
  return frames;
}

Int VideoBenchPlainVp9(const VideoBenchGl &gl, const std::vector<Bytes> &frames) {
  vpx_codec_ctx_t codec{};
  vpx_codec_dec_cfg_t cfg{};
  cfg.threads = std::clamp(std::thread::hardware_concurrency(), 1u, 2u);
  if (vpx_codec_dec_init(&codec, vpx_codec_vp9_dx(), &cfg, 0) != VPX_CODEC_OK) std::abort();
  Int shown = 0;
  for (const Bytes &frame : frames) {
    if (vpx_codec_decode(&codec, frame.data(), unsigned(frame.size()), nullptr, 0) != VPX_CODEC_OK) break;
    vpx_codec_iter_t iter = nullptr;
    if (const vpx_image_t *img = vpx_codec_get_frame(&codec, &iter)) {
      const int w = int(img->d_w), h = int(img->d_h);
      gl.upload(0, img->planes[0], img->stride[0], w, h);
      gl.upload(1, img->planes[1], img->stride[1], (w + 1) / 2, (h + 1) / 2);
      gl.upload(2, img->planes[2], img->stride[2], (w + 1) / 2, (h + 1) / 2);
      shown++;
    }
  }
  vpx_codec_destroy(&codec);
  return shown;
}

// The Theora stream's packets (three headers first) with their flags, taken out by libogg.
struct VideoBenchPacket {
  Bytes bytes;
  ogg_packet packet;  // packet.packet points into bytes when used
};
std::vector<VideoBenchPacket> VideoBenchTheoraPackets(const Bytes &file) {
  std::vector<VideoBenchPacket> packets;
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char *buffer = ogg_sync_buffer(&sync, long(file.size()));
  std::copy(file.begin(), file.end(), buffer);
  ogg_sync_wrote(&sync, long(file.size()));
  ogg_stream_state stream;
  bool streaming = false;
  ogg_page page;
  while (ogg_sync_pageout(&sync, &page) == 1) {
    if (!streaming) ogg_stream_init(&stream, ogg_page_serialno(&page)), streaming = true;
    ogg_stream_pagein(&stream, &page);
    ogg_packet p;
    while (ogg_stream_packetout(&stream, &p) == 1) packets.push_back({Bytes(p.packet, p.packet + p.bytes), p});
  }
  if (streaming) ogg_stream_clear(&stream);
  ogg_sync_clear(&sync);
  return packets;
}

Int VideoBenchPlainTheora(const VideoBenchGl &gl, std::vector<VideoBenchPacket> &packets) {
  theora_info info;
  theora_comment comment;
  theora_state state;
  theora_info_init(&info);
  theora_comment_init(&comment);
  for (size_t i = 0; i < 3; i++) {
    packets[i].packet.packet = packets[i].bytes.data();
    if (theora_decode_header(&info, &comment, &packets[i].packet) < 0) std::abort();
  }
  if (theora_decode_init(&state, &info) != 0) std::abort();
  Int shown = 0;
  for (size_t i = 3; i < packets.size(); i++) {
    packets[i].packet.packet = packets[i].bytes.data();
    if (theora_decode_packetin(&state, &packets[i].packet) < 0) break;
    yuv_buffer yuv;
    if (theora_decode_YUVout(&state, &yuv) != 0) break;
    const int w = int(info.frame_width), h = int(info.frame_height), x = int(info.offset_x), y = int(info.offset_y);
    gl.upload(0, yuv.y + x + y * yuv.y_stride, yuv.y_stride, w, h);
    gl.upload(1, yuv.u + x / 2 + y / 2 * yuv.uv_stride, yuv.uv_stride, (w + 1) / 2, (h + 1) / 2);
    gl.upload(2, yuv.v + x / 2 + y / 2 * yuv.uv_stride, yuv.uv_stride, (w + 1) / 2, (h + 1) / 2);
    shown++;
  }
  theora_clear(&state);
  theora_comment_clear(&comment);
  theora_info_clear(&info);
  return shown;
}

// Both sides once in every iteration, alternating which goes first, each finished on the device.
template <typename Ours, typename Plain> void VideoBenchSides(benchmark::State &state, Ours ours, Plain plain) {
  using Clock = std::chrono::steady_clock;
  Dbl seconds[2] = {};
  Int frames[2] = {}, i = 0;
  for (auto _ : state) {
    for (Int side : {i & 1, 1 - (i & 1)}) {
      glFinish();
      const Clock::time_point t0 = Clock::now();
      const Int shown = side ? plain() : ours();
      glFinish();
      seconds[side] += std::chrono::duration<Dbl>(Clock::now() - t0).count();
      frames[side] += shown;
    }
    i++;
  }
  if (frames[0] != frames[1]) return state.SkipWithError("the two sides showed different frame counts");
  const Dbl fps_ours = frames[0] / seconds[0], fps_plain = frames[1] / seconds[1];
  state.counters["fps_ours"] = fps_ours;
  state.counters["fps_plain"] = fps_plain;
  state.counters["speed"] = fps_ours / fps_plain;
}

void VideoPlayVP9(benchmark::State &state) {
  const Bytes &file = VideoBenchWebm(int(state.range(0)));
  const std::vector<Bytes> frames = VideoBenchVp9Frames(file);
  VideoBenchGl gl;
  if (!gl.create()) return state.SkipWithError("no GL context");
  VideoBenchSides(state, [&] { return VideoBenchOurs(file); }, [&] { return VideoBenchPlainVp9(gl, frames); });
}
BENCHMARK(VideoPlayVP9)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

void VideoPlayTheora(benchmark::State &state) {
  const Bytes &file = VideoBenchOgg(int(state.range(0)));
  std::vector<VideoBenchPacket> packets = VideoBenchTheoraPackets(file);
  if (packets.size() < 4) return state.SkipWithError("no Theora packets");
  VideoBenchGl gl;
  if (!gl.create()) return state.SkipWithError("no GL context");
  VideoBenchSides(state, [&] { return VideoBenchOurs(file); }, [&] { return VideoBenchPlainTheora(gl, packets); });
}
BENCHMARK(VideoPlayTheora)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);
}  // namespace
