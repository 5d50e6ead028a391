// The software mixer rendering one second of output (in the 1024-frame pieces an SDL device
// asks for) from 16 or 64 looping 16-bit stereo channels, 2D or 3D, each at its own frequency so
// every one is resampled, on the null device; beside it a plain loop written here that does the
// same linear resampling, gains and saturation over the same samples, and SDL's
// SDL_MixAudioFormat mixing the 2D channels' samples unresampled at their volume. The three run
// in every iteration, in turn. Counters: ms_mixer, ms_loop, ms_sdl (2D only) per second of
// output, and loop_vs_mixer (the loop's time over the mixer's).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "sound/SoundMixer.h"
#include "sound/SoundNullDevice.h"
#include "SoundMixByHand.h"

using namespace XN;

namespace {
constexpr Int MixRate = 44100, MixPiece = 1024, MixFrames = 9172;

void SoundMixRender(benchmark::State &state) {
  const Int count = Int(state.range(0));
  const Bool is3D = state.range(1);
  SoundMixer mixer(MixRate);
  SoundNullDevice device;
  device.open(mixer);
  std::vector<MixHandChannel> hand(count);
  std::vector<SoundChannel *> channels(count);
  for (Int k = 0; k < count; k++) {
    MixHandChannel &h = hand[k];
    h.samples.resize(MixFrames * 2);
    for (Int i = 0; i < MixFrames * 2; i++) h.samples[i] = Short(std::lround(8000 * std::sin(0.01 * (k + 1) * i)));
    SoundChannel *c = channels[k] = mixer.create(MixRate, 16, 2, MixFrames * 4, is3D, SOUND_3D_PLAIN);
    Long n;
    Ptr p = c->lock(0, -1, n);
    std::memcpy(p, h.samples.data(), n);
    c->unlock();
    const Int hz = 22050 + 997 * k;
    c->frequency(hz);
    c->volume(-100 * (k % 10));
    c->pan(-10000 + 20000 * k / count);
    c->pos(Vec(Flt(k % 7) - 3, 0, Flt(k % 5) + 1));
    c->play(true);
    h.step = (ULong(hz) << 32) / ULong(MixRate);
    h.fold = is3D;
  }
  mixer.commitDeferred();
  for (Int k = 0; k < count; k++) channels[k]->gains(hand[k].left, hand[k].right);  // the same levels
  std::vector<Short> out(MixPiece * 2);
  std::vector<Flt> sum;
  using Clock = std::chrono::steady_clock;
  Dbl ms[3] = {};
  Long checksum = 0;
  for (auto _ : state) {
    Clock::time_point t0 = Clock::now();
    for (Int done = 0; done < MixRate; done += MixPiece) mixer.render(out.data(), std::min(MixPiece, MixRate - done));
    Clock::time_point t1 = Clock::now();
    checksum += out[0];
    for (Int done = 0; done < MixRate; done += MixPiece) MixByHand(hand, out.data(), std::min(MixPiece, MixRate - done), sum);
    Clock::time_point t2 = Clock::now();
    checksum += out[0];
    Clock::time_point t3 = t2;
    if (!is3D) {
      for (Int done = 0; done < MixRate; done += MixPiece) {
        Int frames = std::min(MixPiece, MixRate - done);
        std::memset(out.data(), 0, size_t(frames) * 4);
        for (MixHandChannel &h : hand)
          SDL_MixAudioFormat(reinterpret_cast<Uint8 *>(out.data()), reinterpret_cast<const Uint8 *>(h.samples.data() + (done % (MixFrames - MixPiece)) * 2),
                             AUDIO_S16SYS, Uint32(frames) * 4, SDL_MIX_MAXVOLUME / 2);
      }
      t3 = Clock::now();
      checksum += out[0];
    }
    ms[0] += std::chrono::duration<Dbl, std::milli>(t1 - t0).count();
    ms[1] += std::chrono::duration<Dbl, std::milli>(t2 - t1).count();
    ms[2] += std::chrono::duration<Dbl, std::milli>(t3 - t2).count();
    state.SetIterationTime(std::chrono::duration<Dbl>(t1 - t0).count());
  }
  benchmark::DoNotOptimize(checksum);
  const Dbl it = Dbl(state.iterations());
  state.counters["ms_mixer"] = ms[0] / it;
  state.counters["ms_loop"] = ms[1] / it;
  if (!is3D) state.counters["ms_sdl"] = ms[2] / it;
  state.counters["loop_vs_mixer"] = ms[0] > 0 ? ms[1] / ms[0] : 0;
}
}  // namespace

BENCHMARK(SoundMixRender)->Args({16, 0})->Args({64, 0})->Args({16, 1})->Args({64, 1})->UseManualTime()->Unit(benchmark::kMillisecond);
