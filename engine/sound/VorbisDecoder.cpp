// Ogg Vorbis streams through libvorbisfile, reading the File through callbacks; 16-bit signed
// little-endian output.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>

#include "base/Variant.h"
#include "file/File.h"
#include "sound/SoundDecoder.h"
#include "sound/SoundStreamInfo.h"

namespace XN {
namespace {
struct VorbisDecoder final : SoundDecoder {
  File &file;
  OggVorbis_File vf;
  // Set only after ov_open_callbacks has succeeded, so ov_clear never runs on a vf that was not
  // opened.
  Bool open = false;

  explicit VorbisDecoder(File &f) : file(f) {}
  ~VorbisDecoder() override {
    if (open) ov_clear(&vf);
  }

  Int read(Ptr data, Int size) override {
    int link;
    // ov_read decodes at most one packet per call, so a short result is not the end; 0 is the end
    // and a negative value an error.
    return Int(ov_read(&vf, static_cast<char *>(data), size, 0, 2, 1, &link));
  }
  Bool seek(Long sample, Long) override { return ov_pcm_seek(&vf, sample) == 0; }

  static size_t Read(void *ptr, size_t size, size_t count, void *source) {
    if (!size) return 0;
    // Capped at 1 GiB so that the count fits an Int.
    size_t want = std::min<size_t>(size * count, 0x40000000);
    return size_t(static_cast<VorbisDecoder *>(source)->file.getBytes(ptr, Int(want))) / size;
  }
  static int Seek(void *source, ogg_int64_t offset, int origin) {
    File &f = static_cast<VorbisDecoder *>(source)->file;
    Long base = origin == SEEK_CUR ? f.pos() : origin == SEEK_END ? f.size() : 0;
    return f.pos(base + offset) ? 0 : -1;
  }
  // ov_clear calls this; the decoder only borrows the file, so it stays open.
  static int Close(void *) { return 0; }
  static long Tell(void *source) { return long(static_cast<VorbisDecoder *>(source)->file.pos()); }
};
}  // namespace

Int VorbisBitRate(long nominal, long upper, long lower) {
  if (nominal >= 1) return Int(std::min<Long>(nominal, 0x7FFFFFFF));
  if (upper < 1 || lower < 1) return 0;
  // The sum is made in Long so that it cannot overflow; 128001 and 96000 give 112000, or 112001 in
  // the editor build.
  return Int(std::min<Long>((Long(upper) + lower + (EditorBuild() ? 1 : 0)) / 2, 0x7FFFFFFF));
}

std::unique_ptr<SoundDecoder> VorbisDecoderOpen(File &f, SoundStreamInfo &info) {
  // libvorbisfile keeps this address as the callbacks' source, so the decoder is made on the heap,
  // where handing over the pointer does not move it.
  auto d = std::make_unique<VorbisDecoder>(f);
  const ov_callbacks callbacks = {VorbisDecoder::Read, VorbisDecoder::Seek, VorbisDecoder::Close, VorbisDecoder::Tell};
  if (ov_open_callbacks(d.get(), &d->vf, nullptr, 0, callbacks) < 0) return nullptr;
  d->open = true;
  const vorbis_info *vi = ov_info(&d->vf, -1);
  ogg_int64_t samples = ov_pcm_total(&d->vf, -1);
  // 127 channels is the most whose 16-bit frame, 254 bytes, fits the Byte block.
  if (!vi || vi->channels < 1 || vi->channels > 127 || vi->rate < 1 || vi->rate > 0x7FFFFFFF || samples < 0) return nullptr;
  info.frequency = Int(vi->rate);
  info.channels = Byte(vi->channels);
  info.bitRate = VorbisBitRate(vi->bitrate_nominal, vi->bitrate_upper, vi->bitrate_lower);
  info.bytes = 2;
  info.block = Byte(2 * vi->channels);
  info.size = samples * info.block;
  return d;
}
}  // namespace XN
