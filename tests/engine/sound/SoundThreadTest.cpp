// The sound core started and ended through InitSound and ShutSound: SDL's output under the
// dummy driver (set for the tests by their registration) and under a driver that does not
// exist, the thread's passes on the hand-moved clock, and records created and released while
// passes run.
#include <chrono>
#include <thread>

#include "engine/sound/AudioDriver.h"
#include "engine/sound/SoundCoreFixture.h"
#include "sound/Sound.h"
#include "sound/SoundMixer.h"
#include "support/FinishesInTime.h"

using namespace XN;
using XNTest::AudioDriver;
using XNTest::SoundCoreTest;

namespace {
// Wakes the sound thread until check holds under the record lock; false after 20 s.
template <typename Check> bool PassesUntil(Check check) {
  for (int i = 0; i < 4000; i++) {
    {
      SyncLocker lock(SoundVoiceLock);
      if (check()) return true;
    }
    SoundThreadWake();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

struct SdlOutput : SoundCoreTest {
  void SetUp() override {
    SoundCoreTest::SetUp();
    SoundOutputUse(nullptr);
  }
};

void Shut(int &) { ShutSound(); }

struct SoundCoreThreaded : SoundCoreTest {};
}  // namespace

TEST_F(SdlOutput, InitSoundOpensOnceAndShutSoundJoins) {
  AudioDriver dummy("dummy");
  EXPECT_TRUE(InitSound());
  EXPECT_TRUE(SoundInitialised);
  EXPECT_TRUE(SoundAvailable);
  EXPECT_TRUE(SoundThreadRunning());
  EXPECT_TRUE(InitSound());  // changes nothing
  EXPECT_TRUE(SoundThreadRunning());
  const Str name = wav(1);
  {
    SyncLocker lock(SoundVoiceLock);  // the thread runs: records are set up under the lock
    for (Int i = 0; i < 5; i++) voice().name = name;
  }
  EXPECT_TRUE(PassesUntil([&] { return refill.calls >= 5; }));  // audible, so refilled
  EXPECT_TRUE(XNTest::FinishesInTime(new int(0), Shut));
  EXPECT_FALSE(SoundThreadRunning());
  EXPECT_FALSE(SoundInitialised);
  EXPECT_FALSE(SoundAvailable);
  EXPECT_EQ(SoundVoices.elms(), 0);
}

TEST_F(SdlOutput, WithoutADeviceRecordsAgeSilently) {
  AudioDriver missing("xn_no_such_driver");
  EXPECT_FALSE(InitSound());
  EXPECT_TRUE(SoundInitialised);
  EXPECT_FALSE(SoundAvailable);
  EXPECT_TRUE(SoundThreadRunning());
  const Str name = wav(0.5);
  SoundVoice *once, *looping;
  {
    SyncLocker lock(SoundVoiceLock);  // the thread runs: records are set up under the lock
    once = &voice(1, SOUND_GROUP_FX, false);
    looping = &voice();
    once->name = looping->name = name;
    looping->time = 0.1f;
  }
  advance(0.3);
  EXPECT_TRUE(PassesUntil([&] { return once->time >= 0.29f; }));
  advance(0.3);
  EXPECT_TRUE(PassesUntil([&] { return once->finished.load(); }));
  SyncLocker lock(SoundVoiceLock);
  EXPECT_FLOAT_EQ(looping->time, 0.1f);
  EXPECT_FALSE(looping->finished);
}

TEST_F(SoundCoreThreaded, RecordsComeAndGoWhilePassesRun) {
  refill.buffers = true;
  SoundUpdateThreads(3);
  ASSERT_TRUE(InitSound());
  Memc<SoundVoice *> live;
  for (Int i = 0; i < 400; i++) {
    {
      SyncLocker lock(SoundVoiceLock);
      SoundVoice &v = SoundVoices.New();
      v.playing = true;
      v.loop = i % 2;
      v.volume = (i % 7) / 6.0f;
      v.is3D = i % 3 == 0;  // released by the test only, so every pointer kept stays valid
      live.add(&v);
    }
    if (live.elms() > 24) {
      live[0]->release();
      live.remove(0, true);
    }
    if (i % 8 == 0) {
      SoundThreadWake();
      device.advance(64);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  EXPECT_TRUE(PassesUntil([&] { return refill.calls > 0; }));
  EXPECT_TRUE(XNTest::FinishesInTime(new int(0), Shut));
  EXPECT_EQ(SoundVoices.elms(), 0);
  EXPECT_EQ(SoundMix().channels(), 0);
}
