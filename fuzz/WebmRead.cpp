// The WebM reader over arbitrary bytes, from memory. The first byte chooses whether the rest
// stands alone, follows the start of a valid file (the EBML header, a Segment of unknown size
// and Tracks with a VP9 video track 1 and a stereo Opus track 2), so most inputs reach the
// clusters, or follows that start, a Cluster of unknown size and the id of a SimpleBlock, so the
// input is read as blocks and their lacing. The video side: WebmOpen, the frame-rate guess, then frames to the end; each frame lies
// inside the file. The audio side: WebmAudioOpen, reads to the end, a seek to the middle and the
// start, and reads again; a read never gives more than asked.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "file/File.h"
#include "sound/SoundDecoder.h"
#include "sound/SoundStreamInfo.h"
#include "sound/WebmFile.h"
#include "sound/WebmVideo.h"

namespace {
using WebmFuzzBytes = std::vector<uint8_t>;

void WebmFuzzElement(WebmFuzzBytes &out, std::initializer_list<uint8_t> id, const WebmFuzzBytes &body) {
  out.insert(out.end(), id);
  out.push_back(0x08);  // an 8-byte size
  for (int i = 6; i >= 0; i--) out.push_back(uint8_t(body.size() >> (8 * i)));
  out.insert(out.end(), body.begin(), body.end());
}
WebmFuzzBytes WebmFuzzText(const std::string &s) { return WebmFuzzBytes(s.begin(), s.end()); }

// The start of a WebM file up to its first cluster.
WebmFuzzBytes WebmFuzzStart() {
  WebmFuzzBytes out, head, video, audio, audio_format, tracks, size_video;
  WebmFuzzElement(head, {0x42, 0x82}, WebmFuzzText("webm"));
  WebmFuzzElement(out, {0x1A, 0x45, 0xDF, 0xA3}, head);
  out.insert(out.end(), {0x18, 0x53, 0x80, 0x67, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});  // Segment, size unknown
  WebmFuzzElement(video, {0xD7}, {1});
  WebmFuzzElement(video, {0x83}, {1});
  WebmFuzzElement(video, {0x86}, WebmFuzzText("V_VP9"));
  WebmFuzzElement(size_video, {0xB0}, {64});
  WebmFuzzElement(size_video, {0xBA}, {48});
  WebmFuzzElement(video, {0xE0}, size_video);
  WebmFuzzElement(audio, {0xD7}, {2});
  WebmFuzzElement(audio, {0x83}, {2});
  WebmFuzzElement(audio, {0x86}, WebmFuzzText("A_OPUS"));
  WebmFuzzElement(audio_format, {0xB5}, {0x40, 0xE7, 0x70, 0, 0, 0, 0, 0});  // 48000.0
  WebmFuzzElement(audio_format, {0x9F}, {2});
  WebmFuzzElement(audio, {0xE1}, audio_format);
  WebmFuzzElement(tracks, {0xAE}, video);
  WebmFuzzElement(tracks, {0xAE}, audio);
  WebmFuzzElement(out, {0x16, 0x54, 0xAE, 0x6B}, tracks);
  return out;
}

void WebmFuzzVideo(const WebmFuzzBytes &file) {
  XN::File f(file.data(), XN::Int(file.size()));
  XN::WebmVideoInput in;
  XN::WebmVideoInfo info;
  if (!XN::WebmOpen(in, f, info)) {
    if (in.index || in.buffer.elms()) std::abort();
    return;
  }
  if (XN::WebmGuessFrameRate(in, info) < 0) {
    if (in.index) std::abort();
    return;
  }
  for (int i = 0; i < 2000; i++) {
    XN::Int bytes = 0;
    XN::Int r = XN::WebmReadFrame(in, bytes);
    if (r != 0) break;
    if (size_t(bytes) > file.size() || bytes != in.buffer.elms()) std::abort();
  }
}

void WebmFuzzAudio(const WebmFuzzBytes &file) {
  XN::File f(file.data(), XN::Int(file.size()));
  XN::SoundStreamInfo info;
  XN::Int kind = 0;
  std::unique_ptr<XN::SoundDecoder> d = XN::WebmAudioOpen(f, info, kind);
  if (!d) {
    if (kind || info.block || info.size) std::abort();
    return;
  }
  static uint8_t buf[8192];
  XN::Long total = 0;
  for (int i = 0; i < 256; i++) {
    XN::Int n = d->read(buf, 4096);
    if (n > 4096) std::abort();
    if (n <= 0) break;
    total += n;
  }
  for (XN::Long sample : {total / info.block / 2, XN::Long(0)}) {
    d->seek(sample, sample * info.block);
    for (int i = 0; i < 8; i++)
      if (d->read(buf, 777) > 777) std::abort();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!size) return 0;
  static const WebmFuzzBytes start = WebmFuzzStart();
  static const WebmFuzzBytes in_cluster = [] {
    WebmFuzzBytes b = start;
    b.insert(b.end(), {0x1F, 0x43, 0xB6, 0x75, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xE7, 0x81, 0x00, 0xA3});
    return b;
  }();
  const int choice = data[0] % 3;
  WebmFuzzBytes file = choice == 1 ? start : choice == 2 ? in_cluster : WebmFuzzBytes();
  file.insert(file.end(), data + 1, data + size);
  WebmFuzzVideo(file);
  WebmFuzzAudio(file);
  return 0;
}
