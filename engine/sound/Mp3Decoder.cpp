// MP3 streams through libmpg123, reading the File through a replaced reader. The output is
// signed 16-bit at the stream's own rate and channel count; the length is scanned exactly at
// open (with the encoder's delay and padding taken off when the file tells them). A file must
// start with an ID3v2 tag or a frame (Mp3Start).
#include <mpg123.h>

#include <algorithm>

#include "file/File.h"
#include "sound/SoundDecoder.h"
#include "sound/SoundLibraries.h"
#include "sound/SoundStreamInfo.h"

namespace XN {
namespace {
struct Mp3Decoder final : SoundDecoder {
  File &file;
  mpg123_handle *mh = nullptr;

  explicit Mp3Decoder(File &f) : file(f) {}
  ~Mp3Decoder() override { mpg123_delete(mh); }

  Int read(Ptr data, Int size) override {
    size_t done = 0;
    int result = mpg123_read(mh, data, size_t(size), &done);
    return result == MPG123_OK || result == MPG123_DONE ? Int(done) : 0;
  }
  Bool seek(Long sample, Long) override { return mpg123_seek(mh, off_t(sample), SEEK_SET) == off_t(sample); }

  static ssize_t Read(void *handle, void *buffer, size_t n) {
    return static_cast<Mp3Decoder *>(handle)->file.getBytes(buffer, Int(std::min<size_t>(n, 0x40000000)));
  }
  static off_t Lseek(void *handle, off_t offset, int origin) {
    File &f = static_cast<Mp3Decoder *>(handle)->file;
    Long base = origin == SEEK_CUR ? f.pos() : origin == SEEK_END ? f.size() : 0;
    return f.pos(base + offset) ? off_t(f.pos()) : off_t(-1);
  }
  static void Cleanup(void *) {}

  Bool open(SoundStreamInfo &info) {
    if (!(mh = mpg123_new(nullptr, nullptr))) return false;
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Signed 16-bit output only, at any rate the library offers.
    mpg123_format_none(mh);
    const long *rates = nullptr;
    size_t rate_count = 0;
    mpg123_rates(&rates, &rate_count);
    for (size_t i = 0; i < rate_count; i++) mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_replace_reader_handle(mh, Read, Lseek, Cleanup) != MPG123_OK || mpg123_open_handle(mh, this) != MPG123_OK ||
        mpg123_scan(mh) != MPG123_OK)
      return false;
    off_t samples = mpg123_length(mh);
    long rate = 0;
    int channels = 0, encoding = 0;
    if (samples < 0 || mpg123_getformat(mh, &rate, &channels, &encoding) != MPG123_OK || rate < 1 || channels < 1 ||
        channels > 2 || encoding != MPG123_ENC_SIGNED_16)
      return false;
    // The first frame's format holds for the whole stream: a later frame of another is refused.
    mpg123_format_none(mh);
    mpg123_format(mh, rate, channels, MPG123_ENC_SIGNED_16);
    mpg123_frameinfo fi;
    if (mpg123_info(mh, &fi) != MPG123_OK) return false;
    info.frequency = Int(rate);
    info.channels = Byte(channels);
    info.bytes = 2;
    info.block = Byte(2 * channels);
    info.size = Long(samples) * info.block;
    ULong bits = samples > 0 && fi.vbr != MPG123_CBR ? ULong(file.size()) * 8 * ULong(rate) / ULong(samples) : ULong(fi.bitrate) * 1000;
    info.bitRate = Int(std::min<ULong>(bits, 0x7FFFFFFF));
    return true;
  }
};

// An MP3 file starts with an ID3v2 tag or a frame's sync bits. libmpg123 itself looks further
// for a frame, and finds them in other kinds' data (FLAC, tried after MP3).
Bool Mp3Start(File &f) {
  Byte b[3];
  return f.getBytes(b, 3) == 3 && ((b[0] == 'I' && b[1] == 'D' && b[2] == '3') || (b[0] == 0xFF && (b[1] & 0xE0) == 0xE0)) &&
         f.pos(0);
}
}  // namespace

std::unique_ptr<SoundDecoder> Mp3DecoderOpen(File &f, SoundStreamInfo &info) {
  if (!Mp3Start(f)) return nullptr;
  SoundLibrariesStart();
  auto d = std::make_unique<Mp3Decoder>(f);
  if (d->open(info)) return d;
  info.clear();
  return nullptr;
}
}  // namespace XN
