// Vorbis and Opus audio in WebM files (the editor build's stream kinds 5 and 6), through
// WebmAudioOpen: the track chosen, the info, decoding against the codec libraries themselves,
// sample-exact seeks, refused tracks, oversized frames and damaged files.
#include <gtest/gtest.h>

#include <opus/opus.h>

#include <algorithm>
#include <memory>

#include "file/File.h"
#include "sound/SoundDecoder.h"
#include "sound/SoundKinds.h"
#include "sound/SoundStreamInfo.h"
#include "sound/WebmFile.h"
#include "support/WebmFixtures.h"

using namespace XN;
using namespace XNTest;

namespace {
struct WebmAudioFile {
  Bytes bytes;
  File file;
  SoundStreamInfo info;
  Int kind = -1;
  std::unique_ptr<SoundDecoder> decoder;
  explicit WebmAudioFile(Bytes b) : bytes(std::move(b)) {
    file.readMem(bytes.data(), Int(bytes.size()));
    decoder = WebmAudioOpen(file, info, kind);
  }
  // Everything from the decoder's place on, in reads of `piece` bytes.
  Samples rest(Int piece = 7000) {
    Bytes out, buf = Bytes(size_t(piece));
    for (Int n; (n = decoder->read(buf.data(), piece)) > 0;) out.insert(out.end(), buf.begin(), buf.begin() + n);
    return FromPcm16(out);
  }
};

// libopus decoding packets from `first` on with a fresh decoder: what the file should give.
Samples WebmAudioOpusReference(const std::vector<Bytes> &packets, int channels, size_t first = 0) {
  Samples out;
  int error = 0;
  OpusDecoder *d = opus_decoder_create(48000, channels, &error);
  std::vector<opus_int16> pcm(5760 * size_t(channels));
  for (size_t i = first; i < packets.size(); i++) {
    int n = opus_decode(d, packets[i].data(), opus_int32(packets[i].size()), pcm.data(), 5760, 0);
    if (n > 0) out.insert(out.end(), pcm.begin(), pcm.begin() + n * channels);
  }
  opus_decoder_destroy(d);
  return out;
}

Samples WebmAudioTail(const Samples &s, size_t from) { return Samples(s.begin() + long(std::min(from, s.size())), s.end()); }
}  // namespace

TEST(WebmAudio, PlaysTheOpusTrackAfterAVideoTrack) {
  for (int channels : {1, 2}) {
    SCOPED_TRACE(channels);
    const Samples s = Sine(48000, channels, 48000, 440);
    WebmAudioFile f(WebmOpusBytes(s, channels, 2, WebmLacing::Xiph, true));
    ASSERT_TRUE(f.decoder);
    EXPECT_EQ(f.kind, SOUND_WEBM_OPUS);
    EXPECT_EQ(f.info.frequency, 48000);
    EXPECT_EQ(f.info.channels, channels);
    EXPECT_EQ(f.info.bytes, 2);
    EXPECT_EQ(f.info.block, 2 * channels);
    EXPECT_EQ(f.info.size, 48000 * 2 * channels);
    EXPECT_EQ(f.info.bitRate, Int(Dbl(f.bytes.size()) * 8));  // one second of file
    // Reads small and large (straight into the room, or through the pending bytes) alike.
    const Samples reference = WebmAudioOpusReference(OpusPackets(s, channels), channels);
    EXPECT_EQ(f.rest(channels * 5760 * 2 + 100), reference);
  }
}

TEST(WebmAudio, LacingsAndBlockGroupsDecodeAlike) {
  const Samples s = Sine(24000, 2, 48000, 1000);
  const Samples reference = WebmAudioOpusReference(OpusPackets(s, 2), 2);
  for (WebmLacing lacing : {WebmLacing::Xiph, WebmLacing::Ebml, WebmLacing::Fixed}) {
    SCOPED_TRACE(int(lacing));
    // Fixed lacing needs frames of one size: silence packs to equal packets.
    const bool fixed = lacing == WebmLacing::Fixed;
    const Samples src = fixed ? Samples(s.size()) : s;
    WebmAudioFile f(WebmOpusBytes(src, 2, 3, lacing, false, true));
    ASSERT_TRUE(f.decoder);
    EXPECT_EQ(f.rest(999), fixed ? WebmAudioOpusReference(OpusPackets(src, 2), 2) : reference);
  }
}

// A seek to 1.5 s: Opus in blocks of two 20 ms packets (1.5 s is 20 ms into a block), Vorbis at
// 32000 Hz (timed in samples, so a block's time is its first sample). The samples dropped from
// the block's start are exactly those before the target.
TEST(WebmAudio, SeeksAreSampleExact) {
  {
    SCOPED_TRACE("Opus");
    const Samples s = Sine(48000 * 3, 2, 48000, 440);
    const std::vector<Bytes> packets = OpusPackets(s, 2);
    WebmAudioFile f(WebmOpusBytes(s, 2, 2));
    ASSERT_TRUE(f.decoder);
    f.rest();  // somewhere else first: the seek does not depend on it
    ASSERT_TRUE(f.decoder->seek(72000, 72000 * 4));
    const Samples got = f.rest(3333);
    // The block at 1.48 s (packets 74 and 75) decoded afresh, its first 960 samples dropped.
    EXPECT_EQ(got, WebmAudioTail(WebmAudioOpusReference(packets, 2, 74), 960 * 2));
    // And it is where decoding from the start is at 1.5 s: the same tone in phase.
    const Samples from_start = WebmAudioTail(WebmAudioOpusReference(packets, 2), 72000 * 2);
    ASSERT_EQ(got.size(), from_start.size());
    EXPECT_GT(Correlation(WebmAudioTail(got, 9600), WebmAudioTail(from_start, 9600)), 0.99);
  }
  {
    SCOPED_TRACE("Vorbis");
    const Samples s = Sine(32000 * 3, 2, 32000, 440);
    WebmAudioFile f(WebmVorbisBytes(s, 2, 32000));
    ASSERT_TRUE(f.decoder);
    EXPECT_EQ(f.kind, SOUND_WEBM_VORBIS);
    EXPECT_EQ(f.info.frequency, 32000);
    EXPECT_EQ(f.info.size, 32000 * 3 * 4);
    const Samples all = f.rest(5000);
    ASSERT_GE(all.size(), size_t(32000 * 3 * 2));
    EXPECT_GT(Correlation(Samples(all.begin(), all.begin() + 32000 * 2), Samples(s.begin(), s.begin() + 32000 * 2)), 0.99);
    for (Long target : {48000, 1, 0, 48000 + 333}) {
      SCOPED_TRACE(target);
      ASSERT_TRUE(f.decoder->seek(target, target * 4));
      EXPECT_EQ(f.rest(1234), WebmAudioTail(all, size_t(target) * 2));
    }
  }
}

