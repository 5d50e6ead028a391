// The frames of a WebM file's video track through libwebm's parser: the track chosen, frames in
// order with their times and key flags, lacing undone, the frame-rate guess and its guards, and
// files that are not WebM, cut or damaged.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>

#include "file/File.h"
#include "sound/WebmVideo.h"
#include "support/WebmFixtures.h"

using namespace XN;
using namespace XNTest;

namespace {
// Frame i starts at i * 31 and goes up by one a byte, modulo 256: frame 1 starts at 31, frame 2 at
// 62. A frame out of order or shifted by a byte therefore compares unequal. The bytes are no real
// video, which is enough because the reader hands frames out undecoded.
Bytes WebmVideoFrameBytes(int i, size_t n = 100) {
  Bytes b(n);
  for (size_t k = 0; k < n; k++) b[k] = Byte(i * 31 + int(k));
  return b;
}

// One VP9 track with a block of one frame at each time (ms), all in one cluster.
WebmSpec WebmVideoAt(std::initializer_list<int> ms, uint64_t default_duration = 0) {
  // A track spec begins with its number and type, 1 for video where the audio tracks have 2. The
  // default duration is in nanoseconds, so 40000000 is 40 ms.
  WebmSpec spec;
  spec.tracks.push_back({1, 1, "V_VP9", {}, 64, 48, 0, 0, default_duration});
  // Block times count from their cluster's time. With the cluster at 0 they are the times in the
  // file.
  spec.clusters.push_back({0, {}});
  int i = 0;
  // Frames are numbered by their place in the list, not by time, so two blocks at one time still
  // have different bytes.
  for (int t : ms) spec.clusters[0].blocks.push_back({1, int16_t(t), {WebmVideoFrameBytes(i++)}});
  return spec;
}

// `bytes` comes before `file` so that it is filled before the constructor passes its pointer on,
// and is destroyed after it. Opening is a separate call, so a test can check a refusal and still
// look at the context.
struct WebmVideoFile {
  Bytes bytes;
  File file;
  WebmVideoInput in;
  WebmVideoInfo info;
  explicit WebmVideoFile(Bytes b) : bytes(std::move(b)) { file.readMem(bytes.data(), Int(bytes.size())); }
  bool open() { return WebmOpen(in, file, info); }
  Bytes next(int expect = 0) {
    // No call is expected to give -2, so a size that was left unset cannot pass for a frame.
    Int n = -2;
    EXPECT_EQ(WebmReadFrame(in, n), expect);
    // Copied out of the context's buffer, so the result stays valid whatever the next read does to
    // it.
    return n > 0 ? Bytes(in.buffer.data(), in.buffer.data() + n) : Bytes();
  }
};

// The state after a refused open or a failed guess. The tracks in these files are numbered from 1,
// so 0 stands for none.
bool WebmVideoEmpty(const WebmVideoInput &in) { return !in.index && !in.buffer.elms() && !in.videoTrack; }

// The four letters are copied in memory order, the same way for each expected code, and the string
// needs no alignment.
UInt WebmVideoFourcc(const char *s) {
  UInt v;
  std::memcpy(&v, s, 4);
  return v;
}
}  // namespace

TEST(WebmVideoReader, TakesTheFirstVideoTrackAfterAnAudioTrack) {
  WebmSpec spec;
  spec.tracks.push_back({1, 2, "A_OPUS", {}, 0, 0, 48000, 2});
  spec.tracks.push_back({2, 1, "V_VP9", {}, 320, 240});
  // Audio and video blocks alternate, so the reader has to step over three audio blocks to give
  // the three video frames. The frame at 40 ms is the one not marked as a key frame.
  spec.clusters.push_back({0, {{1, 0, {Bytes(10, 1)}}, {2, 0, {WebmVideoFrameBytes(0)}}, {1, 20, {Bytes(10, 2)}}, {2, 40, {WebmVideoFrameBytes(1)}, WebmLacing::None, false, true}}});
  spec.clusters.push_back({1000, {{1, 0, {Bytes(10, 3)}}, {2, 0, {WebmVideoFrameBytes(2)}}}});
  spec.cues = true;
  WebmVideoFile f(WebmFileBytes(spec));
  ASSERT_TRUE(f.open());
  // The track's number in the file, not its index in the list, which would be 1.
  EXPECT_EQ(f.in.videoTrack, 2);
  EXPECT_EQ(f.info.fourcc, WebmVideoFourcc("VP90"));
  EXPECT_EQ(f.info.width, 320);
  EXPECT_EQ(f.info.height, 240);
  // Opening leaves the rate at 0/0; WebmGuessFrameRate is the call that fills it in.
  EXPECT_EQ(f.info.rateNumerator, 0);
  EXPECT_EQ(f.info.rateDenominator, 0);
  // Cluster time plus block time, from milliseconds to nanoseconds: 1000 + 0 ms is 1000000000.
  const struct {
    Long ns;
    bool key;
  } expect[] = {{0, true}, {40000000, false}, {1000000000, true}};
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(f.next(), WebmVideoFrameBytes(i)) << i;
    EXPECT_EQ(f.in.timestampNs, expect[i].ns) << i;
    EXPECT_EQ(f.in.isKeyFrame, expect[i].key) << i;
  }
  // WebmReadFrame answers 0 for a frame, 1 at the end and -1 for an error.
  EXPECT_TRUE(f.next(1).empty());
  EXPECT_TRUE(f.next(1).empty());  // and stays at the end
}

