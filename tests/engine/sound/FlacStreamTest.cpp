// FLAC streams: 8- and 16-bit files read sample for sample, from every source, the seek table,
// an exact seek into the middle of a frame, a loop back to the start that loses no frame, wide
// samples that open but give no data, and damaged files.
#include <gtest/gtest.h>

#include "engine/sound/SoundTestFiles.h"
#include "sound/SoundKinds.h"
#include "support/SoundFixtures.h"

using namespace XN;
using namespace XNTest;

TEST(FlacStream, ReadsSampleForSample) {
  struct Case {
    int bits, channels;
  } cases[] = {{16, 2}, {16, 1}, {8, 2}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.channels << " channels");
    const Samples src = Ramp(30000, c.channels);
    const Bytes pcm = c.bits == 8 ? Pcm8(src) : Pcm16(src), file = FlacFile(src, c.channels, 44100, c.bits);
    SoundStream s;
    ASSERT_TRUE(s.openMem(file.data(), Int(file.size())));
    EXPECT_EQ(s.kind(), SOUND_FLAC);
    EXPECT_EQ(s.info().bytes, c.bits / 8);
    EXPECT_EQ(s.info().channels, c.channels);
    EXPECT_EQ(s.info().frequency, 44100);
    EXPECT_EQ(s.info().size, Long(pcm.size()));
    EXPECT_EQ(s.info().bitRate, Int(Long(file.size()) * 8 * 44100 / 30000));
    EXPECT_TRUE(ReadAll(s, 1000) == pcm);
    EXPECT_TRUE(ExpectSameFromEverySource(file, "flac") == pcm);
    ExpectSeeks(file, pcm, true);
  }
}

TEST(FlacStream, SeekIntoAFrameAndLoop) {
  const Samples src = Ramp(40000, 2);
  const Bytes pcm = Pcm16(src), file = FlacFile(src, 2, 44100);
  SoundStream s;
  ASSERT_TRUE(s.openMem(file.data(), Int(file.size())));
  ASSERT_TRUE(s.seek(10000 * 4));
  Bytes got(4 * 300);
  ASSERT_EQ(s.read(got.data(), Int(got.size())), Int(got.size()));
  EXPECT_TRUE(got == Bytes(pcm.begin() + 10000 * 4, pcm.begin() + 10300 * 4));
  // A looping voice reads to the end and seeks back to 0: both passes are whole.
  ASSERT_TRUE(s.seek(0));
  for (int pass = 0; pass < 2; pass++) {
    EXPECT_TRUE(ReadAll(s, 6000) == pcm) << pass;
    EXPECT_TRUE(s.seek(0));
  }
}

TEST(FlacStream, WideSamplesGiveNoData) {
  const Bytes file = FlacFile(Ramp(5000, 2), 2, 48000, 24);
  SoundStream s;
  ASSERT_TRUE(s.openMem(file.data(), Int(file.size())));
  EXPECT_EQ(s.info().bytes, 3);
  EXPECT_EQ(s.info().block, 6);
  Byte buf[600];
  EXPECT_LE(s.read(buf, sizeof(buf)), 0);
}

TEST(FlacStream, DamagedFilesFailOrEnd) { ExpectDamageHandled(FlacFile(Ramp(20000, 2), 2, 22050)); }
