// The sound core's passes run by hand on the null device with the clock moved by hand: ranking
// and capacity, the priority thresholds and bonuses, 3D distance, pause and resume, the silent
// course of records nobody hears, fades, the refill threads and the listener.
#include "engine/sound/SoundCoreFixture.h"
#include "math/Orient.h"
#include "platform/CPU.h"
#include "sound/Sound.h"
#include "sound/SoundListener.h"
#include "sound/SoundMixer.h"
#include "thread/ThreadPool.h"

using namespace XN;
using XNTest::SoundCoreTest;

namespace {
// Gives the tests built on it an open device and one pass that sets the time baseline, so later
// passes count just the time a test adds. A test makes records with voice(), writes their fields
// directly, runs SoundUpdate and reads the outcome from the records, SoundAudible or the counting
// refill. Two clocks are moved separately: advance() gives the seconds the next SoundUpdate
// measures, while device.advance() renders frames and moves buffer cursors.
struct Open : SoundCoreTest {
  void SetUp() override {
    SoundCoreTest::SetUp();
    ASSERT_TRUE(SoundDeviceOpen());
    SoundUpdate();  // the first pass measures from now
  }
};
}  // namespace

TEST_F(Open, CapacityTakesTheFirstRanked) {
  for (Int i = 0; i < 20; i++) voice();
  // All 20 records rank equal, so list order decides. -1 lifts the limit, 0 takes none, and 25 is
  // more than there are, so 20 are taken.
  for (auto [capacity, taken] : {std::pair{16, 16}, {-1, 20}, {0, 0}, {25, 20}}) {
    SoundCapacity(capacity);
    SoundUpdate();
    ASSERT_EQ(SoundAudible.elms(), taken) << capacity;
    for (Int i = 0; i < taken; i++) EXPECT_EQ(SoundAudible[i], &SoundVoices[i]) << capacity;
  }
}

TEST_F(Open, PriorityThresholdsAndBonuses) {
  // Three records share volume 0.02, so just the bonuses separate them: quiet stays at 0.02 and
  // drops out, kept reaches 0.032, and music gets 1 on top.
  SoundVoice &quiet = voice(0.02f), &kept = voice(0.02f), &music = voice(0.02f, SOUND_GROUP_MUSIC), &loud = voice(1);
  kept.started = true;  // its buffer already plays: 0.02 + 0.012
  SoundUpdate();
  EXPECT_FALSE(audible(quiet));
  EXPECT_TRUE(audible(kept));
  EXPECT_FLOAT_EQ(kept.priority, 0.032f);
  EXPECT_EQ(SoundAudible[0], &music);  // 1.02 above every effect
  EXPECT_EQ(SoundAudible[1], &loud);
  EXPECT_EQ(SoundAudible.elms(), 3);
  EXPECT_EQ(quiet.priority, 0.02f);
}

TEST_F(Open, ThreeDPriorityFallsWithDistance) {
  SoundListener.pos(Vec(1, 0, 0));
  SoundVoice &v = voice();
  v.is3D = true;
  v.range = 2;
  // The listener is at y 0, so the distance is 8 and the priority is range / distance = 2 / 8 =
  // 0.25.
  v.pos = Vec(1, 8, 0);
  SoundUpdate();
  EXPECT_FLOAT_EQ(v.priority, 0.25f);
  // Bonuses are added after the distance factor, not scaled by it: 0.25 + 1 + 0.012 = 1.262.
  v.group = SOUND_GROUP_MUSIC;
  v.started = true;
  SoundUpdate();
  EXPECT_FLOAT_EQ(v.priority, 0.25f + 1 + 0.012f);
  // At distance 1 the ratio 2 / 1 is capped at 1, giving 2.012 with both bonuses.
  v.pos = Vec(1, 1, 0);  // within range
  SoundUpdate();
  EXPECT_FLOAT_EQ(v.priority, 1 + 1 + 0.012f);
  // The listener is shared by the whole process, so it goes back to the origin.
  SoundListener.pos(Vec(0, 0, 0));
  SoundListener.commit();
}

