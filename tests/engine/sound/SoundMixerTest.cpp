// The software mixer on the null device: channel formats, levels in hundredths of a decibel,
// equal-power pan, linear resampling, looping and one-shot play, the deferred 3D model and the
// saturated output.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "sound/SoundMixer.h"
#include "sound/SoundNullDevice.h"

using namespace XN;

namespace {
constexpr Flt Centre = 0.70710677f;  // each side's gain of a centred equal-power pan

struct MixerTest : testing::Test {
  SoundMixer mixer{44100};
  SoundNullDevice device;
  void SetUp() override { ASSERT_TRUE(device.open(mixer)); }

  // A playing channel of 16-bit samples.
  SoundChannel *channel(Int frequency, Int channels, const std::vector<Short> &samples, Bool loop = true,
                        Bool is3D = false) {
    SoundChannel *c = mixer.create(frequency, 16, channels, Long(samples.size()) * 2, is3D, SOUND_3D_PLAIN);
    EXPECT_NE(c, nullptr);
    Long n;
    Ptr p = c->lock(0, -1, n);
    EXPECT_EQ(n, Long(samples.size()) * 2);
    std::memcpy(p, samples.data(), n);
    c->unlock();
    c->play(loop);
    return c;
  }
  Short left(Int frame) const { return device.output()[frame * 2]; }
  Short right(Int frame) const { return device.output()[frame * 2 + 1]; }
};
}  // namespace

TEST(SoundMixer, CreateRefusesBadFormats) {
  SoundMixer mixer;
  struct Case {
    Int frequency, bits, channels;
    Long size;
  } bad[] = {{44100, 24, 2, 600}, {44100, 16, 3, 600}, {44100, 16, 2, 0}, {44100, 16, 2, 602}, {0, 16, 2, 600}, {44100, 8, 1, -1}};
  for (const Case &c : bad) EXPECT_EQ(mixer.create(c.frequency, c.bits, c.channels, c.size, false, SOUND_3D_PLAIN), nullptr) << c.bits << " " << c.channels << " " << c.size;
  EXPECT_EQ(mixer.channels(), 0);
  SoundChannel *c = mixer.create(22050, 8, 1, 7, false, SOUND_3D_PLAIN);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->block(), 1);
  Long n;
  const Byte *p = static_cast<const Byte *>(c->lock(0, -1, n));
  EXPECT_EQ(n, 7);
  for (Int i = 0; i < 7; i++) EXPECT_EQ(p[i], 0x80);  // 8-bit silence
  EXPECT_EQ(c->lock(0, 1, n), nullptr);              // one lock at a time
  c->unlock();
  EXPECT_EQ(c->lock(7, 1, n), nullptr);  // past the end
  EXPECT_NE(c->lock(5, 10, n), nullptr);
  EXPECT_EQ(n, 2);  // clipped to the end, no wrap
  c->unlock();
  mixer.release(c);
  EXPECT_EQ(mixer.channels(), 0);
}

TEST(SoundMixer, RefusedModesFailOnlyFor3D) {
  SoundMixer mixer;
  mixer.refuse3D(1u << SOUND_3D_HRTF_FULL);
  EXPECT_EQ(mixer.create(44100, 16, 1, 200, true, SOUND_3D_HRTF_FULL), nullptr);
  EXPECT_NE(mixer.create(44100, 16, 1, 200, true, SOUND_3D_HRTF_LIGHT), nullptr);
  EXPECT_NE(mixer.create(44100, 16, 1, 200, false, SOUND_3D_HRTF_FULL), nullptr);
}

TEST_F(MixerTest, VolumeAndPanSetTheGains) {
  SoundChannel *c = channel(44100, 1, std::vector<Short>(100, 10000));
  struct Case {
    Int volume, pan;
    Flt left, right;
  } cases[] = {
      {0, 0, Centre, Centre},
      {-2000, 0, 0.1f * Centre, 0.1f * Centre},  // 10^(-2000 / 2000)
      {-670, 0, 0.46238f * Centre, 0.46238f * Centre},
      {0, -10000, 1, 0},
      {0, 10000, 0, 1},
      {0, -20000, 1, 0},  // clamped
      {1000, 0, Centre, Centre},
  };
  for (const Case &k : cases) {
    c->volume(k.volume);
    c->pan(k.pan);
    Flt l, r;
    c->gains(l, r);
    EXPECT_NEAR(l, k.left, 1e-5f) << k.volume << " " << k.pan;
    EXPECT_NEAR(r, k.right, 1e-5f) << k.volume << " " << k.pan;
    device.advance(4);
    EXPECT_NEAR(left(3), 10000 * k.left, 1) << k.volume << " " << k.pan;
    EXPECT_NEAR(right(3), 10000 * k.right, 1) << k.volume << " " << k.pan;
  }
  EXPECT_EQ(c->volume(), 0);  // the last case's, clamped
  EXPECT_EQ(c->pan(), 0);
}

