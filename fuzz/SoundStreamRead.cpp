// Sound streams over arbitrary bytes: the first byte picks the first bytes of a kind (a RIFF
// WAVE header, an Ogg page, "fLaC", an MP3 frame sync or ID3 tag, or none) put in front of the
// rest, so every decoder sees most inputs. The stream is opened from memory; when it opens it is
// read to its end, seeked to its middle, start and past its end and read again. A read never
// gives more than asked, the position counts what was read, a known size is never passed, and a
// refused input leaves the stream closed.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "sound/SoundStream.h"

namespace {
const uint8_t SoundPrefixRiff[] = {'R', 'I', 'F', 'F', 0xFF, 0xFF, 0xFF, 0x7F, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
const uint8_t SoundPrefixOgg[] = {'O', 'g', 'g', 'S', 0, 2};
const uint8_t SoundPrefixFlac[] = {'f', 'L', 'a', 'C', 0};
const uint8_t SoundPrefixMp3[] = {0xFF, 0xFB, 0x90, 0x64};
const uint8_t SoundPrefixId3[] = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0};
struct SoundPrefix {
  const uint8_t *bytes;
  size_t size;
};
const SoundPrefix SoundPrefixes[] = {{nullptr, 0},
                                     {SoundPrefixRiff, sizeof(SoundPrefixRiff)},
                                     {SoundPrefixOgg, sizeof(SoundPrefixOgg)},
                                     {SoundPrefixFlac, sizeof(SoundPrefixFlac)},
                                     {SoundPrefixMp3, sizeof(SoundPrefixMp3)},
                                     {SoundPrefixId3, sizeof(SoundPrefixId3)}};

// Reads up to `reads` pieces from the position; checks each count against the piece, the
// position and the size.
void ReadOn(XN::SoundStream &s, int reads) {
  static uint8_t buf[4096 + 16];
  for (int i = 0; i < reads; i++) {
    XN::Long before = s.pos();
    XN::Int n = s.read(buf, 4096);
    if (n > 4096 || s.pos() != before + (n > 0 ? n : 0)) std::abort();
    if (s.info().size >= 0 && n > 0 && s.pos() > s.info().size) std::abort();
    if (n <= 0) return;
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (!size) return 0;
  const SoundPrefix &prefix = SoundPrefixes[data[0] % (sizeof(SoundPrefixes) / sizeof(SoundPrefixes[0]))];
  std::vector<uint8_t> file(prefix.bytes, prefix.bytes + prefix.size);
  file.insert(file.end(), data + 1, data + size);
  SoundStream s;
  if (!s.openMem(file.data(), Int(file.size()))) {
    if (s.kind() || s.info().block || s.info().size) std::abort();
    return 0;
  }
  const SoundStreamInfo &info = s.info();
  if (!info.block || info.block != info.channels * info.bytes || info.frequency <= 0) std::abort();
  ReadOn(s, 256);
  const Long size_known = info.size > 0 ? info.size : 0;
  for (Long target : {size_known / info.block / 2 * info.block, Long(0), size_known + info.block}) {
    if (s.seek(target) && s.pos() != target) std::abort();
    ReadOn(s, 4);
  }
  return 0;
}