TEST_F(Open, PauseStopsAndResumeRestartsWithoutTime) {
  refill.buffers = true;
  SoundVoice &a = voice(), &b = voice();
  SoundVoice &silent = voice(0.01f, SOUND_GROUP_FX, false);  // below the minimum: runs silently
  silent.name = wav(10);
  SoundUpdate();
  ASSERT_TRUE(a.started && b.started);
  device.advance(100);
  // 100 frames of 2 bytes each.
  EXPECT_EQ(a.buffer.cursor(), 200);
  advance(1);
  SoundUpdate();
  EXPECT_FLOAT_EQ(silent.time, 1);

  SoundPause();
  EXPECT_TRUE(SoundPauseStep());
  EXPECT_FALSE(a.buffer.playing() || b.buffer.playing());
  // The device goes on rendering during the pause; the cursors must still read 200 afterwards
  // because the buffers are stopped.
  device.advance(100);
  advance(5);
  EXPECT_TRUE(SoundPauseStep());  // stays paused
  SoundResume();
  EXPECT_FALSE(SoundPauseStep());
  EXPECT_TRUE(a.buffer.playing() && b.buffer.playing());
  EXPECT_EQ(a.buffer.cursor(), 200);
  EXPECT_EQ(b.buffer.cursor(), 200);
  SoundUpdate();
  EXPECT_FLOAT_EQ(silent.time, 1);  // the 5 paused seconds count for nobody
  EXPECT_FALSE(SoundPauseStep());
}

TEST_F(Open, OneShotNobodyHearsEndsAndAutoDeleteLeaves) {
  SoundVoice &v = voice(0.01f, SOUND_GROUP_FX, false);
  v.name = wav(0.5);
  v.changes = SOUND_CHANGE_AUTO_DELETE;
  SoundVoice &looping = voice(0.01f);
  looping.name = v.name;
  looping.time = 0.25f;
  // 0.4 s is short of the 0.5 s file; the 0.2 s added below passes its end.
  advance(0.4);
  SoundUpdate();
  EXPECT_FLOAT_EQ(v.time, 0.4f);
  EXPECT_FALSE(v.finished);
  advance(0.2);
  SoundUpdate();
  EXPECT_TRUE(v.finished);
  // Ending only adds the delete bit. The record stays in the list until the following pass, so the
  // count is still 2 here.
  EXPECT_EQ(v.changes, SOUND_CHANGE_AUTO_DELETE | SOUND_CHANGE_DELETE);
  EXPECT_EQ(v.time, 0.0f);  // reset
  EXPECT_EQ(SoundVoices.elms(), 2);
  SoundUpdate();
  EXPECT_EQ(SoundVoices.elms(), 1);  // gone in the next pass
  // Removing a record does not move the others: the reference taken from voice() still holds.
  EXPECT_EQ(&SoundVoices[0], &looping);
  EXPECT_FLOAT_EQ(looping.time, 0.25f);  // a looping record nobody hears keeps its time
}

TEST_F(Open, AudibleRecordGivesUpItsBufferAndKeepsItsTime) {
  struct PlayPos : XNTest::CountingRefill {
    Long playPos(SoundVoice &) override { return 88200; }  // 1 s of 16-bit mono
  } positions;
  positions.buffers = true;
  SoundRefillCallsSet(&positions);
  SoundVoice &v = voice();
  SoundUpdate();
  ASSERT_TRUE(v.started);
  // Even with the started bonus it is too quiet: 0.01 + 0.012 = 0.022.
  v.volume = 0.01f;
  SoundUpdate();
  EXPECT_FALSE(v.started);
  EXPECT_FALSE(v.buffer.is());
  EXPECT_EQ(v.lastHalf, 255);
  // The clock never moved in this test, so this second can only come from playPos.
  EXPECT_FLOAT_EQ(v.time, 1);
  SoundRefillCallsSet(&refill);
}

TEST_F(Open, FadeOutStopsAfterTwoSeconds) {
  SoundVoice &v = voice();
  v.fadeSpeed = -0.5f;
  advance(1);
  SoundUpdate();
  EXPECT_FLOAT_EQ(v.fade, 0.5f);
  EXPECT_TRUE(v.changes & SOUND_CHANGE_VOLUME);
  advance(1);
  SoundUpdate();
  EXPECT_FLOAT_EQ(v.fade, 0);
  // The pass that brings the fade to 0 leaves the record alive; the one after it ends it.
  EXPECT_FALSE(v.finished);
  advance(0.1);
  SoundUpdate();
  EXPECT_TRUE(v.finished);
  EXPECT_FALSE(v.playing);
}

TEST_F(SoundCoreTest, WithoutDeviceNothingIsAudible) {
  SoundVoice &v = voice();
  SoundUpdate();
  EXPECT_EQ(SoundAudible.elms(), 0);
  // The priority is still worked out from the volume, though nothing is taken or refilled.
  EXPECT_EQ(v.priority, 1.0f);
  EXPECT_EQ(refill.calls, 0);
}

