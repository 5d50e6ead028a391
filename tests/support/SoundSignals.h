#pragma once
// Known signals for the sound tests and benchmarks, as 16-bit interleaved PCM, their bytes in the
// engine's forms (8-bit unsigned, 16-bit little-endian, a WAV file written by WavSaveHeader), and
// the measures the lossy kinds are compared by: the peak frequency and the correlation with the
// source.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "file/File.h"
#include "sound/SoundStream.h"
#include "sound/WavHeader.h"
#include "support/Bytes.h"

namespace XNTest {
using Samples = std::vector<XN::Short>;  // interleaved

// A sine of hz at amplitude amp (of 32767) in every channel.
inline Samples Sine(int frames, int channels, int frequency, double hz, double amp = 0.5) {
  Samples s(size_t(frames) * channels);
  for (int i = 0; i < frames; i++)
    for (int c = 0; c < channels; c++)
      s[size_t(i) * channels + c] = XN::Short(std::lround(amp * 32767 * std::sin(2 * M_PI * hz * i / frequency)));
  return s;
}
// Every sample a different value: sample i of channel c is (i x 7 + c x 1000) wrapped to 16 bits.
inline Samples Ramp(int frames, int channels) {
  Samples s(size_t(frames) * channels);
  for (int i = 0; i < frames; i++)
    for (int c = 0; c < channels; c++) s[size_t(i) * channels + c] = XN::Short(XN::UShort(i * 7 + c * 1000));
  return s;
}

inline Bytes Pcm16(const Samples &s) {
  Bytes b(s.size() * 2);
  std::memcpy(b.data(), s.data(), b.size());
  return b;
}
// The high byte of each sample as unsigned 8-bit PCM (sample / 256 + 128).
inline Bytes Pcm8(const Samples &s) {
  Bytes b(s.size());
  for (size_t i = 0; i < s.size(); i++) b[i] = XN::Byte((s[i] >> 8) + 128);
  return b;
}
inline Samples FromPcm16(const Bytes &b) {
  Samples s(b.size() / 2);
  std::memcpy(s.data(), b.data(), s.size() * 2);
  return s;
}

// The bytes written to a growing memory File by write(f).
template <typename Write> Bytes MemFileBytes(Write write) {
  XN::File f;
  f.writeMem();
  write(f);
  const XN::Byte *data = f.memData();
  return Bytes(data, data + f.size());
}

// A PCM WAV file of the data.
inline Bytes WavFile(int bits, int channels, int frequency, const Bytes &data) {
  return MemFileBytes([&](XN::File &f) {
    XN::WavSaveHeader(f, bits, channels, frequency, XN::Int(data.size()));
    f.put(data.data(), XN::Int(data.size()));
  });
}

// Everything the stream gives from its position, in reads of `piece` bytes.
inline Bytes ReadAll(XN::SoundStream &s, int piece = 16384) {
  Bytes out, buf(size_t(piece) + 1);
  for (;;) {
    XN::Int n = s.read(buf.data(), piece);
    if (n <= 0) break;
    out.insert(out.end(), buf.begin(), buf.begin() + n);
  }
  return out;
}

// The power of channel c at hz (Goertzel).
inline double PowerAt(const Samples &s, int channels, int c, int frequency, double hz) {
  double w = 2 * std::cos(2 * M_PI * hz / frequency), s1 = 0, s2 = 0;
  for (size_t i = size_t(c); i < s.size(); i += size_t(channels)) {
    double s0 = s[i] + w * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return s1 * s1 + s2 * s2 - w * s1 * s2;
}
// The frequency of channel c with the most power among lo..hi in steps of step Hz.
inline double PeakHz(const Samples &s, int channels, int c, int frequency, double lo, double hi, double step) {
  double best = lo, best_power = -1;
  for (double hz = lo; hz <= hi; hz += step)
    if (double p = PowerAt(s, channels, c, frequency, hz); p > best_power) best_power = p, best = hz;
  return best;
}
// The largest normalised correlation of a with b shifted by 0..max_shift samples (a decoder's
// delay), over the samples both hold.
inline double Correlation(const Samples &a, const Samples &b, int max_shift = 0) {
  double best = -1;
  for (int shift = 0; shift <= max_shift; shift++) {
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i + size_t(shift) < a.size() && i < b.size(); i++) {
      double x = a[i + size_t(shift)], y = b[i];
      ab += x * y, aa += x * x, bb += y * y;
    }
    if (aa > 0 && bb > 0) best = std::max(best, ab / std::sqrt(aa * bb));
  }
  return best;
}
}  // namespace XNTest
