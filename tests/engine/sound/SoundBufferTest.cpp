// Sound buffers over the mixer on the null device: what create refuses, the conversions of
// volume, pan, frequency and speed into the channel's units, the cursor, the 3D values and the
// fallback of the 3D modes.
#include <gtest/gtest.h>

#include <cstring>

#include "sound/SoundBuffer.h"
#include "sound/SoundDevice.h"
#include "sound/SoundMixer.h"
#include "sound/SoundNullDevice.h"
#include "support/NonFinite.h"

using namespace XN;
using XNTest::FltInf;
using XNTest::NaN;

namespace {
// Puts a null device under the mixer for each test. The output is installed before the device
// opens, and on the way out the device closes before the output is detached, while the member it
// points to still exists. The mixer is reached through a global call, so the refused 3D modes are
// reset too, or they would carry over into later tests.
struct BufferTest : testing::Test {
  SoundNullDevice device;
  void SetUp() override {
    SoundOutputUse(&device);
    ASSERT_TRUE(SoundDeviceOpen());
  }
  void TearDown() override {
    SoundDeviceClose();
    SoundOutputUse(nullptr);
    SoundMix().refuse3D(0);
  }
};
}  // namespace

TEST_F(BufferTest, CreateRefusesBadFormatsAndNoDevice) {
  SoundBuffer b;
  struct Case {
    Int frequency, bits, channels;
    // Each row breaks one rule: 24 bits, three channels, an empty buffer, 602 bytes that do not
    // divide into 4-byte blocks, and a frequency of zero.
    Long size;
  } bad[] = {{44100, 24, 2, 600}, {44100, 16, 3, 600}, {44100, 16, 2, 0}, {44100, 16, 2, 602}, {0, 16, 1, 600}};
  for (const Case &c : bad) {
    EXPECT_FALSE(b.create(c.frequency, c.bits, c.channels, c.size, false)) << c.bits << " " << c.channels << " " << c.size;
    EXPECT_FALSE(b.is());
    EXPECT_EQ(b.size(), 0);
  }
  ASSERT_TRUE(b.create(44100, 16, 2, 36688, false));
  EXPECT_EQ(b.bytes(), 2);
  EXPECT_EQ(b.block(), 4);
  EXPECT_EQ(b.bitRate(), 44100 * 32);
  EXPECT_EQ(b.size(), 36688);
  EXPECT_EQ(SoundMix().channels(), 1);
  SoundDeviceClose();
  // A failed create does not keep the earlier buffer: the channel count drops to 0, and the cursor
  // and playing queries must still answer on a buffer without a channel.
  EXPECT_FALSE(b.create(44100, 16, 2, 36688, false));  // no device; the old channel is released
  EXPECT_EQ(SoundMix().channels(), 0);
  EXPECT_EQ(b.cursor(), 0);
  EXPECT_FALSE(b.playing());
}

TEST_F(BufferTest, LevelsInTheChannelsUnits) {
  SoundBuffer b;
  ASSERT_TRUE(b.create(22050, 16, 1, 1000, false));
  SoundChannel &c = *b.channel();
  struct Volume {
    Flt v;
    Int hundredths;
  } volumes[] = {{1, 0}, {0, -10000}, {0.5f, -670}, {2, 0}, {-1, -10000}, {NaN, -10000}, {FltInf, -10000}};
  for (const Volume &k : volumes) {
    b.volume(k.v);
    EXPECT_EQ(c.volume(), k.hundredths) << k.v;
  }
  struct Speed {
    Flt speed;
    Int hz;
  } speeds[] = {{1, 22050}, {0.5f, 11025}, {0, 100}, {100, 200000}, {-1, 100}, {NaN, 100}, {FltInf, 100}, {2, 44100}};
  for (const Speed &k : speeds) {
    b.speed(k.speed);
    EXPECT_EQ(c.frequency(), k.hz) << k.speed;
  }
  // An explicit frequency goes to the channel in hertz under the same two limits.
  for (auto [hz, expect] : {std::pair{50, 100}, {300000, 200000}, {48000, 48000}}) {
    b.frequency(hz);
    EXPECT_EQ(c.frequency(), expect);
  }
  EXPECT_EQ(b.frequency(), 22050);  // the format's own frequency stays
  b.pan(-1);
  EXPECT_EQ(c.pan(), -10000);
  Flt l, r;
  c.gains(l, r);
  EXPECT_EQ(r, 0);  // left only
  b.pan(0.25f);
  EXPECT_EQ(c.pan(), 2500);
  // Pan scales by 10000, so 0.25 became 2500. Unlike volume and speed, which fall to their minimum
  // on NaN, pan keeps its last value.
  b.pan(NaN);
  EXPECT_EQ(c.pan(), 2500);
}

