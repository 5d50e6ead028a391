// The sound core's device over SDL's output: the dummy driver opens, a driver that does not
// exist leaves no device, and an installed null device replaces SDL.
#include <gtest/gtest.h>

#include "engine/sound/AudioDriver.h"
#include "sound/SoundDevice.h"
#include "sound/SoundMixer.h"
#include "sound/SoundNullDevice.h"

using namespace XN;
using XNTest::AudioDriver;

TEST(SoundDevice, SdlOpensTheDummyDriverOnly) {
  {
    AudioDriver dummy("dummy");
    EXPECT_TRUE(SoundDeviceOpen());
    EXPECT_TRUE(SoundAvailable);
    EXPECT_TRUE(SoundDeviceOpen());  // closes, then opens again
    SoundDeviceClose();
    EXPECT_FALSE(SoundAvailable);
  }
  AudioDriver missing("xn_no_such_driver");
  EXPECT_FALSE(SoundDeviceOpen());
  EXPECT_FALSE(SoundAvailable);
  SoundDeviceClose();  // nothing open: nothing to do
}

TEST(SoundDevice, InstalledNullDeviceRendersTheMixer) {
  SoundNullDevice null;
  SoundOutputUse(&null);
  AudioDriver missing("xn_no_such_driver");  // SDL is not asked
  EXPECT_TRUE(SoundDeviceOpen());
  EXPECT_TRUE(SoundAvailable);
  SoundChannel *c = SoundMix().create(44100, 8, 1, 100, false, SOUND_3D_PLAIN);
  c->play(true);
  null.advance(10);
  EXPECT_EQ(null.played(), 10);
  EXPECT_EQ(c->cursor(), 10);
  SoundMix().release(c);
  SoundDeviceClose();
  EXPECT_FALSE(SoundAvailable);
  null.advance(10);  // closed: nothing is rendered
  EXPECT_EQ(null.played(), 10);
  SoundOutputUse(nullptr);
}
