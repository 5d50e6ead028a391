// WebM reading, side by side in the same iterations with its yardsticks:
// - WebmFrames: every frame of a 60 s VP9 file (1500 frames of 25 fps; WebmOpen and
//   WebmReadFrame) and of a 60 s stereo Opus file (3000 packets of 20 ms, two to a laced block;
//   the index walked and each frame read as the audio decoder does) through our reader, against
//   libwebm's parser alone over the same bytes in memory with a callback that only counts
//   blocks: `ratio` is our time over the parser's (goal: at most 1.25). Argument: 0 VP9, 1 Opus.
// - WebmOpusDecode: the Opus file decoded through SoundStream::read (the editor's variant opens
//   WebM) in 16 KiB reads against libopus decoding the same packets into one buffer: `speed` is
//   libopus's time over the stream's (goal: at least 0.9).
#include <benchmark/benchmark.h>
#include <opus/opus.h>
#include <webm/buffer_reader.h>
#include <webm/callback.h>
#include <webm/webm_parser.h>

#include <chrono>

#include "file/File.h"
#include "sound/MkvReader.h"
#include "sound/SoundKinds.h"
#include "sound/SoundStream.h"
#include "sound/WebmIndex.h"
#include "sound/WebmVideo.h"
#include "support/WebmFixtures.h"

using namespace XN;
using namespace XNTest;

namespace {
constexpr int WebmBenchSeconds = 60;

Samples WebmBenchMusic() {
  const int frames = 48000 * WebmBenchSeconds;
  Samples s(size_t(frames) * 2);
  for (int i = 0; i < frames; i++) {
    double t = double(i) / 48000;
    for (int c = 0; c < 2; c++)
      s[size_t(i) * 2 + size_t(c)] = Short(std::lround(32767 * (0.3 * std::sin(2 * M_PI * 220 * t + c) + 0.2 * std::sin(2 * M_PI * 1375 * t))));
  }
  return s;
}

const Bytes &WebmBenchVideo() {
  static const Bytes file = [] {
    const std::vector<Bytes> frames = VpxFrames(true, 25 * WebmBenchSeconds, 160, 120);
    WebmSpec spec;
    spec.tracks.push_back({1, 1, "V_VP9", {}, 160, 120});
    spec.duration = WebmBenchSeconds * 1000.0;
    for (size_t i = 0; i < frames.size(); i++) {
      if (i % 50 == 0) spec.clusters.push_back({i * 40, {}});
      spec.clusters.back().blocks.push_back({1, int16_t(i % 50 * 40), {frames[i]}, WebmLacing::None, i % 50 == 0});
    }
    spec.cues = true;
    return WebmFileBytes(spec);
  }();
  return file;
}

struct WebmBenchOpus {
  std::vector<Bytes> packets;
  Bytes file;
};
const WebmBenchOpus &WebmBenchAudio() {
  static const WebmBenchOpus opus = [] {
    WebmBenchOpus o;
    const Samples s = WebmBenchMusic();
    o.packets = OpusPackets(s, 2);
    o.file = WebmOpusBytes(s, 2, 2, WebmLacing::Xiph, false, true);
    return o;
  }();
  return opus;
}

// The parser alone: counts blocks, skips everything else.
struct WebmBenchCounter final : webm::Callback {
  Long blocks = 0;
  webm::Status OnSimpleBlockBegin(const webm::ElementMetadata &, const webm::SimpleBlock &, webm::Action *action) override {
    *action = webm::Action::kRead;
    blocks++;
    return webm::Status(webm::Status::kOkCompleted);
  }
};
Long WebmBenchParserAlone(const Bytes &file) {
  webm::BufferReader reader(std::vector<std::uint8_t>(file.begin(), file.end()));
  WebmBenchCounter counter;
  webm::WebmParser parser;
  return parser.Feed(&counter, &reader).completed_ok() ? counter.blocks : -1;
}

Long WebmBenchVideoFrames(const Bytes &file) {
  File f(file.data(), Int(file.size()));
  WebmVideoInput in;
  WebmVideoInfo info;
  if (!WebmOpen(in, f, info)) return -1;
  Long frames = 0;
  for (Int bytes = 0; WebmReadFrame(in, bytes) == 0;) frames++;
  return frames;
}

Long WebmBenchAudioFrames(const Bytes &file) {
  File f(file.data(), Int(file.size()));
  WebmIndex index(f);
  if (!index.open()) return -1;
  static Byte packet[65536];
  Long frames = 0;
  for (WebmCursor c; index.nextBlock(c, 1) > 0;)
    for (Int k = 0; k < index.block(c).frames; k++) {
      const WebmFrame &fr = index.frame(c, k);
      if (index.reader().Read(fr.pos, Int(fr.size), packet) < 0) return -1;
      frames++;
    }
  return frames;
}

void WebmFrames(benchmark::State &state) {
  const bool opus = state.range(0) == 1;
  const Bytes &file = opus ? WebmBenchAudio().file : WebmBenchVideo();
  Dbl ours_s = 0, parser_s = 0;
  Long frames = 0, blocks = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    frames = opus ? WebmBenchAudioFrames(file) : WebmBenchVideoFrames(file);
    auto t1 = std::chrono::steady_clock::now();
    blocks = WebmBenchParserAlone(file);
    auto t2 = std::chrono::steady_clock::now();
    ours_s += std::chrono::duration<Dbl>(t1 - t0).count();
    parser_s += std::chrono::duration<Dbl>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<Dbl>(t1 - t0).count());
  }
  if (frames != (opus ? 3000 : 1500) || blocks <= 0) state.SkipWithError("frames missing");
  state.SetLabel(opus ? "Opus" : "VP9");
  state.counters["ratio"] = ours_s / parser_s;
  state.counters["ours_ms"] = ours_s * 1000 / Dbl(state.iterations());
  state.counters["parser_ms"] = parser_s * 1000 / Dbl(state.iterations());
  state.counters["frames"] = Dbl(frames);
  state.counters["file_MiB"] = Dbl(file.size()) / (1 << 20);
}

