// Ogg Opus streams through libopusfile, reading the File through callbacks. Opus decodes at
// 48000 Hz; a file of more than two channels is read down-mixed to stereo.
#include <opus/opusfile.h>

#include <algorithm>
#include <cstdio>

#include "file/File.h"
#include "sound/SoundDecoder.h"
#include "sound/SoundStreamInfo.h"

namespace XN {
namespace {
constexpr Int OpusRate = 48000;

struct OpusStreamDecoder final : SoundDecoder {
  File &file;
  OggOpusFile *of = nullptr;
  Byte channels = 0;

  explicit OpusStreamDecoder(File &f) : file(f) {}
  ~OpusStreamDecoder() override { op_free(of); }

  // Mono streams take only mono links' samples; stereo ones every link's, mixed to stereo.
  Int read(Ptr data, Int size) override {
    opus_int16 *pcm = static_cast<opus_int16 *>(data);
    if (channels == 2) {
      // The size is passed in 16-bit values but the result counts samples per channel: 4096 bytes
      // are 2048 values, so at most 1024 stereo samples of 4 bytes come back.
      int samples = op_read_stereo(of, pcm, size / 2);
      return samples > 0 ? samples * 4 : samples;
    }
    int link = 0, samples = op_read(of, pcm, size / 2, &link);
    if (samples <= 0) return samples;
    // op_read lays samples out by the channel count of the link they came from, so that link is
    // checked before counting 2 bytes a sample.
    return op_channel_count(of, link) == 1 ? samples * 2 : 0;
  }
  Bool seek(Long sample, Long) override { return op_pcm_seek(of, sample) == 0; }

  static int Read(void *stream, unsigned char *ptr, int n) {
    return static_cast<OpusStreamDecoder *>(stream)->file.getBytes(ptr, n);
  }
  static int Seek(void *stream, opus_int64 offset, int origin) {
    File &f = static_cast<OpusStreamDecoder *>(stream)->file;
    // Any origin other than SEEK_CUR or SEEK_END counts from 0; SEEK_END with offset -100 in a
    // 1000-byte file lands at 900.
    Long base = origin == SEEK_CUR ? f.pos() : origin == SEEK_END ? f.size() : 0;
    return f.pos(base + offset) ? 0 : -1;
  }
  static opus_int64 Tell(void *stream) { return static_cast<OpusStreamDecoder *>(stream)->file.pos(); }
  // op_free calls this, but the File is only borrowed, so it stays open.
  static int Close(void *) { return 0; }
};
}  // namespace

std::unique_ptr<SoundDecoder> OpusDecoderOpen(File &f, SoundStreamInfo &info) {
  auto d = std::make_unique<OpusStreamDecoder>(f);
  const OpusFileCallbacks callbacks = {OpusStreamDecoder::Read, OpusStreamDecoder::Seek, OpusStreamDecoder::Tell,
                                       OpusStreamDecoder::Close};
  if (!(d->of = op_open_callbacks(d.get(), &callbacks, nullptr, 0, nullptr))) return nullptr;
  ogg_int64_t samples = op_pcm_total(d->of, -1);
  // A negative total is an error code, as for a stream that cannot be sought; returning drops d,
  // whose destructor frees the opened stream.
  if (samples < 0) return nullptr;
  d->channels = Byte(std::min(op_channel_count(d->of, 0), 2));
  info.frequency = OpusRate;
  info.bytes = 2;
  info.channels = d->channels;
  info.block = Byte(2 * d->channels);
  info.size = samples * info.block;
  // Average rate over the whole file: 1000000 bytes holding 2880000 samples (60 seconds) give
  // 133333 bits per second. The test for 0 samples avoids a division by zero.
  ULong rate = samples ? ULong(f.size()) * 8 * OpusRate / ULong(samples) : 0;
  info.bitRate = Int(std::min<ULong>(rate, 0x7FFFFFFF));
  return d;
}
}  // namespace XN
