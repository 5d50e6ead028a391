// The voices' streaming refill on the null device with the clock moved by hand: buffer sizes
// and silence, a short sound's end, looping, negative times, seeking back after the end,
// streams that cannot play, and the race of two openers.
#include <atomic>
#include <cmath>
#include <thread>

#include "engine/sound/PlayingCoreFixture.h"
#include "sound/SoundHandle.h"
#include "sound/SoundStream.h"
#include "support/Bytes.h"

using namespace XN;
using XNTest::Samples;

namespace {
using XNTest::PanGain;
struct Refill : XNTest::PlayingCore {};
struct SoundHandleThreaded : XNTest::PlayingCore {};
}  // namespace

TEST_F(Refill, BufferSizesAndSilence) {
  struct Case {
    int bits, channels, frequency;
    Long size;
  } cases[] = {{16, 2, 44100, 36688}, {8, 1, 22050, 4586}, {16, 1, 44100, 18344}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.frequency * 10 + c.bits);
    SoundVoice &v = voiceOf(file(c.bits, c.channels, c.frequency, 0.01), false);
    SoundUpdate();
    ASSERT_TRUE(v.started);
    EXPECT_EQ(v.buffer.size(), c.size);
    EXPECT_EQ(v.buffer.size() / v.buffer.block() % 2, 0);
    // The 10 ms of sound, then the silence of the format: an 8-bit buffer holding 0 bytes would
    // be heard at full negative level.
    heard.clear();
    play(int(c.size / v.buffer.block()) * 44100 / c.frequency / 2 - 10, 100000);
    size_t sound = size_t(0.01 * 44100);
    EXPECT_FALSE(silent(0, sound));
    EXPECT_TRUE(silent(sound + 4, heard.size() / 2));
    SyncLocker lock(SoundVoiceLock);
    SoundVoices.clear();
  }
}

TEST_F(Refill, ShortSoundEndsWhenCursorEntersSecondHalf) {
  SoundVoice &v = voiceOf(file(16, 1, 44100, 0.05), false);
  SoundUpdate();
  ASSERT_TRUE(v.started);
  EXPECT_EQ(v.endCountdown, 1);  // the data ran out in the first half; the second is silence
  const int half = 4586, sound = 2205;
  play(half - 1, half);
  EXPECT_FALSE(v.finished);
  Samples tone = XNTest::Sine(sound, 1, 44100, 1000);
  for (int i = 0; i < sound; i++) ASSERT_NEAR(heard[i * 2], tone[i] * PanGain, 1.0) << i;
  EXPECT_TRUE(silent(sound, heard.size() / 2));
  play(1);
  EXPECT_TRUE(v.finished);
  EXPECT_FALSE(v.buffer.is());
}

TEST_F(Refill, LoopingSoundWrapsInsideEachHalf) {
  SoundVoice &v = voiceOf(file(16, 1, 44100, 0.05), true);
  SoundUpdate();
  play(4586 * 5);  // both halves and several refills
  EXPECT_FALSE(v.finished);
  EXPECT_EQ(v.endCountdown, 0);
  const size_t period = 2205;
  for (size_t i = 0; i + period < heard.size() / 2; i++) ASSERT_EQ(heard[i * 2], heard[(i + period) * 2]) << i;
  EXPECT_FALSE(silent(0, period));
  EXPECT_GE(v.rawPos, 0);
  EXPECT_LT(v.rawPos, 4410);
}

TEST_F(Refill, NegativeTimePlaysSilenceOrWraps) {
  Str name = file(16, 1, 44100, 0.05);
  SoundVoice &once = voiceOf(name, false, -0.5f);
  SoundUpdate();
  play(22050 + 4586 * 2);
  EXPECT_TRUE(silent(0, 22050));
  EXPECT_FALSE(silent(22050, 22050 + 2205));
  EXPECT_TRUE(silent(22050 + 2210, heard.size() / 2));
  EXPECT_TRUE(once.finished);

  {
    SyncLocker lock(SoundVoiceLock);
    SoundVoices.clear();
  }
  heard.clear();
  SoundVoice &looped = voiceOf(name, true, -0.5f);
  SoundUpdate();
  play(2205);
  EXPECT_FALSE(silent(0, 100));  // -0.5 s is a whole number of periods before the start
  EXPECT_FALSE(looped.finished);
}

TEST_F(Refill, SeekBackAfterTheEndRevives) {
  SoundVoice &v = voiceOf(file(16, 1, 44100, 1.2), false, 1.15f);
  SoundUpdate();
  play(2000);
  ASSERT_NE(v.endCountdown, 0);  // the end was written, the voice plays it out
  v.storeTime(1);
  AtomicSetBits(v.changes, SOUND_CHANGE_TIME | SOUND_CHANGE_TIME_SETTING);
  SoundUpdate();
  EXPECT_EQ(v.endCountdown, 0);
  heard.clear();
  play(4586 * 3);
  EXPECT_FALSE(v.finished);
  EXPECT_FALSE(silent(heard.size() / 2 - 4586, heard.size() / 2));  // the sound from 1 s plays on
  // Since the seek the next half change played the rest of the old buffer first.
  EXPECT_NEAR(v.time, 1 + (4586 * 3 - (9172 - 2000)) / 44100.0f, 0.001f);
}