Long WebmBenchStreamDecode(const Bytes &file, Byte *buf) {
  SoundStream s;
  if (!s.openMem(file.data(), Int(file.size())) || s.kind() != SOUND_WEBM_OPUS) return -1;
  Long total = 0;
  for (Int n; (n = s.read(buf, 16384)) > 0;) total += n;
  return total;
}

Long WebmBenchLibopus(const std::vector<Bytes> &packets, Byte *buf) {
  int error = 0;
  OpusDecoder *d = opus_decoder_create(48000, 2, &error);
  Long total = 0;
  for (const Bytes &p : packets) {
    int n = opus_decode(d, p.data(), opus_int32(p.size()), reinterpret_cast<opus_int16 *>(buf), 5760, 0);
    if (n > 0) total += n * 4;
  }
  opus_decoder_destroy(d);
  return total;
}

void WebmOpusDecode(benchmark::State &state) {
  const WebmBenchOpus &opus = WebmBenchAudio();
  static Byte buf[5760 * 4];
  Dbl stream_s = 0, library_s = 0;
  Long stream_bytes = 0, library_bytes = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    stream_bytes = WebmBenchStreamDecode(opus.file, buf);
    auto t1 = std::chrono::steady_clock::now();
    library_bytes = WebmBenchLibopus(opus.packets, buf);
    auto t2 = std::chrono::steady_clock::now();
    stream_s += std::chrono::duration<Dbl>(t1 - t0).count();
    library_s += std::chrono::duration<Dbl>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<Dbl>(t1 - t0).count());
  }
  if (stream_bytes <= 0 || library_bytes < stream_bytes) state.SkipWithError("a decoder failed");
  state.counters["speed"] = library_s / stream_s;
  state.counters["stream_ms"] = stream_s * 1000 / Dbl(state.iterations());
  state.counters["library_ms"] = library_s * 1000 / Dbl(state.iterations());
  state.counters["decoded_MiB"] = Dbl(stream_bytes) / (1 << 20);
}
}  // namespace

BENCHMARK(WebmFrames)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(WebmOpusDecode)->UseManualTime()->Unit(benchmark::kMillisecond);
