// Dynamic streams: a program's source of samples (SoundDataSource).
#include "sound/SoundDecoder.h"
#include "sound/SoundStream.h"

namespace XN {
namespace {
constexpr Int DynamicMaxFrequency = 192000;

struct DynamicDecoder final : SoundDecoder {
  SoundDataSource &source;

  explicit DynamicDecoder(SoundDataSource &src) : source(src) {}
  // The decoder takes over the source and calls its del here; DynamicDecoderOpen calls del itself
  // when it refuses one, so del runs on either path.
  ~DynamicDecoder() override { source.del(); }
  Int read(Ptr data, Int size) override { return source.read(data, size); }
  // Seeks by the byte offset alone; the sample position is ignored.
  Bool seek(Long, Long raw) override { return source.seek(raw); }
};
}  // namespace

std::unique_ptr<SoundDecoder> DynamicDecoderOpen(SoundDataSource &src, SoundStreamInfo &info) {
  Byte bits = 0, channels = 0;
  Int frequency = 0, bit_rate = -1;
  Long size = -1;
  // Left at their presets of 0, bits, channels and frequency each fail these tests, so a source
  // that fills in nothing is refused.
  if (!src.create(bits, channels, frequency, size, bit_rate) || (bits != 8 && bits != 16) || channels < 1 ||
      channels > 2 || frequency < 1 || frequency > DynamicMaxFrequency) {
    src.del();
    return nullptr;
  }
  info.bytes = bits / 8;
  info.channels = channels;
  info.block = Byte(info.bytes * channels);
  info.frequency = frequency;
  info.size = size < 0 ? -1 : size;
  info.bitRate = bit_rate;
  return std::make_unique<DynamicDecoder>(src);
}
}  // namespace XN
