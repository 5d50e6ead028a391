// The Opus encoder and decoder wrappers: frame lengths, the settings' clamps and round trips, a
// tone encoded in 60 ms frames from uneven pieces with its tail left waiting, decoded back.
#include <gtest/gtest.h>

#include "memory/Memc.h"
#include "sound/SoundOpusDecoder.h"
#include "sound/SoundOpusEncoder.h"
#include "support/SoundSignals.h"

using namespace XN;
using namespace XNTest;

// Exercises the two codec wrappers without a sound device, on raw 16-bit PCM in memory. The
// encoder takes its channel count and mode from create, then settings may be changed, and encode
// cuts the incoming bytes into frames. Packets and their sizes come out in parallel lists that the
// decoder needs together.
TEST(SoundOpusCodec, FrameLengths) {
  SoundOpusEncoder e;
  ASSERT_TRUE(e.create(2, false));
  EXPECT_EQ(e.frameLength(), 60);
  struct Case {
    Int ms, samples;
  } cases[] = {{20, 960}, {7, 240}, {15, 960}, {100, 2880}, {1, 120}, {0, 120}, {40, 1920}, {-5, 120}};
  // A request snaps to an Opus frame length: 7 gives 5 ms (240 samples at 48 kHz), 15 lies midway
  // between 10 and 20 and goes up, and values out of range end at 2.5 or 60 ms.
  for (const Case &c : cases) {
    e.frameLength(c.ms);
    EXPECT_EQ(e.frameSamples(), c.samples) << c.ms;
    // Whole milliseconds: 120 / 48 reads back as 2, not 2.5.
    EXPECT_EQ(e.frameLength(), c.samples / 48) << c.ms;
  }
  ASSERT_TRUE(e.create(1, true));
  EXPECT_EQ(e.frameLength(), 20);
}

TEST(SoundOpusCodec, Settings) {
  SoundOpusEncoder e;
  EXPECT_EQ(e.bitRate(), 0);  // no encoder
  ASSERT_TRUE(e.create(2, false));
  e.bitRate(100);
  EXPECT_EQ(e.bitRate(), 500);
  e.bitRate(600000);
  EXPECT_EQ(e.bitRate(), 512000);
  e.bitRate(64000);
  EXPECT_EQ(e.bitRate(), 64000);
  // Kept in tenths, so 0.55 reads back as 0.6.
  e.complexity(0.55f);
  EXPECT_FLOAT_EQ(e.complexity(), 0.6f);
  e.complexity(3);
  EXPECT_FLOAT_EQ(e.complexity(), 1.0f);
  for (Bool on : {false, true, false}) {
    e.vbr(on);
    EXPECT_EQ(e.vbr(), on);
  }
}

TEST(SoundOpusCodec, ChannelCounts) {
  SoundOpusEncoder e;
  SoundOpusDecoder d;
  for (Int channels : {0, 3, -1}) {
    EXPECT_FALSE(e.create(channels, false)) << channels;
    EXPECT_FALSE(d.create(channels)) << channels;
  }
  Memc<Byte> packets, pcm;
  Memc<Int> sizes;
  Byte data[8] = {};
  // The refused creates above left both objects without a codec.
  EXPECT_FALSE(e.encode(data, 8, packets, sizes));
  EXPECT_FALSE(d.decode(data, 8, pcm));
  EXPECT_TRUE(d.decode(data, 0, pcm));  // an empty packet gives nothing
  EXPECT_EQ(pcm.elms(), 0);
}

TEST(SoundOpusCodec, ToneRoundTrip) {
  const Bytes pcm = Pcm16(Sine(48000, 2, 48000, 1000));
  SoundOpusEncoder e;
  ASSERT_TRUE(e.create(2, false));
  Memc<Byte> packets;
  Memc<Int> sizes;
  // A frame takes 2880 * 4 = 11520 bytes, so 1000-byte pieces never line up with it and the
  // encoder has to carry the remainder between calls.
  for (size_t at = 0; at < pcm.size(); at += 1000)
    ASSERT_TRUE(e.encode(pcm.data() + at, Int(std::min<size_t>(1000, pcm.size() - at)), packets, sizes));
  ASSERT_EQ(sizes.elms(), 48000 / 2880);  // the last 1920 samples wait for more
  SoundOpusDecoder d;
  ASSERT_TRUE(d.create(2));
  Bytes decoded;
  Memc<Byte> frame;
  Int at = 0;
  for (Int size : sizes) {
    // Packets lie end to end with no separator; only sizes tells where each starts. Unlike encode,
    // decode replaces its output.
    ASSERT_TRUE(d.decode(packets.data() + at, size, frame));
    EXPECT_EQ(frame.elms(), 2880 * 4);
    decoded.insert(decoded.end(), frame.data(), frame.data() + frame.elms());
    at += size;
  }
  EXPECT_EQ(at, packets.elms());
  // Opus is lossy, so the pitch is compared, not the samples.
  EXPECT_NEAR(PeakHz(FromPcm16(decoded), 2, 0, 48000, 200, 4000, 5), 1000, 10);
  Byte junk[3] = {0xFF, 0xFF, 0xFF};
  EXPECT_FALSE(d.decode(junk, 3, frame));
}
