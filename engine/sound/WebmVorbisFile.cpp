// Vorbis audio of a WebM file: the three headers from the track's codec private data (Xiph
// laced), then libvorbis's synthesis of each frame, its float samples converted to 16 bits.
#include <vorbis/codec.h>

#include <algorithm>

#include "sound/SoundStreamInfo.h"
#include "sound/WebmFile.h"

namespace XN {
namespace {
// Runs each frame through libvorbis and writes the result as 16-bit samples. create must succeed
// before decode or restart is called, since it sets up dsp_ and block_. The base is told that a
// seek needs the previous block, because Vorbis overlaps neighbouring blocks and the first one
// after a restart only primes the decoder.
class WebmVorbisFile final : public WebmFile {
 public:
  WebmVorbisFile(std::unique_ptr<WebmIndex> index, Int track, Int channels, Int rate)
      : WebmFile(std::move(index), track, 2 * channels, rate, true) {
    vorbis_info_init(&info_);
    vorbis_comment_init(&comment_);
  }
  ~WebmVorbisFile() override {
    // block_ and dsp_ are cleared only if create got as far as setting them up, and before info_,
    // which dsp_ refers to.
    if (ready_) {
      vorbis_block_clear(&block_);
      vorbis_dsp_clear(&dsp_);
    }
    vorbis_comment_clear(&comment_);
    vorbis_info_clear(&info_);
  }

  // The identification, comment and setup headers: the private data's first byte is 2 (three
  // packets), then the sizes of the first two in Xiph lacing; the third is the rest.
  Bool create(const std::vector<Byte> &data, Int channels, Int rate, SoundStreamInfo &info) {
    size_t at = 1;
    ULong sizes[2] = {0, 0};
    if (data.empty() || data[0] != 2) return false;
    // A size is the sum of its bytes up to and including the first that is not 255: 255, 45 means
    // 300, and 255, 0 means 255.
    for (ULong &size : sizes) {
      for (;;) {
        if (at >= data.size()) return false;
        Byte b = data[at++];
        size += b;
        if (b != 255) break;
      }
    }
    // Keeps the subtraction for the third length from wrapping below zero.
    if (sizes[0] + sizes[1] > data.size() - at) return false;
    const ULong third = data.size() - at - sizes[0] - sizes[1];
    const ULong lengths[3] = {sizes[0], sizes[1], third};
    for (int i = 0; i < 3; i++) {
      ogg_packet p{};
      p.packet = const_cast<Byte *>(data.data() + at);
      p.bytes = long(lengths[i]);
      // libvorbis accepts the identification header only from a packet marked as the beginning of
      // the stream.
      p.b_o_s = i == 0;
      p.packetno = i;
      if (vorbis_synthesis_headerin(&info_, &comment_, &p) != 0) return false;
      at += lengths[i];
    }
    // The track's format must be the stream's own.
    if (info_.channels != channels || info_.rate != rate) return false;
    if (vorbis_synthesis_init(&dsp_, &info_) != 0) return false;
    vorbis_block_init(&dsp_, &block_);
    ready_ = true;
    // A result of 0 keeps the average that the caller already worked out from the file size.
    if (Int rate = VorbisBitRate(info_.bitrate_nominal, info_.bitrate_upper, info_.bitrate_lower)) info.bitRate = rate;
    return true;
  }

 protected:
  Bool decode(Byte *&out, Int &remaining, const Byte *packet, Int size, Int &written) override {
    ogg_packet p{};
    p.packet = const_cast<Byte *>(packet);
    p.bytes = size;
    if (vorbis_synthesis(&block_, &p) != 0 || vorbis_synthesis_blockin(&dsp_, &block_) != 0) return false;
    float **pcm = nullptr;
    for (int samples; (samples = vorbis_synthesis_pcmout(&dsp_, &pcm)) > 0;) {
      Int i = 0;
      // decode is called only with pending empty, so pendingPos is purely a drop count here: 3840
      // bytes at 4 per sample skip 960 samples, over several packets if need be.
      for (; i < samples && pendingPos > 0; i++) pendingPos -= blockAlign;
      if (pendingPos < 0) pendingPos = 0;
      // Whole samples only: room for 10 bytes at 4 per sample takes 2 samples, and read fills the
      // last 2 bytes from pending. Samples reach pending only once the room is used up, which
      // keeps the output in order.
      Int direct = std::min(samples - i, remaining / blockAlign);
      convert(pcm, i, direct, out);
      out += direct * blockAlign;
      remaining -= direct * blockAlign;
      written += direct * blockAlign;
      i += direct;
      Int had = pending.elms();
      pending.setNum(had + (samples - i) * blockAlign);
      convert(pcm, i, samples - i, pending.data() + had);
      // Marks all the samples as consumed; without it the next pcmout call would return the same
      // ones again.
      vorbis_synthesis_read(&dsp_, samples);
    }
    return true;
  }
  void restart() override { vorbis_synthesis_restart(&dsp_); }

 private:
  void convert(float **pcm, Int from, Int samples, Byte *to) const {
    const Int channels = blockAlign / 2;
    Short *o = reinterpret_cast<Short *>(to);
    for (Int s = 0; s < samples; s++)
      for (Int c = 0; c < channels; c++) {
        // 0.5 becomes 16384, while 1.0 would be 32768, one more than a Short holds, and is held at
        // 32767. Values in between are cut toward zero.
        float v = pcm[c][from + s] * 32768.0f;
        *o++ = v >= 32767.0f ? Short(32767) : v < -32767.0f ? Short(-32768) : Short(v);
      }
  }

  vorbis_info info_;
  vorbis_comment comment_;
  vorbis_dsp_state dsp_{};
  vorbis_block block_{};
  Bool ready_ = false;
};
}  // namespace

// info.frequency must already be set: it fixes the base's rate and is checked against the stream's
// own header.
std::unique_ptr<WebmFile> WebmVorbisFileCreate(std::unique_ptr<WebmIndex> index, const WebmTrack &t, SoundStreamInfo &info) {
  auto file = std::make_unique<WebmVorbisFile>(std::move(index), t.number, Int(t.channels), info.frequency);
  if (!file->create(t.codecPrivate, Int(t.channels), info.frequency, info)) return nullptr;
  return file;
}
}  // namespace XN
