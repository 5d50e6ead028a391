// Decoding a 60-second stereo fixture of each library kind through SoundStream::read in 16 KiB
// reads, next to the library's own decode loop over the same bytes in memory (ov_read,
// op_read_stereo, FLAC__stream_decoder_process_single with its frames interleaved to 16 bits,
// mpg123_read), in the same iterations: `speed` is the library's time over the stream's (1.0:
// as fast). Each pass opens and decodes the whole file. Arguments: the kind (SOUND_CODEC).
#include <FLAC/stream_decoder.h>
#include <benchmark/benchmark.h>
#include <mpg123.h>
#include <opus/opusfile.h>
#include <vorbis/vorbisfile.h>

#include <chrono>
#include <cstdio>

#include "sound/SoundKinds.h"
#include "sound/SoundStream.h"
#include "support/SoundFixtures.h"

using namespace XN;
using namespace XNTest;

namespace {
// Makes a minute of synthetic sound, encodes it to a file image in memory and times two decoders
// on that image in each iteration. Fixture keeps one encoded file per kind. StreamDecode and the
// four direct decoders share one signature and return the decoded bytes, so SoundDecode can pick
// the direct one by kind and compare it with the stream. Both write to the same buffer, whose
// contents are overwritten as decoding goes on. MemReader stands in for a file in the Vorbis and
// FLAC callbacks.
constexpr int SoundBenchSeconds = 60;
// In bytes: 16384 hold 4096 stereo frames of 16-bit samples.
constexpr int SoundBenchRead = 16384;

// Three tones and a little noise, so the encoders have something to code.
Samples MusicLike(int frequency) {
  // At 44100 Hz this is 2646000 frames, or 10584000 bytes of decoded stereo.
  const int frames = frequency * SoundBenchSeconds;
  Samples s(size_t(frames) * 2);
  uint32_t seed = 1;
  for (int i = 0; i < frames; i++) {
    double t = double(i) / frequency;
    for (int c = 0; c < 2; c++) {
      // Unsigned arithmetic wraps, and the fixed start value gives the same noise on each run. The
      // step is taken per channel, so left and right get different noise.
      seed = seed * 1664525u + 1013904223u;
      // The amplitudes add up to 0.62, so a sample stays within about 20316 and can't overflow a
      // Short. Adding c to the phase of the first tone makes the channels differ.
      double v = 0.3 * std::sin(2 * M_PI * 220 * t + c) + 0.2 * std::sin(2 * M_PI * 1375 * t) +
                 0.1 * std::sin(2 * M_PI * 5100 * t * (1 + 0.1 * std::sin(t))) + 0.02 * (double(seed >> 16) / 32768 - 1);
      s[size_t(i) * 2 + size_t(c)] = Short(std::lround(v * 32767));
    }
  }
  return s;
}

// An empty entry means the file isn't made yet; later calls return the stored one. The kind is
// used as an index, so it must lie below SOUND_DYNAMIC.
const Bytes &Fixture(Int kind) {
  static Bytes files[SOUND_DYNAMIC];
  Bytes &f = files[kind];
  if (f.empty()) {
    // Opus decodes at 48000 Hz, so its samples are generated at that rate, which gives 2880000
    // frames.
    int frequency = kind == SOUND_OPUS ? 48000 : 44100;
    Samples s = MusicLike(frequency);
    f = kind == SOUND_FLAC     ? FlacFile(s, 2, frequency)
        : kind == SOUND_VORBIS ? VorbisFile(s, 2, frequency)
        : kind == SOUND_OPUS   ? XNTest::OggOpusFile(s, 2)
                               : Mp3File(s, 2, frequency);
  }
  return f;
}

Long StreamDecode(const Bytes &file, Byte *buf) {
  SoundStream s;
  if (!s.openMem(file.data(), Int(file.size()))) return -1;
  Long total = 0;
  for (Int n; (n = s.read(buf, SoundBenchRead)) > 0;) total += n;
  return total;
}

// Holds a reference, so the bytes must outlive the reader.
struct MemReader {
  const Bytes &file;
  size_t pos = 0;
  size_t read(void *out, size_t n) {
    // Cut to what is left, so a read at the end returns 0, which the callbacks pass on as the end
    // of the data.
    n = std::min(n, file.size() - pos);
    std::memcpy(out, file.data() + pos, n);
    pos += n;
    return n;
  }
  int seek(long long offset, int origin) {
    // Signed arithmetic lets a target before the start show as negative before it becomes a
    // size_t. In a file of 1000 bytes, -100 from SEEK_END gives 900.
    long long base = origin == SEEK_CUR ? (long long)pos : origin == SEEK_END ? (long long)file.size() : 0;
    if (base + offset < 0) return -1;
    pos = size_t(base + offset);
    return 0;
  }
};

Long VorbisDirect(const Bytes &file, Byte *buf) {
  MemReader r{file};
  // The read callback answers in items, hence the division by size. The close callback is null
  // because the caller owns the bytes; seek and tell let the library treat the source as seekable.
  ov_callbacks cb = {[](void *p, size_t size, size_t count, void *src) { return static_cast<MemReader *>(src)->read(p, size * count) / size; },
                     [](void *src, ogg_int64_t offset, int origin) { return static_cast<MemReader *>(src)->seek(offset, origin); },
                     nullptr, [](void *src) { return long(static_cast<MemReader *>(src)->pos); }};
  OggVorbis_File vf;
  if (ov_open_callbacks(&r, &vf, nullptr, 0, cb) < 0) return -1;
  Long total = 0;
  int link;
  // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples. One call may return less
  // than the buffer holds, so the loop runs until 0 or an error code.
  for (long n; (n = ov_read(&vf, reinterpret_cast<char *>(buf), SoundBenchRead, 0, 2, 1, &link)) > 0;) total += n;
  ov_clear(&vf);
  return total;
}

Long OpusDirect(const Bytes &file, Byte *buf) {
  ::OggOpusFile *of = op_open_memory(file.data(), file.size(), nullptr);
  if (!of) return -1;
  Long total = 0;
  // The capacity is counted in 16-bit values, 8192 here, but the result is in frames of two
  // channels, 4 bytes each: 960 frames add 3840 bytes.
  for (int n; (n = op_read_stereo(of, reinterpret_cast<opus_int16 *>(buf), SoundBenchRead / 2)) > 0;) total += n * 4;
  op_free(of);
  return total;
}

// Passed to the FLAC callbacks as their client pointer, so it must live until the decoder is
// deleted.
struct FlacDirectState {
  MemReader reader;
  Short *out;
  Long total = 0;
};
Long FlacDirect(const Bytes &file, Byte *buf) {
  FlacDirectState st{{file}, reinterpret_cast<Short *>(buf)};
  FLAC__StreamDecoder *d = FLAC__stream_decoder_new();
  // On entry n holds the room in b, on return the bytes delivered.
  auto read = [](const FLAC__StreamDecoder *, FLAC__byte b[], size_t *n, void *c) {
    *n = static_cast<FlacDirectState *>(c)->reader.read(b, *n);
    return *n ? FLAC__STREAM_DECODER_READ_STATUS_CONTINUE : FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
  };
  // The library hands over one array per channel, interleaved here. Each frame starts again at the
  // beginning of out, so the buffer must hold the largest block; 4096 stereo samples add 16384
  // bytes to the total.
  auto write = [](const FLAC__StreamDecoder *, const FLAC__Frame *frame, const FLAC__int32 *const b[], void *c) {
    FlacDirectState &s = *static_cast<FlacDirectState *>(c);
    unsigned n = frame->header.blocksize, channels = frame->header.channels;
    for (unsigned i = 0; i < n; i++)
      for (unsigned ch = 0; ch < channels; ch++) s.out[i * channels + ch] = Short(b[ch][i]);
    s.total += Long(n) * channels * 2;
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
  };
  auto error = [](const FLAC__StreamDecoder *, FLAC__StreamDecoderErrorStatus, void *) {};
  // Has to come before the decoder is initialised. It keeps the checksum of the decoded sound out
  // of the library's time.
  FLAC__stream_decoder_set_md5_checking(d, false);
  // The null callbacks are optional ones such as seek and metadata; the data is read straight
  // through.
  FLAC__stream_decoder_init_stream(d, read, nullptr, nullptr, nullptr, nullptr, write, nullptr, error, &st);
  // A call handles one metadata block or one frame and also succeeds at the end of the stream, so
  // the state must be checked as well.
  while (FLAC__stream_decoder_process_single(d) &&
         FLAC__stream_decoder_get_state(d) != FLAC__STREAM_DECODER_END_OF_STREAM) {
  }
  FLAC__stream_decoder_finish(d);
  FLAC__stream_decoder_delete(d);
  return st.total;
}

Long Mp3Direct(const Bytes &file, Byte *buf) {
  mpg123_handle *mh = mpg123_new(nullptr, nullptr);
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  // Clears the accepted formats so that the next call leaves a single one, matching the MP3
  // fixture's rate and channels.
  mpg123_format_none(mh);
  mpg123_format(mh, 44100, MPG123_STEREO, MPG123_ENC_SIGNED_16);
  mpg123_open_feed(mh);
  mpg123_feed(mh, file.data(), file.size());
  Long total = 0;
  for (;;) {
    size_t done = 0;
    int r = mpg123_read(mh, buf, SoundBenchRead, &done);
    // Counted before the result is examined, because a call that ends the loop may still have
    // delivered bytes.
    total += Long(done);
    // A new format is a notice, not an end. With the whole file fed at once, the loop normally
    // stops when the library asks for more data.
    if (r != MPG123_OK && r != MPG123_NEW_FORMAT) break;
  }
  mpg123_delete(mh);
  return total;
}

void SoundDecode(benchmark::State &state) {
  const Int kind = Int(state.range(0));
  const Bytes &file = Fixture(kind);
  Long (*direct)(const Bytes &, Byte *) = kind == SOUND_FLAC     ? FlacDirect
                                          : kind == SOUND_VORBIS ? VorbisDirect
                                          : kind == SOUND_OPUS   ? OpusDirect
                                                                 : Mp3Direct;
  // Room for a FLAC frame of up to 65535 samples of two 16-bit channels.
  static Byte buf[65536 * 4];
  Dbl stream_s = 0, library_s = 0;
  // Assigned in each iteration, not summed, so they hold the sizes of the last pass.
  Long stream_bytes = 0, library_bytes = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    stream_bytes = StreamDecode(file, buf);
    auto t1 = std::chrono::steady_clock::now();
    library_bytes = direct(file, buf);
    auto t2 = std::chrono::steady_clock::now();
    stream_s += std::chrono::duration<Dbl>(t1 - t0).count();
    library_s += std::chrono::duration<Dbl>(t2 - t1).count();
    // The stream's time alone is reported as the iteration time; the library's time shows in the
    // counters.
    state.SetIterationTime(std::chrono::duration<Dbl>(t1 - t0).count());
  }
  if (stream_bytes <= 0 || library_bytes <= 0) state.SkipWithError("a decoder failed");
  state.SetLabel(SoundCodecName(kind));
  // With 30 ms for the library and 40 ms for the stream this gives 0.75.
  state.counters["speed"] = library_s / stream_s;
  state.counters["stream_ms"] = stream_s * 1000 / Dbl(state.iterations());
  state.counters["library_ms"] = library_s * 1000 / Dbl(state.iterations());
  state.counters["decoded_MiB"] = Dbl(stream_bytes) / (1 << 20);
  state.counters["library_MiB"] = Dbl(library_bytes) / (1 << 20);
}
}  // namespace

// UseManualTime makes the benchmark take the time given to SetIterationTime, without which the
// library's pass would be counted too.
BENCHMARK(SoundDecode)->Arg(SOUND_FLAC)->Arg(SOUND_VORBIS)->Arg(SOUND_OPUS)->Arg(SOUND_MP3)->UseManualTime()->Unit(benchmark::kMillisecond);