TEST(WebmVideoReader, LacedFramesComeOneACallWithOneTime) {
  for (WebmLacing lacing : {WebmLacing::Xiph, WebmLacing::Ebml, WebmLacing::Fixed}) {
    SCOPED_TRACE(int(lacing));
    // Fixed lacing stores no sizes and divides the block evenly, so its three frames must be
    // equally long.
    const bool fixed = lacing == WebmLacing::Fixed;
    // Sizes across the Xiph 255 steps and the EBML differences up and down.
    const size_t sizes[] = {fixed ? 300u : 300u, fixed ? 300u : 40u, fixed ? 300u : 700u};
    WebmSpec spec = WebmVideoAt({0});
    WebmBlockSpec laced{1, 40, {}, lacing};
    // With Xiph lacing 300 is written as 255 and 45, and 40 as a single byte. The last frame's
    // size is not stored: it is what remains of the block.
    for (int i = 0; i < 3; i++) laced.frames.push_back(WebmVideoFrameBytes(10 + i, sizes[i]));
    spec.clusters[0].blocks.push_back(laced);
    // A plain block after the laced one shows that the reader leaves the lace behind and takes up
    // the new time.
    spec.clusters[0].blocks.push_back({1, 80, {WebmVideoFrameBytes(20)}});
    WebmVideoFile f(WebmFileBytes(spec));
    ASSERT_TRUE(f.open());
    EXPECT_EQ(f.next(), WebmVideoFrameBytes(0));
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(f.next(), WebmVideoFrameBytes(10 + i, sizes[i])) << i;
      // A block carries one time for its whole lace, so all three frames report 40 ms.
      EXPECT_EQ(f.in.timestampNs, 40000000) << i;
    }
    EXPECT_EQ(f.next(), WebmVideoFrameBytes(20));
    EXPECT_EQ(f.in.timestampNs, 80000000);
  }
}

TEST(WebmVideoReader, GuessesTheFrameRateAndStartsAgain) {
  // The rate is the number of intervals times 1000000 over the microseconds they span. Five frames
  // 40 ms apart give 3000000 / 120000, or 25 a second, because four frames are enough. The third
  // case stops at the frame at 1000 ms: two intervals, 2000000 / 1000000. Where the times show no
  // interval, the default duration serves, cut to whole microseconds: 33333333 ns becomes 33333.
  const struct {
    const char *what;
    WebmSpec spec;
    Int num, den;
  } cases[] = {
      {"four frames 40 ms apart", WebmVideoAt({0, 40, 80, 120, 160}), 3000000, 120000},
      {"two frames at 0 and 33 ms", WebmVideoAt({0, 33}), 1000000, 33000},
      {"stops at one second", WebmVideoAt({0, 500, 1000, 1200}), 2000000, 1000000},
      {"one frame, default duration 40 ms", WebmVideoAt({0}, 40000000), 1000000, 40000},
      {"two frames at one time, default duration", WebmVideoAt({7, 7}, 33333333), 1000000, 33333},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    WebmVideoFile f(WebmFileBytes(c.spec));
    ASSERT_TRUE(f.open());
    ASSERT_EQ(WebmGuessFrameRate(f.in, f.info), 0);
    EXPECT_EQ(f.info.rateNumerator, c.num);
    EXPECT_EQ(f.info.rateDenominator, c.den);
    // The guess reads ahead and then goes back to the start. The time is reset to 0 even in the
    // last case, whose first frame is at 7 ms.
    EXPECT_EQ(f.in.timestampNs, 0);
    EXPECT_EQ(f.next(), WebmVideoFrameBytes(0));  // the first frame again
    // The second read shows that reading goes on from the start. The file with a single block is
    // already at its end here, so 1 and no bytes are expected.
    EXPECT_EQ(f.next(c.spec.clusters[0].blocks.size() > 1 ? 0 : 1), c.spec.clusters[0].blocks.size() > 1 ? WebmVideoFrameBytes(1) : Bytes());
  }
}

