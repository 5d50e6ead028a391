// Opus audio of a WebM file: libopus decoding each frame at 48000 Hz, straight into the read's
// room when a whole packet fits there, else into the pending bytes. A seek resets the decoder,
// so what follows a seek does not depend on where the stream was before.
#include <opus/opus.h>

#include "sound/SoundStreamInfo.h"
#include "sound/WebmFile.h"

namespace XN {
namespace {
constexpr Int WebmOpusMaxSamples = 5760;  // 120 ms at 48000 Hz: the longest Opus packet

class WebmOpusFile final : public WebmFile {
 public:
  WebmOpusFile(std::unique_ptr<WebmIndex> index, Int track, Int channels)
      : WebmFile(std::move(index), track, 2 * channels, 48000, false), channels_(channels) {}
  ~WebmOpusFile() override { opus_decoder_destroy(decoder_); }

  Bool create() {
    int error = 0;
    decoder_ = opus_decoder_create(48000, channels_, &error);
    return decoder_ && error == OPUS_OK;
  }

 protected:
  Bool decode(Byte *&out, Int &remaining, const Byte *packet, Int size, Int &written) override {
    if (!pendingPos && remaining >= WebmOpusMaxSamples * blockAlign) {
      int n = opus_decode(decoder_, packet, size, reinterpret_cast<opus_int16 *>(out), remaining / blockAlign, 0);
      if (n < 0) return false;
      out += n * blockAlign;
      remaining -= n * blockAlign;
      written += n * blockAlign;
      return true;
    }
    Int had = pending.elms();
    pending.setNum(had + WebmOpusMaxSamples * blockAlign);
    int n = opus_decode(decoder_, packet, size, reinterpret_cast<opus_int16 *>(pending.data() + had), WebmOpusMaxSamples, 0);
    pending.setNum(had + (n > 0 ? n * blockAlign : 0));
    return n >= 0;
  }
  void restart() override { opus_decoder_ctl(decoder_, OPUS_RESET_STATE); }

 private:
  OpusDecoder *decoder_ = nullptr;
  Int channels_;
};
}  // namespace

std::unique_ptr<WebmFile> WebmOpusFileCreate(std::unique_ptr<WebmIndex> index, const WebmTrack &t, SoundStreamInfo &) {
  auto file = std::make_unique<WebmOpusFile>(std::move(index), t.number, Int(t.channels));
  if (!file->create()) return nullptr;
  return file;
}
}  // namespace XN