TEST_F(BufferTest, CursorPlayAndStopRewind) {
  SoundBuffer b;
  ASSERT_TRUE(b.create(44100, 16, 2, 400, false));
  // A size of -1 locks the whole buffer, 400 bytes. While that lock is held a second one is
  // refused, even for 4 bytes.
  ASSERT_TRUE(b.lock(0, -1));
  EXPECT_EQ(b.lockedSize(), 400);
  EXPECT_FALSE(b.lock(0, 4));
  std::memset(b.lockedPtr(), 0, 400);
  b.unlock();
  EXPECT_EQ(b.lockedPtr(), nullptr);
  b.cursor(40);
  EXPECT_EQ(b.cursor(), 40);
  b.play(true);
  EXPECT_TRUE(b.playing());
  // The cursor counts bytes and the device counts frames: 25 frames of 4 bytes add 100 to the
  // starting 40. The buffer holds 100 frames, so nothing wraps yet.
  device.advance(25);
  EXPECT_EQ(b.cursor(), 140);
  // Toggling a playing buffer pauses it in place, so the device can advance without moving the
  // cursor from 140. Only stopRewind returns it to 0.
  b.toggle(true);
  EXPECT_FALSE(b.playing());
  device.advance(25);
  EXPECT_EQ(b.cursor(), 140);
  b.toggle(true);
  EXPECT_TRUE(b.playing());
  b.stopRewind();
  EXPECT_FALSE(b.playing());
  EXPECT_EQ(b.cursor(), 0);
  b.del();
  EXPECT_FALSE(b.is());
  EXPECT_EQ(b.block(), 0);
  EXPECT_EQ(SoundMix().channels(), 0);
}

TEST_F(BufferTest, ThreeDAtTwiceItsRangePlaysAtHalfGain) {
  SoundBuffer near, far, flat;
  ASSERT_TRUE(near.create(44100, 16, 1, 200, true));
  ASSERT_TRUE(far.create(44100, 16, 1, 200, true));
  ASSERT_TRUE(flat.create(44100, 16, 1, 200, false));
  EXPECT_TRUE(near.is3D());
  EXPECT_FALSE(flat.is3D());
  // Both sources share the range 3 and lie in the same direction, so only distance separates their
  // gains: one sits at the range, the other at twice it, and 3 / 6 gives half in both ears.
  for (SoundBuffer *b : {&near, &far}) {
    b->range(3);
    b->vel(Vec(1, 0, 0));
  }
  near.pos(Vec(0, 0, 3));
  far.pos(Vec(0, 0, 6));
  far.pos(Vec(NaN, 0, 0));  // ignored
  SoundMix().commitDeferred();
  Flt nl, nr, fl, fr;
  near.channel()->gains(nl, nr);
  far.channel()->gains(fl, fr);
  EXPECT_NEAR(fl, nl * 0.5f, 1e-6f);
  EXPECT_NEAR(fr, nr * 0.5f, 1e-6f);
  EXPECT_EQ(far.pos(), Vec(0, 0, 6));
  EXPECT_EQ(far.vel(), Vec(1, 0, 0));
  EXPECT_EQ(far.range(), 3.0f);
  // A negative range is clamped to zero instead of being ignored as the NaN position was.
  far.range(-2);
  EXPECT_EQ(far.range(), 0.0f);
  flat.pos(Vec(1, 1, 1));  // no 3D values on a flat buffer
  EXPECT_EQ(flat.pos(), Vec(0, 0, 0));
  EXPECT_EQ(flat.range(), 0.0f);
}

TEST_F(BufferTest, ThreeDFallsBackThroughTheModes) {
  SoundBuffer b;
  struct Case {
    // A bit mask in which bit n refuses 3D mode n. The first three rows leave at least one mode to
    // fall back on; 7 sets the lowest three bits and leaves none, so a 3D create fails while a
    // flat one still succeeds.
    UInt refused;
    Bool created;
  } cases[] = {
      {0, true},
      {1u << SOUND_3D_HRTF_FULL, true},
      {1u << SOUND_3D_HRTF_FULL | 1u << SOUND_3D_HRTF_LIGHT, true},
      {7, false},
  };
  for (const Case &c : cases) {
    SoundMix().refuse3D(c.refused);
    EXPECT_EQ(b.create(44100, 16, 1, 200, true), c.created) << c.refused;
    EXPECT_TRUE(b.create(44100, 16, 1, 200, false)) << c.refused;  // 2D takes no 3D mode
  }
}