TEST_F(MixerTest, ResamplesLinearlyAndLoops) {
  // 4 frames at half the output rate: every second output frame lies between two samples.
  SoundChannel *c = channel(22050, 2, {0, 800, 1000, 1800, 2000, 2800, 3000, 3800});
  c->pan(-10000);
  device.advance(10);
  const Flt expect[] = {0, 500, 1000, 1500, 2000, 2500, 3000, 1500, 0, 500};  // wraps to frame 0
  for (Int i = 0; i < 10; i++) EXPECT_EQ(left(i), Short(expect[i])) << i;
  EXPECT_EQ(c->cursor(), 4);  // frame 1 of 4
  EXPECT_TRUE(c->playing());
}

TEST_F(MixerTest, OneShotStopsAtTheEnd) {
  SoundChannel *c = channel(44100, 1, {1000, 1000, 1000}, false);
  c->pan(-10000);
  device.advance(5);
  EXPECT_EQ(left(2), 1000);
  EXPECT_EQ(left(3), 0);
  EXPECT_FALSE(c->playing());
  EXPECT_EQ(c->cursor(), 0);
}

TEST_F(MixerTest, CursorAndFrequency) {
  SoundChannel *c = channel(44100, 2, std::vector<Short>(400, 0));
  c->cursor(13);  // inside frame 3
  EXPECT_EQ(c->cursor(), 12);
  c->cursor(-4);  // modulo the size
  EXPECT_EQ(c->cursor(), 796);
  c->cursor(0);
  c->frequency(88200);
  device.advance(50);
  EXPECT_EQ(c->cursor(), 400);
  EXPECT_EQ(c->frequency(), 88200);
  c->stop();
  device.advance(50);
  EXPECT_EQ(c->cursor(), 400);
}

TEST_F(MixerTest, HighFrequencyCursorStaysExactOverLongRuns) {
  // 200 kHz on 44.1 kHz: the fixed-point step and the cursor need 64 bits.
  SoundChannel *c = channel(200000, 1, std::vector<Short>(200000, 0));
  for (Int i = 0; i < 10; i++) device.advance(44100);  // 10 s: 2,000,000 frames, 10 wraps
  // Frame 0 again, or the frame before it by the truncated step's rounding.
  EXPECT_TRUE(c->cursor() == 0 || c->cursor() == 399998) << c->cursor();
  EXPECT_TRUE(c->playing());
}

TEST_F(MixerTest, OutputSaturates) {
  for (Int i = 0; i < 3; i++) channel(44100, 2, {32767, 0, -32768, 0})->pan(-10000);
  device.advance(2);
  EXPECT_EQ(left(0), 32767);
  EXPECT_EQ(left(1), -32768);
  EXPECT_EQ(right(0), 0);
}

TEST_F(MixerTest, ThreeDValuesApplyAtCommit) {
  SoundChannel *c = channel(44100, 1, std::vector<Short>(100, 10000), true, true);
  c->minDistance(2);
  c->pos(Vec(0, 0, 2));  // straight ahead at its range
  Flt l, r;
  c->gains(l, r);
  EXPECT_NEAR(l, Centre, 1e-6f);  // at the listener until the commit
  mixer.commitDeferred();
  c->gains(l, r);
  EXPECT_NEAR(l, Centre, 1e-6f);
  EXPECT_NEAR(r, Centre, 1e-6f);
  c->pos(Vec(0, 0, 4));  // twice its range: half the gain
  mixer.commitDeferred();
  c->gains(l, r);
  EXPECT_NEAR(l, 0.5f * Centre, 1e-6f);
  device.advance(2);
  EXPECT_NEAR(left(1), 10000 * 0.5f * Centre, 1);

  mixer.listenerOrientation(Vec(-1, 0, 0), Vec(0, 1, 0));  // facing -x: +z lies to the right
  c->gains(l, r);
  EXPECT_NEAR(l, 0.5f * Centre, 1e-6f);
  mixer.commitDeferred();
  c->gains(l, r);
  EXPECT_NEAR(l, 0, 1e-6f);
  EXPECT_NEAR(r, 0.5f, 1e-6f);
  mixer.listenerPos(Vec(0, 0, 8));  // the source now lies to the left
  mixer.commitDeferred();
  c->gains(l, r);
  EXPECT_NEAR(l, 0.5f, 1e-6f);
  EXPECT_NEAR(r, 0, 1e-6f);
}

TEST_F(MixerTest, Stereo3DIsHeardFromOnePoint) {
  SoundChannel *c = channel(44100, 2, {1000, 3000, 1000, 3000}, true, true);
  c->pos(Vec(0, 0, 1));
  mixer.commitDeferred();
  device.advance(1);
  EXPECT_EQ(left(0), Short(std::lround(2000 * Centre)));
  EXPECT_EQ(right(0), left(0));
}