TEST(WebmVideoReader, RealVp8AndVp9Frames) {
  for (bool vp9 : {false, true}) {
    SCOPED_TRACE(vp9 ? "VP9" : "VP8");
    const std::vector<Bytes> frames = VpxFrames(vp9, 4);
    ASSERT_EQ(frames.size(), 4u);
    WebmSpec spec;
    spec.tracks.push_back({1, 1, vp9 ? "V_VP9" : "V_VP8", {}, 64, 48});
    spec.clusters.push_back({0, {}});
    // Blocks 40 ms apart, with the first alone marked as a key frame. Four frames span 120 ms, so
    // the guess must come to exactly 25.
    for (size_t i = 0; i < frames.size(); i++) spec.clusters[0].blocks.push_back({1, int16_t(i * 40), {frames[i]}, WebmLacing::None, i == 0});
    WebmVideoFile f(WebmFileBytes(spec));
    ASSERT_TRUE(f.open());
    EXPECT_EQ(f.info.fourcc, WebmVideoFourcc(vp9 ? "VP90" : "VP80"));
    ASSERT_EQ(WebmGuessFrameRate(f.in, f.info), 0);
    EXPECT_EQ(f.info.rateNumerator * 1.0 / f.info.rateDenominator, 25.0);
    // The guess has already read these frames, yet all four must come again from the first.
    for (const Bytes &b : frames) EXPECT_EQ(f.next(), b);
    f.next(1);
  }
}

