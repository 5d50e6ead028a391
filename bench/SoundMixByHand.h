#pragma once
// The benchmarks' plain mixing loop, the yardstick of the sound mixer and of the sound thread's
// passes: looping 16-bit stereo channels resampled linearly at their own steps (32.32 fixed
// point), each with a left and right gain (a 3D one folded to its mean), summed in floats and
// saturated.
#include <algorithm>
#include <vector>

#include "base/Types.h"

namespace XN {
struct MixHandChannel {
  std::vector<Short> samples;
  ULong cursor = 0, step = 0;
  Flt left = 0, right = 0;
  Bool fold = false;
};

// One channel after another into a float sum, then saturated.
inline void MixByHand(std::vector<MixHandChannel> &channels, Short *out, Int frames, std::vector<Flt> &sum) {
  sum.assign(size_t(frames) * 2, 0.0f);
  for (MixHandChannel &h : channels) {
    const Short *s = h.samples.data();
    const ULong count = h.samples.size() / 2, end = count << 32;
    ULong c = h.cursor;
    for (Int i = 0; i < frames; i++) {
      ULong f = c >> 32, g = f + 1 < count ? f + 1 : 0;
      Flt t = Flt(c & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
      Flt l = s[f * 2] + (s[g * 2] - s[f * 2]) * t;
      Flt r = s[f * 2 + 1] + (s[g * 2 + 1] - s[f * 2 + 1]) * t;
      if (h.fold) l = r = (l + r) * 0.5f;
      sum[i * 2] += l * h.left;
      sum[i * 2 + 1] += r * h.right;
      c += h.step;
      if (c >= end) c %= end;
    }
    h.cursor = c;
  }
  for (size_t i = 0; i < sum.size(); i++) {
    Flt v = std::clamp(sum[i], -32768.0f, 32767.0f);
    out[i] = Short(v >= 0 ? v + 0.5f : v - 0.5f);
  }
}

}  // namespace XN
