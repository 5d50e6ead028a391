#pragma once
// Checks of what an output played for the tone programs: a 1000 Hz sine of amplitude 0.5
// (SoundSignals.h's Sine), one second long, played at volume 0.5 in the middle of a 2D output
// with a pause of half a second after its first half second.
#include <gtest/gtest.h>

#include <cmath>

#include "support/SoundSignals.h"

namespace XNTest {
struct ToneRun {
  size_t from, to;  // frames
};

// The longest run of frames from..to whose left sample is 0.
inline ToneRun LongestSilence(const Samples &stereo, size_t from, size_t to) {
  ToneRun best{from, from};
  for (size_t i = from; i < to;) {
    size_t j = i;
    while (j < to && !stereo[j * 2]) j++;
    if (j - i > best.to - best.from) best = {i, j};
    i = j + 1;
  }
  return best;
}

// The left channel's frequency from its first and last rising zero crossing inside the run.
inline double CrossingHz(const Samples &stereo, ToneRun run, int rate) {
  double first = -1, last = -1;
  int count = 0;
  for (size_t i = run.from + 1; i < run.to; i++) {
    if (stereo[(i - 1) * 2] < 0 && stereo[i * 2] >= 0) {
      if (first < 0) first = double(i);
      last = double(i);
      count++;
    }
  }
  return count > 1 ? (count - 1) * rate / (last - first) : 0;
}

inline double LeftRms(const Samples &stereo, ToneRun run) {
  double sum = 0;
  for (size_t i = run.from; i < run.to; i++) sum += double(stereo[i * 2]) * stereo[i * 2];
  return run.to > run.from ? std::sqrt(sum / double(run.to - run.from)) : 0;
}

// The tone sounds for 1 s in all at 1000 +- 5 Hz and at volume 0.5 (-670 hundredths: gain
// 0.462) within 2%, around a silence of 0.5 +- pause_tolerance seconds.
inline void ExpectPausedTone(const Samples &stereo, int rate, double pause_tolerance) {
  const size_t frames = stereo.size() / 2;
  size_t start = 0, end = frames;
  while (start < frames && !stereo[start * 2]) start++;
  while (end > start && !stereo[(end - 1) * 2]) end--;
  ASSERT_LT(start, end) << "nothing was heard";
  ToneRun pause = LongestSilence(stereo, start, end);
  EXPECT_NEAR(double(pause.to - pause.from) / rate, 0.5, pause_tolerance);
  EXPECT_NEAR(double(end - start - (pause.to - pause.from)) / rate, 1.0, pause_tolerance);
  const double gain = std::pow(10.0, -670 / 2000.0) * std::sqrt(0.5);  // the volume, the middle pan
  const double want = 0.5 * 32767 * gain / std::sqrt(2.0);
  const size_t margin = size_t(rate / 100);  // away from the edges of each sounding part
  for (ToneRun part : {ToneRun{start + margin, pause.from - margin}, ToneRun{pause.to + margin, end - margin}}) {
    ASSERT_LT(part.from + rate / 10, part.to);
    EXPECT_NEAR(CrossingHz(stereo, part, rate), 1000, 5);
    EXPECT_NEAR(LeftRms(stereo, part) / want, 1, 0.02);
  }
}
}  // namespace XNTest
