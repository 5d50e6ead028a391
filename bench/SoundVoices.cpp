// The sound thread's passes keeping 16 or 64 voices playing for 10 s of audio on the null device
// (each voice's refill decoding its own stream of a 10-second stereo WAV or Ogg Vorbis file, 2D
// or 3D; the mixer rendering 1024-frame pieces, a pass before each), next to the same work done
// plainly in the same iterations: every stream decoded alone through SoundStream::read in
// buffer halves into a ring, and the plain mixing loop (SoundMixByHand.h) over as many rings.
// Counters: ms_thread and ms_plain per 10 s of audio, thread_vs_plain (the passes' time over
// the plain work's). Arguments: voices, kind (SOUND_CODEC), 3D.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SoundMixByHand.h"
#include "sound/SoundCore.h"
#include "sound/SoundDevice.h"
#include "sound/SoundKinds.h"
#include "sound/SoundNullDevice.h"
#include "sound/SoundStream.h"
#include "sound/SoundVoice.h"
#include "support/SoundFixtures.h"

using namespace XN;

namespace {
constexpr Int VoiceRate = 44100, VoiceSeconds = 10, VoicePiece = 1024;
constexpr Int VoiceFrames = 9172;  // a voice buffer of 208 ms, an even number of frames
using Clock = std::chrono::steady_clock;

// A folder of the system's temporary folder, removed when the program ends.
struct BenchFolder {
  std::filesystem::path path;
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "xn-sound-voices-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path = pattern;
  }
  ~BenchFolder() { std::filesystem::remove_all(path); }
  Str file(const std::string &name, const XNTest::Bytes &bytes) const {
    std::ofstream(path / name, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    return Str((path / name).string().c_str());  // an ASCII path
  }
};

// A 10-second stereo file of the kind in a folder that lasts for the program.
Str VoiceFile(Int kind) {
  static BenchFolder folder;
  XNTest::Samples s = XNTest::Sine(VoiceRate * VoiceSeconds, 2, VoiceRate, 440, 0.3);
  for (size_t i = 0; i < s.size(); i++) s[i] = Short(s[i] + Short(std::lround(2000 * std::sin(0.37 * Dbl(i)))));
  XNTest::Bytes bytes = kind == SOUND_VORBIS ? XNTest::VorbisFile(s, 2, VoiceRate)
                                             : XNTest::WavFile(16, 2, VoiceRate, XNTest::Pcm16(s));
  return folder.file(kind == SOUND_VORBIS ? "voice.ogg" : "voice.wav", bytes);
}

void SoundVoicesPass(benchmark::State &state) {
  const Int count = Int(state.range(0)), kind = Int(state.range(1));
  const Bool is3D = state.range(2);
  const Str name = VoiceFile(kind);
  SoundNullDevice device;
  SoundOutputUse(&device);
  SoundDeviceOpen();
  SoundInitialised = true;
  SoundCapacity(-1);  // every voice audible
  const Int total = VoiceRate * VoiceSeconds;
  Dbl ms[2] = {};  // the passes, the plain work
  Long checksum = 0;
  std::vector<MixHandChannel> hand(count);
  std::vector<Short> out(VoicePiece * 2);
  std::vector<Flt> sum;
  for (auto _ : state) {
    {
      SyncLocker lock(SoundVoiceLock);
      for (Int k = 0; k < count; k++) {
        SoundVoice &v = SoundVoices.New();
        v.name = name;
        v.playing = true;
        v.is3D = is3D;
        v.pos = Vec(Flt(k % 7) - 3, 0, Flt(k % 5) + 1);
      }
    }
    Clock::time_point t0 = Clock::now();
    for (Int done = 0; done < total; done += VoicePiece) {
      SoundUpdate();
      device.advance(VoicePiece);
    }
    Clock::time_point t1 = Clock::now();
    checksum += device.output()[0];
    {
      SyncLocker lock(SoundVoiceLock);
      SoundVoices.clear();
    }
    // The plain work: the streams decoded a half buffer at a time into rings, which the plain
    // loop mixes.
    Clock::time_point t2 = Clock::now();
    std::vector<SoundStream> streams(count);
    for (Int k = 0; k < count; k++) {
      streams[k].open(name);
      hand[k].samples.assign(size_t(VoiceFrames) * 2, 0);
      hand[k].cursor = 0;
      hand[k].step = 1ull << 32;
      hand[k].left = hand[k].right = 0.5f;
      hand[k].fold = is3D;
    }
    Int written = 0;  // frames decoded into the rings
    for (Int done = 0; done < total; done += VoicePiece) {
      while (written < done + VoiceFrames) {
        const Int at = written % VoiceFrames, n = VoiceFrames / 2;
        for (Int k = 0; k < count; k++) {
          Byte *to = reinterpret_cast<Byte *>(hand[k].samples.data() + at * 2);
          for (Int filled = 0, got; filled < n * 4; filled += got) {
            got = streams[k].read(to + filled, n * 4 - filled);
            if (got <= 0) {
              std::memset(to + filled, 0, size_t(n * 4 - filled));  // silence after the end
              break;
            }
          }
        }
        written += n;
      }
      MixByHand(hand, out.data(), VoicePiece, sum);
    }
    Clock::time_point t3 = Clock::now();
    checksum += out[0];
    ms[0] += std::chrono::duration<Dbl, std::milli>(t1 - t0).count();
    ms[1] += std::chrono::duration<Dbl, std::milli>(t3 - t2).count();
    state.SetIterationTime(std::chrono::duration<Dbl>(t1 - t0).count());
  }
  benchmark::DoNotOptimize(checksum);
  SoundCoreShut();
  SoundOutputUse(nullptr);
  SoundCapacity(16);
  const Dbl it = Dbl(state.iterations());
  state.counters["ms_thread"] = ms[0] / it;
  state.counters["ms_plain"] = ms[1] / it;
  state.counters["thread_vs_plain"] = ms[1] > 0 ? ms[0] / ms[1] : 0;
}
}  // namespace

BENCHMARK(SoundVoicesPass)
    ->ArgsProduct({{16, 64}, {SOUND_WAV, SOUND_VORBIS}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