TEST(WebmVideoReader, RefusedFilesLeaveTheContextEmpty) {
  Bytes good = WebmFileBytes(WebmVideoAt({0, 40, 80}));
  Bytes cut(good.begin(), good.end() - 50);  // inside the only cluster's last frame
  WebmSpec matroska = WebmVideoAt({0, 40});
  matroska.docType = "matroska";
  WebmSpec mkv_other = WebmVideoAt({0});
  mkv_other.docType = "other";
  WebmSpec av1 = WebmVideoAt({0, 40});
  av1.tracks[0].codec = "V_AV1";
  WebmSpec audio_only;
  audio_only.tracks.push_back({1, 2, "A_OPUS", {}, 0, 0, 48000, 2});
  audio_only.clusters.push_back({0, {{1, 0, {Bytes(10, 1)}}}});
  // The document type claiming 2^56 - 2 bytes (the parser would make room for them first).
  Bytes huge_text = WebmFileBytes(WebmVideoAt({0, 40}));
  const Byte doc_type[] = {0x42, 0x82, 0x01};
  auto at = std::search(huge_text.begin(), huge_text.end(), std::begin(doc_type), std::end(doc_type));
  // Without a match the writes below would go past the end of the bytes.
  ASSERT_NE(at, huge_text.end());
  // The size's first byte, 0x01, announces an eight-byte size, so the seven bytes after it hold
  // the value: six of FF and a last FE make 2^56 - 2. The file itself keeps its length.
  std::fill(at + 3, at + 10, Byte(0xFF));
  at[9] = 0xFE;  // all ones would be the unknown size
  const struct {
    const char *what;
    Bytes bytes;
    // Two separate outcomes: a file can open and still give no frame rate. The failed guess then
    // empties the context just as a refused open does.
    bool opens, guesses;
  } cases[] = {
      {"a text claiming more bytes than the file", huge_text, false, false},
      {"a WAV file", WavFile(16, 1, 8000, Bytes(100)), false, false},
      {"nothing", {}, false, false},
      {"cut inside a cluster", cut, false, false},
      {"another document type", WebmFileBytes(mkv_other), false, false},
      {"AV1", WebmFileBytes(av1), false, false},
      {"no video track", WebmFileBytes(audio_only), false, false},
      {"one frame without a default duration", WebmFileBytes(WebmVideoAt({0})), true, false},
      {"two frames at one time without a default duration", WebmFileBytes(WebmVideoAt({5, 5})), true, false},
      {"Matroska", WebmFileBytes(matroska), true, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    WebmVideoFile f(c.bytes);
    ASSERT_EQ(f.open(), c.opens);
    if (c.opens) {
      EXPECT_EQ(WebmGuessFrameRate(f.in, f.info), c.guesses ? 0 : -1);
    }
    if (!c.guesses) {
      EXPECT_TRUE(WebmVideoEmpty(f.in));
      EXPECT_EQ(f.info.rateNumerator, 0);
      EXPECT_EQ(f.info.rateDenominator, 0);
      // Starts at 5 so that the 0 expected below must have been written by the call.
      Int n = 5;
      EXPECT_EQ(WebmReadFrame(f.in, n), -1);
      EXPECT_EQ(n, 0);
    }
  }
}

// Clusters are indexed as the reading reaches them: damage in a later cluster does not stop the
// open or the frames before it, and shows as a read error where it is.
TEST(WebmVideoReader, DamageIsAnErrorWhereTheReadingReachesIt) {
  WebmSpec spec = WebmVideoAt({0, 40});
  spec.clusters.push_back({1000, {{1, 0, {WebmVideoFrameBytes(2)}}, {1, 40, {WebmVideoFrameBytes(3)}}}});
  const Bytes good = WebmFileBytes(spec);
  // The second cluster's first SimpleBlock: its size byte run and its lacing.
  const Bytes frame2 = WebmVideoFrameBytes(2);
  // The frame's 100 bytes occur once in the file, so finding them gives the offset from which the
  // block's header is counted back.
  const size_t at = size_t(std::search(good.begin(), good.end(), frame2.begin(), frame2.end()) - good.begin());
  const size_t block_size = at - 4 - 8, flags = at - 1;  // 8 size bytes, then track, timecode, flags
  // Confirms the byte counts above: the block's identifier must stand right before its size. If
  // the writer used a shorter size, the patches would land on the wrong bytes.
  ASSERT_EQ(good[block_size - 1], 0xA3);
  // Overwrites in place, so the file's length and everything outside the patch stay as they were.
  auto patched = [&](size_t where, std::initializer_list<Byte> bytes) {
    Bytes b = good;
    std::copy(bytes.begin(), bytes.end(), b.begin() + long(where));
    return b;
  };
  // The patched sizes are 4096 bytes, far more than a cluster of two 100-byte frames holds, and
  // 0x7F000000, far more than the file. The lacing patches cover the flags and the first three
  // bytes of the frame: Xiph sizes of 255 and more, and an EBML size of 4095, in a block of about
  // 100 bytes. The cut leaves 20 bytes of the frame.
  const struct {
    const char *what;
    Bytes bytes;
  } cases[] = {
      {"a block running past its cluster", patched(block_size, {0x01, 0, 0, 0, 0, 0, 0x10, 0})},
      {"a block running past the file", patched(block_size, {0x01, 0, 0, 0, 0x7F, 0, 0, 0})},
      {"Xiph lacing sizes beyond the block", patched(flags, {0x82, 2, 255, 255})},
      {"EBML lacing sizes beyond the block", patched(flags, {0x86, 1, 0x4F, 0xFF})},
      {"cut in the second cluster", Bytes(good.begin(), good.begin() + long(at + 20))},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    WebmVideoFile f(c.bytes);
    ASSERT_TRUE(f.open());
    EXPECT_EQ(f.next(), WebmVideoFrameBytes(0));
    EXPECT_EQ(f.next(), WebmVideoFrameBytes(1));
    Int n = 0;
    EXPECT_EQ(WebmReadFrame(f.in, n), -1);
    EXPECT_EQ(n, 0);
    // A repeated call must not step over the damage to the frame at 1040 ms.
    EXPECT_EQ(WebmReadFrame(f.in, n), -1);  // and stays so
  }
}

// Tags nested far deeper than the parser allows (a SimpleTag may hold SimpleTags) after the
// first cluster: its frames come, then an error.
TEST(WebmVideoReader, DeepNestingIsAnError) {
  Bytes nest;
  webm_writer::Text(nest, 0x45A3, "name");
  for (int i = 0; i < 1000; i++) {
    // Built from the inside out, because an element's size is written before its content and so
    // the content must be complete first.
    Bytes outer;
    webm_writer::Element(outer, 0x67C8, nest);
    nest = outer;
  }
  Bytes tag, tags;
  webm_writer::Element(tag, 0x7373, nest);
  webm_writer::Element(tags, 0x1254C367, tag);
  WebmSpec spec = WebmVideoAt({0});
  spec.tail = tags;
  spec.clusters.push_back({1000, {{1, 0, {WebmVideoFrameBytes(1)}}}});
  WebmVideoFile f(WebmFileBytes(spec));
  ASSERT_TRUE(f.open());
  EXPECT_EQ(f.next(), WebmVideoFrameBytes(0));
  // The frame of the cluster at 1000 ms still comes; the nested tags show up at the read after it,
  // as -1 and not as the end.
  EXPECT_EQ(f.next(), WebmVideoFrameBytes(1));
  f.next(-1);
}
