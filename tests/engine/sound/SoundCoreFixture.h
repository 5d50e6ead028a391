#pragma once
// What the sound core tests share: the engine clock moved by hand, the null device installed as
// the output, records added to the core's list, a WAV file of a given length, and a refill that
// counts its calls and threads and, when asked, gives records a playing buffer.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>

#include "engine/file/FileTestSupport.h"
#include "services/Time.h"
#include "sound/SoundCore.h"
#include "sound/SoundDevice.h"
#include "sound/SoundNullDevice.h"
#include "sound/SoundVoice.h"
#include "support/SoundSignals.h"

namespace XNTest {
inline std::atomic<XN::ULong> SoundClockNs{0};
inline XN::ULong SoundClock() { return SoundClockNs.load(); }

// Counts refills and their thread indexes; with buffers set, a record's first refill gives it a
// looping 16-bit mono buffer of 1000 frames at 44100 Hz, playing.
struct CountingRefill : XN::SoundRefillCalls {
  std::atomic<int> calls{0};
  std::mutex lock;
  std::set<int> threads;
  bool buffers = false;

  void refill(XN::SoundVoice &v, XN::Int thread) override {
    calls++;
    {
      std::lock_guard<std::mutex> g(lock);
      threads.insert(thread);
    }
    if (buffers && !v.started && v.buffer.create(44100, 16, 1, 2000, v.is3D)) {
      v.buffer.play(true);
      v.started = true;
    }
  }
};

class SoundCoreTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_clock_ = XN::TimeClass::SetClock(SoundClock);
    SoundClockNs = 0;
    XN::Time.create();
    XN::SoundOutputUse(&device);
    XN::SoundRefillCallsSet(&refill);
    XN::SoundGroupBonus[XN::SOUND_GROUP_MUSIC] = 1;
  }
  void TearDown() override {
    XN::SoundCoreShut();  // every record goes, the device closes, a running thread ends
    XN::SoundOutputUse(nullptr);
    XN::SoundRefillCallsSet(nullptr);
    XN::SoundCapacity(16);
    XN::SoundMinPriority(0.03f);
    XN::SoundUpdateThreads(1);
    XN::TimeClass::SetClock(saved_clock_);
    XN::Time.create();
  }
  // Moves the clock by seconds.
  static void advance(double seconds) { SoundClockNs += XN::ULong(seconds * 1e9 + 0.5); }
  // A playing record of the core's list.
  static XN::SoundVoice &voice(XN::Flt volume = 1, XN::Byte group = XN::SOUND_GROUP_FX, bool loop = true) {
    XN::SyncLocker lock(XN::SoundVoiceLock);
    XN::SoundVoice &v = XN::SoundVoices.New();
    v.playing = true;
    v.volume = volume;
    v.group = group;
    v.loop = loop;
    return v;
  }
  static bool audible(const XN::SoundVoice &v) {
    for (XN::SoundVoice *a : XN::SoundAudible)
      if (a == &v) return true;
    return false;
  }
  // A 16-bit mono WAV file of the length at 44100 Hz in the test's folder.
  XN::Str wav(double seconds) {
    Bytes data = Pcm16(Sine(int(seconds * 44100), 1, 44100, 1000));
    return folder.file("tone.wav", WavFile(16, 1, 44100, data));
  }

  XN::SoundNullDevice device;
  CountingRefill refill;
  TempFolder folder;

 private:
  XN::TimeClass::Clock saved_clock_ = nullptr;
};
}  // namespace XNTest
