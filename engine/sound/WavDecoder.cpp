// WAV streams: the PCM data read straight from the File after the header.
#include "file/File.h"
#include "sound/SoundDecoder.h"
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
}  // namespace XN
