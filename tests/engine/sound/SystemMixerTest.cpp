// The system mixer's master volume and mute: the arithmetic on a fake back-end, the unavailable
// path, and ALSA's back-end on this machine (with a sound card a round trip, without one every
// call a no-op after a single attempt).
#include <gtest/gtest.h>

#include <cmath>

#include "sound/AlsaMixer.h"
#include "sound/SystemMixer.h"

using namespace XN;

namespace {
// A back-end that keeps what it is given and counts its calls; with found false it has no line.
struct FakeMixer : SystemMixerDevice {
  bool found = true, open_now = false;
  int opens = 0, closes = 0, volume_sets = 0;
  UInt stored = 12345;
  bool muted = false;
  Bool open() override {
    opens++;
    open_now = found;
    return found;
  }
  void close() override {
    closes++;
    open_now = false;
  }
  void volume(UInt value) override {
    volume_sets++;
    if (open_now) stored = value;
  }
  UInt volume() override { return open_now ? stored : 0; }
  void mute(Bool on) override {
    if (open_now) muted = on;
  }
  Bool mute() override { return open_now && muted; }
};

// Counts the attempts to open a real back-end.
struct CountingMixer : SystemMixerDevice {
  SystemMixerDevice &real;
  int opens = 0;
  explicit CountingMixer(SystemMixerDevice &device) : real(device) {}
  Bool open() override {
    opens++;
    return real.open();
  }
  void close() override { real.close(); }
  void volume(UInt value) override { real.volume(value); }
  UInt volume() override { return real.volume(); }
  void mute(Bool on) override { real.mute(on); }
  Bool mute() override { return real.mute(); }
};

struct SystemMixerTest : testing::Test {
  void TearDown() override { SystemMixerUse(nullptr); }
};
}  // namespace

TEST_F(SystemMixerTest, VolumeArithmeticAndMute) {
  FakeMixer fake;
  SystemMixerUse(&fake);
  struct Case {
    Flt set;
    UInt stored;
  };
  for (const Case &c : {Case{0.5f, 32768}, Case{2, 65535}, Case{-1, 0}, Case{1, 65535}, Case{0.25f, 16384},
                        Case{0.1f, 6554}, Case{NAN, 0}}) {
    MixerVolumeSet(c.set);
    EXPECT_EQ(fake.stored, c.stored) << c.set;
    EXPECT_EQ(MixerVolumeGet(), Flt(c.stored / 65535.0)) << c.set;
  }
  MixerVolumeSet(0.5f);
  EXPECT_EQ(MixerVolumeGet(), 32768 / 65535.0f);
  EXPECT_FALSE(MixerMuteGet());
  MixerMuteSet(true);
  EXPECT_TRUE(MixerMuteGet());
  MixerMuteSet(false);
  EXPECT_FALSE(MixerMuteGet());
  EXPECT_EQ(fake.opens, 1);  // opened on first use only

  MixerClose();
  EXPECT_EQ(fake.closes, 1);
  EXPECT_TRUE(MixerOpen());  // the flags stay set: no new attempt
  EXPECT_EQ(fake.opens, 1);
  EXPECT_EQ(MixerVolumeGet(), 0);  // the closed back-end answers nothing
}

TEST_F(SystemMixerTest, WithoutTheLineEveryCallIsANoOp) {
  FakeMixer fake;
  fake.found = false;
  SystemMixerUse(&fake);
  EXPECT_FALSE(MixerOpen());
  MixerVolumeSet(0.5f);
  MixerMuteSet(true);
  EXPECT_EQ(MixerVolumeGet(), 0);
  EXPECT_FALSE(MixerMuteGet());
  EXPECT_FALSE(MixerOpen());
  EXPECT_EQ(fake.opens, 1);
  EXPECT_EQ(fake.volume_sets, 0);
  EXPECT_EQ(fake.stored, 12345u);
}

TEST_F(SystemMixerTest, AlsaWithoutACardEveryCallIsANoOp) {
  AlsaMixer probe;
  if (probe.open()) GTEST_SKIP() << "this machine has a sound card with a master line";
  AlsaMixer alsa;
  CountingMixer counting(alsa);
  SystemMixerUse(&counting);
  EXPECT_FALSE(MixerOpen());
  MixerVolumeSet(0.5f);
  MixerMuteSet(true);
  EXPECT_EQ(MixerVolumeGet(), 0);
  EXPECT_FALSE(MixerMuteGet());
  EXPECT_EQ(counting.opens, 1);
  MixerClose();
}

TEST_F(SystemMixerTest, AlsaCardRoundTrip) {
  AlsaMixer probe;
  if (!probe.open()) GTEST_SKIP() << "no sound card with a master line on this machine";
  probe.close();
  AlsaMixer alsa;
  SystemMixerUse(&alsa);
  ASSERT_TRUE(MixerOpen());
  const Flt volume = MixerVolumeGet();
  const Bool muted = MixerMuteGet();
  MixerVolumeSet(0.5f);
  EXPECT_NEAR(MixerVolumeGet(), 0.5f, 0.02f);  // the card's steps
  MixerMuteSet(!muted);
  EXPECT_EQ(MixerMuteGet(), !muted);
  MixerVolumeSet(volume);  // the user's settings back
  MixerMuteSet(muted);
  MixerClose();
}
