// The lossy kinds (Ogg Vorbis, Ogg Opus, MP3): each opens its fixture with the expected info,
// decodes to its length with the source's tone and shape, reads the same from every source,
// seeks, and survives damaged copies.
#include <gtest/gtest.h>

#include "engine/sound/SoundTestFiles.h"
#include "sound/SoundKinds.h"
#include "support/SoundFixtures.h"

using namespace XN;
using namespace XNTest;

namespace {
// One row per codec and channel layout. The channels and frequency are passed to make to encode
// the source, and they are also the values the opened stream must report.
struct LossyCase {
  const char *what;
  SOUND_CODEC kind;
  int channels, frequency;
  Bytes (*make)(const Samples &s, int channels, int frequency);
};
// The lambdas adapt the encoders to the three-parameter pointer: Mp3File has a fourth parameter,
// and default arguments do not carry over to a function pointer. The Opus rows drop the frequency
// and state 48000, the rate the stream reports.
const LossyCase LossyCases[] = {
    {"Vorbis stereo", SOUND_VORBIS, 2, 44100, VorbisFile},
    {"Vorbis mono", SOUND_VORBIS, 1, 22050, VorbisFile},
    {"Opus stereo", SOUND_OPUS, 2, 48000, [](const Samples &s, int c, int) { return OggOpusFile(s, c); }},
    {"Opus mono", SOUND_OPUS, 1, 48000, [](const Samples &s, int c, int) { return OggOpusFile(s, c); }},
    {"MP3 stereo", SOUND_MP3, 2, 44100, [](const Samples &s, int c, int f) { return Mp3File(s, c, f); }},
    {"MP3 mono", SOUND_MP3, 1, 22050, [](const Samples &s, int c, int f) { return Mp3File(s, c, f); }},
};
}  // namespace

TEST(LossyStream, OpensDecodesAndSeeks) {
  for (const LossyCase &c : LossyCases) {
    SCOPED_TRACE(c.what);
    const int frames = c.frequency;  // one second
    const Samples src = Sine(frames, c.channels, c.frequency, 1000);
    const Bytes file = c.make(src, c.channels, c.frequency);
    ASSERT_FALSE(file.empty());
    SoundStream s;
    ASSERT_TRUE(s.openMem(file.data(), Int(file.size())));
    EXPECT_EQ(s.kind(), c.kind);
    EXPECT_EQ(s.info().bytes, 2);
    EXPECT_EQ(s.info().channels, c.channels);
    EXPECT_EQ(s.info().block, 2 * c.channels);
    EXPECT_EQ(s.info().frequency, c.frequency);
    // The size counts decoded 16-bit bytes: one second of 44100 Hz stereo is 44100 * 2 * 2 =
    // 176400. The match is exact, so padding added by a codec must not be counted.
    EXPECT_EQ(s.info().size, Long(frames) * 2 * c.channels);
    EXPECT_GT(s.info().bitRate, 8000);
    EXPECT_LT(s.info().bitRate, 400000);
    const Bytes pcm = ReadAll(s);
    ASSERT_EQ(Long(pcm.size()), s.info().size);
    const Samples got = FromPcm16(pcm);
    // Lossy output cannot be compared byte for byte, so each channel must keep its 1000 Hz peak
    // within 10 Hz. The tone alone would not reveal a shift in time or a distorted wave, hence the
    // correlation with the source.
    for (int ch = 0; ch < c.channels; ch++) EXPECT_NEAR(PeakHz(got, c.channels, ch, c.frequency, 200, 4000, 5), 1000, 10);
    EXPECT_GT(Correlation(got, src), 0.9);
    EXPECT_TRUE(ExpectSameFromEverySource(file, "snd") == pcm);
    ExpectSeeks(file, pcm, false);
  }
}

TEST(LossyStream, DamagedFilesFailOrEnd) {
  for (const LossyCase &c : LossyCases) {
    SCOPED_TRACE(c.what);
    ExpectDamageHandled(c.make(Sine(c.frequency / 4, c.channels, c.frequency, 500), c.channels, c.frequency));
  }
}

TEST(LossyStream, OpusIsAlways48000HzAndAtMostStereo) {
  const Samples six = Sine(9600, 6, 48000, 1000);
  struct Case {
    const char *what;
    Bytes file;
    int channels;
  } cases[] = {{"source rate 44100", OggOpusFile(Sine(9600, 2, 48000, 1000), 2, 44100), 2},
               {"six channels", OggOpusFile(six, 6), 2}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    SoundStream s;
    ASSERT_TRUE(s.openMem(c.file.data(), Int(c.file.size())));
    EXPECT_EQ(s.kind(), SOUND_OPUS);
    EXPECT_EQ(s.info().frequency, 48000);
    EXPECT_EQ(s.info().channels, c.channels);
    // Both files hold 9600 frames and decode to 16-bit stereo, 4 bytes a frame, so both give 38400
    // bytes. Neither the stated 44100 nor the six source channels may change that.
    EXPECT_EQ(s.info().size, 9600 * 4);
    EXPECT_EQ(Long(ReadAll(s).size()), s.info().size);
  }
}

TEST(LossyStream, VariableBitRateMp3) {
  const Samples src = Sine(44100, 2, 44100, 1000);
  const Bytes file = Mp3File(src, 2, 44100, true);
  SoundStream s;
  ASSERT_TRUE(s.openMem(file.data(), Int(file.size())));
  EXPECT_EQ(s.kind(), SOUND_MP3);
  EXPECT_EQ(s.info().size, 44100 * 4);
  // The average rate is the file's bits over its duration, here one second, so a 20000-byte file
  // gives 160000. The product is formed in Long because 20000 * 8 * 44100 already exceeds 32 bits.
  EXPECT_EQ(s.info().bitRate, Int(Long(file.size()) * 8 * 44100 / 44100));
}