TEST(SoundSettings, MinPriorityClampsAndSpeedNoticeReachesEveryRecord) {
  for (auto [set, get] : {std::pair{2.0f, 1.0f}, {-1.0f, 0.0f}, {0.5f, 0.5f}}) {
    SoundMinPriority(set);
    EXPECT_EQ(SoundMinPriority(), get);
  }
  // The minimum is global. 0.03 lies between the 0.02 that the ranking test expects to drop and
  // the 0.032 it expects to keep.
  SoundMinPriority(0.03f);
  EXPECT_EQ(SoundCapacity(), 16);
  EXPECT_EQ(SoundUpdateThreads(), 1);
  {
    SyncLocker lock(SoundVoiceLock);
    for (Int i = 0; i < 3; i++) SoundVoices.New();
  }
  SoundSpeedChanged();
  SoundVolumeChanged();
  for (Int i = 0; i < 3; i++) EXPECT_EQ(SoundVoices[i].changes, SOUND_CHANGE_SPEED | SOUND_CHANGE_VOLUME);
  SoundVoices.clear();
}

TEST_F(Open, RefillPoolSizeAndThreads) {
  const UInt cpu_threads = Cpu.threads;
  struct Case {
    Int update_threads;
    UInt cpus;
    Int voices, workers, max_index;
  } cases[] = {{1, 8, 3, 0, 0}, {3, 2, 3, 1, 1}, {0, 8, 3, 0, 0}, {5, 8, 1, 4, 0}, {5, 8, 3, 4, 2}};
  for (const Case &c : cases) {
    SoundUpdateThreads(c.update_threads);
    Cpu.threads = c.cpus;
    {
      SyncLocker lock(SoundVoiceLock);
      SoundVoices.clear();
    }
    for (Int i = 0; i < c.voices; i++) voice();
    refill.threads.clear();
    refill.calls = 0;
    SoundUpdate();
    EXPECT_EQ(SoundRefillPool().threads(), c.workers) << c.update_threads << " " << c.cpus;
    EXPECT_EQ(refill.calls, c.voices);
    // An upper bound, since fewer threads may end up doing all the refills.
    EXPECT_LE(*refill.threads.rbegin(), c.max_index) << c.update_threads << " " << c.cpus;
  }
  Cpu.threads = cpu_threads;
}

TEST_F(Open, ListenerCommitsExactlyTheChangedValues) {
  SoundListenerClass l;
  // Setting a value the listener already holds raises no change bit.
  l.pos(Vec(0, 0, 0));
  l.vel(Vec(0, 0, 0));
  l.orientation(Vec(0, 0, 1), Vec(0, 3, 0.5f));  // up made unit and perpendicular: the default
  EXPECT_EQ(l.changes(), 0);
  // The part of up along dir is taken out: (1, 1, 0) becomes (0, 1, 0).
  l.orientation(Vec(1, 0, 0), Vec(1, 1, 0));
  EXPECT_EQ(l.changes(), SOUND_LISTENER_ORIENTATION);
  EXPECT_EQ(l.up(), Vec(0, 1, 0));
  EXPECT_EQ(l.dir(), Vec(1, 0, 0));
  l.vel(Vec(0, 2, 0));
  EXPECT_EQ(l.changes(), SOUND_LISTENER_ORIENTATION | SOUND_LISTENER_VEL);
  l.commit();
  EXPECT_EQ(l.changes(), 0);
  Vec pos, vel, dir, up;
  SoundMix().listener(pos, vel, dir, up);
  EXPECT_EQ(vel, Vec(0, 2, 0));
  EXPECT_EQ(dir, Vec(1, 0, 0));

  SoundMix().listenerVel(Vec(9, 9, 9));  // a value the next commit must not overwrite
  l.pos(Vec(4, 0, 0));
  EXPECT_EQ(l.changes(), SOUND_LISTENER_POS);
  // The listener still holds velocity (0, 2, 0), so a commit that sent every value would replace
  // the mixer's (9, 9, 9).
  l.commit();
  SoundMix().listener(pos, vel, dir, up);
  EXPECT_EQ(pos, Vec(4, 0, 0));
  EXPECT_EQ(vel, Vec(9, 9, 9));
  EXPECT_EQ(dir, Vec(1, 0, 0));
  // The local listener wrote to the shared mixer, so the defaults are put back, and they need the
  // commit to take effect.
  SoundMix().listenerPos(Vec(0, 0, 0));
  SoundMix().listenerVel(Vec(0, 0, 0));
  SoundMix().listenerOrientation(Vec(0, 0, 1), Vec(0, 1, 0));
  SoundMix().commitDeferred();
}