TEST_F(Refill, RawFromTimeAndPositions) {
  SoundVoice v;
  EXPECT_EQ(v.rawFromTime(1.5f), 0);  // no buffer: a block of 0
  EXPECT_EQ(v.rawPos, 0);
  EXPECT_EQ(v.timeNow(), 0);
  EXPECT_EQ(v.frac(), 0);
  SoundVoice &w = voiceOf(file(16, 2, 44100, 1), false);
  SoundUpdate();
  ASSERT_TRUE(w.started);
  struct Case {
    Flt t;
    Long raw;
  } cases[] = {{0.5f, 88200}, {-0.25f, -44100}, {1e9f, Long(1e7) * 176400}, {-1e9f, -Long(1e7) * 176400},
               {NAN, 0}, {1.0f / 44100 * 0.4f, 0}, {1.0f / 44100 * 1.6f, 4}};
  for (const Case &c : cases) EXPECT_EQ(w.rawFromTime(c.t), c.raw) << c.t;
  w.rawFromTime(0.25f);
  w.lastHalf = 255;
  EXPECT_FLOAT_EQ(w.timeNow(), 0.25f);
  EXPECT_FLOAT_EQ(w.frac(), 0.25f);
}

TEST_F(Refill, StreamsThatCannotPlayEndTheVoice) {
  XNTest::Bytes deep(44100 * 3, 0);
  Str names[] = {XNTest::Name(folder / "missing.wav"), folder.file("deep.wav", XNTest::WavFile(24, 1, 44100, deep))};
  for (const Str &name : names) {
    SoundVoice &v = voiceOf(name, true);
    AtomicSetBits(v.changes, SOUND_CHANGE_AUTO_DELETE);
    SoundUpdate();
    EXPECT_TRUE(v.finished);
    EXPECT_EQ(v.getStream().info().length(), 0);
    SoundUpdate();
    EXPECT_EQ(SoundVoices.elms(), 0);  // an auto-delete voice leaves the list
  }
}

TEST(SoundVoiceThreaded, RacingOpenersLeaveOneStream) {
  XNTest::TempFolder folder;
  Samples s = XNTest::Sine(4410, 1, 44100, 1000);
  Str name = folder.file("race.wav", XNTest::WavFile(16, 1, 44100, XNTest::Pcm16(s)));
  for (int round = 0; round < 20; round++) {
    SoundVoice v;
    v.name = name;
    SoundStream *a = nullptr, *b = nullptr;
    std::thread other([&] { a = &v.getStream(); });
    b = &v.getStream();
    other.join();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->info().size, 8820);
    EXPECT_EQ(&v.getStream(), a);
  }
}

// A handle's getter on this thread and the first refill on the sound thread open the stream at
// once: the voice keeps one stream, which plays.
TEST_F(SoundHandleThreaded, GetterAndRefillOpenOneStream) {
  const Str name = file(16, 1, 44100, 0.5);
  for (int round = 0; round < 10; round++) {
    Sound s;
    s.create(name);
    s.play();
    std::thread pass([] { SoundUpdate(); });
    const Flt length = s.length();
    pass.join();
    EXPECT_EQ(length, 0.5f);
    heard.clear();
    play(2000);
    EXPECT_TRUE(s.is());
    EXPECT_FALSE(silent(0, heard.size() / 2));
  }
}

// The handle's setters and getters on this thread while passes on another play short sounds to
// their end, where the sound thread stops them (closing the stream and resetting the record):
// nothing the handle reads or writes is torn or freed under it, and every sound still ends.
TEST_F(SoundHandleThreaded, SettersAndGettersWhileSoundsEnd) {
  const Str name = file(16, 1, 44100, 0.02);
  for (int round = 0; round < 20; round++) {
    Sound s;
    s.create(name, Vec(1, 0, 0), 2);
    s.play();
    std::atomic<bool> done{false};
    std::thread passes([&] {
      play(44100 * 3 / 10, 500);  // 0.3 s: the sound and its buffer's silence end on the way
      done = true;
    });
    Flt seen = 0;
    for (int i = 0; !done; i++) {
      switch (i % 3) {
        case 0: s.fadeOut(0.5f); break;
        case 1: s.fadeIn(0.5f); break;
        default: s.fadeInFromSilence(0.5f); break;
      }
      s.volume(0.5f + (i % 2) * 0.25f);
      s.pos(Vec(Flt(i % 5), 0, 0));
      s.speed(1);
      seen += s.volume() + s.pos().x + s.length() + Flt(s.frequency() + s.channels()) + Flt(s.name().length());
      seen += s.playing() + s.loop();
    }
    passes.join();
    EXPECT_GE(seen, 0);
    EXPECT_FALSE(s.is());
    EXPECT_EQ(s.length(), 0);  // the stopped record's stream is closed
  }
}
