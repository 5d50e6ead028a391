#pragma once
// The sound core with the voices' own refill on an open null device: WAV files of a format,
// voices of the list, passes run as the device plays, and what it played.
#include <algorithm>

#include "base/Atomic.h"
#include "engine/sound/SoundCoreFixture.h"
#include "sound/SoundVoice.h"

namespace XNTest {
constexpr XN::Flt PanGain = 0.70710678f;  // a 2D channel in the middle

struct PlayingCore : SoundCoreTest {
  Samples heard;  // every frame the device played, interleaved stereo

  void SetUp() override {
    SoundCoreTest::SetUp();
    XN::SoundRefillCallsSet(nullptr);  // the voices' own refill
    XN::SoundInitialised = true;       // cleared again by the shut-down of TearDown
    ASSERT_TRUE(XN::SoundDeviceOpen());
    XN::SoundUpdate();
  }
  // A WAV file of the format holding a 1000 Hz sine of the length.
  XN::Str file(int bits, int channels, int frequency, double seconds, const char *name = "sound.wav") {
    Samples s = Sine(int(seconds * frequency), channels, frequency, 1000);
    return folder.file(name, WavFile(bits, channels, frequency, bits == 8 ? Pcm8(s) : Pcm16(s)));
  }
  XN::SoundVoice &voiceOf(const XN::Str &name, bool loop, XN::Flt time = 0) {
    XN::SoundVoice &v = voice(1, XN::SOUND_GROUP_FX, loop);
    v.name = name;
    if (time) {
      v.storeTime(time);
      XN::AtomicSetBits(v.changes, XN::SOUND_CHANGE_TIME | XN::SOUND_CHANGE_TIME_SETTING);
    }
    return v;
  }
  // Plays frames in steps (at most a half buffer), the clock moving alike, a pass after each.
  void play(int frames, int step = 1000) {
    for (int done = 0; done < frames; done += step) {
      int n = std::min(step, frames - done);
      advance(n / 44100.0);
      device.advance(n);
      heard.insert(heard.end(), device.output().begin(), device.output().end());
      XN::SoundUpdate();
    }
  }
  // Whether the left channel of frames from..to of what was heard is silent.
  bool silent(size_t from, size_t to) const {
    for (size_t i = from; i < to; i++)
      if (heard[i * 2]) return false;
    return true;
  }
};
}  // namespace XNTest
