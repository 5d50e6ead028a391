// WAV streams: the PCM data read straight from the File after the header; in the editor build
// also MP3 data in a WAV container.
#include "file/File.h"
#include "sound/SoundDecoder.h"
#include "sound/SoundKinds.h"
#include "sound/SoundStreamInfo.h"
#include "sound/WavHeader.h"

namespace XN {
namespace {
struct WavDecoder final : SoundDecoder {
  File &file;
  Long data_offset;  // the File position of the first data byte

  explicit WavDecoder(File &f) : file(f), data_offset(f.pos()) {}
  Int read(Ptr data, Int size) override { return file.getBytes(data, size); }
  Bool seek(Long, Long raw) override { return file.pos(data_offset + raw); }
};
}  // namespace

std::unique_ptr<SoundDecoder> WavDecoderOpen(File &f, SoundStreamInfo &info) {
  if (!WavLoadHeader(f, info)) return nullptr;
  return std::make_unique<WavDecoder>(f);
}

std::unique_ptr<SoundDecoder> WavOrMp3DecoderOpen(File &f, SoundStreamInfo &info, Byte &kind) {
  UShort format = 0;
  if (!WavLoadHeader(f, info, &format)) return nullptr;
  if (format != WavFormatMp3) {
    kind = SOUND_WAV;
    return std::make_unique<WavDecoder>(f);
  }
  // The MP3 decoder sees the data chunk as a whole file of its own. The stream owns f and
  // closes it with the decoder, so the window is never lifted.
  Long old_size = 0, old_pos = 0;
  f.limit(old_size, old_pos, info.size);
  info.clear();
  auto d = Mp3DecoderOpen(f, info);
  if (d) kind = SOUND_EDITOR_MP3;
  return d;
}
}  // namespace XN