TEST(WebmAudio, RefusedTracks) {
  const Samples s = Sine(4800, 2, 48000, 440);
  const std::vector<Bytes> packets = OpusPackets(s, 2);
  auto one = [&](WebmTrackSpec t) {
    WebmSpec spec;
    spec.tracks.push_back(t);
    spec.clusters.push_back({0, {{t.number, 0, {packets[0]}}}});
    return WebmFileBytes(spec);
  };
  const struct {
    const char *what;
    Bytes bytes;
  } cases[] = {
      {"three channels", one({1, 2, "A_OPUS", {}, 0, 0, 48000, 3})},
      {"no channels", one({1, 2, "A_OPUS", {}, 0, 0, 48000, 0})},
      {"a rate rounding to 0", one({1, 2, "A_OPUS", {}, 0, 0, 0.4, 2})},
      {"AAC", one({1, 2, "A_AAC", {}, 0, 0, 48000, 2})},
      {"video only", one({1, 1, "V_VP9", {}, 64, 48})},
      {"Vorbis without headers", one({1, 2, "A_VORBIS", {}, 0, 0, 44100, 2})},
      {"Vorbis headers cut", one({1, 2, "A_VORBIS", {2, 30, 255}, 0, 0, 44100, 2})},
      {"an Ogg file", Bytes({'O', 'g', 'g', 'S', 0, 2, 0, 0})},
      {"nothing", {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    WebmAudioFile f(c.bytes);
    EXPECT_FALSE(f.decoder);
    EXPECT_EQ(f.kind, SOUND_NONE);
    EXPECT_EQ(f.info.frequency, 0);
    EXPECT_EQ(f.info.size, 0);
  }
}

TEST(WebmAudio, SizesAreSixtyFourBitAndBitRatesRound) {
  // Six hours of stereo 48000 Hz: 4,147,200,000 bytes.
  WebmSpec spec;
  spec.tracks.push_back({1, 2, "A_OPUS", {}, 0, 0, 48000, 2});
  spec.duration = 6 * 3600 * 1000.0;
  spec.clusters.push_back({0, {{1, 0, {OpusPackets(Sine(960, 2, 48000, 440), 2)[0]}}}});
  WebmAudioFile f(WebmFileBytes(spec));
  ASSERT_TRUE(f.decoder);
  EXPECT_EQ(f.info.size, 4147200000ll);
  // No duration: the size is unknown.
  spec.duration = -1;
  WebmAudioFile g(WebmFileBytes(spec));
  ASSERT_TRUE(g.decoder);
  EXPECT_EQ(g.info.size, -1);
  EXPECT_EQ(g.info.bitRate, 0);
}

TEST(WebmAudio, AnOversizedFrameEndsTheStream) {
  const Samples s = Sine(9600, 1, 48000, 440);
  std::vector<Bytes> packets = OpusPackets(s, 1);
  WebmSpec spec;
  spec.tracks.push_back({1, 2, "A_OPUS", {}, 0, 0, 48000, 1});
  spec.clusters.push_back({0, {}});
  for (size_t i = 0; i < packets.size(); i++) {
    Bytes p = i == 2 ? Bytes(WebmFile::MaxFrame + 1, 0x55) : packets[i];
    spec.clusters[0].blocks.push_back({1, int16_t(i * 20), {p}});
  }
  WebmAudioFile f(WebmFileBytes(spec));
  ASSERT_TRUE(f.decoder);
  EXPECT_EQ(f.rest(), WebmAudioOpusReference(std::vector<Bytes>(packets.begin(), packets.begin() + 2), 1));
}

TEST(WebmAudio, CutAndCorruptFilesEndQuietly) {
  const Samples s = Sine(48000, 2, 48000, 440);
  const Bytes good = WebmOpusBytes(s, 2, 2);
  for (size_t cut : {good.size() / 2, good.size() - 3, size_t(200)}) {
    WebmAudioFile f(Bytes(good.begin(), good.begin() + long(cut)));
    if (f.decoder) {
      EXPECT_LE(f.rest().size(), s.size());
    }
  }
  Bytes noisy = good;
  for (size_t i = 400; i < noisy.size(); i += 97) noisy[i] ^= 0x5A;
  WebmAudioFile f(noisy);
  if (f.decoder) {
    f.rest();
    f.decoder->seek(24000, 24000 * 4);
    f.rest();
  }
}
