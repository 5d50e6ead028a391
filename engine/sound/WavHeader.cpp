#include "sound/WavHeader.h"

#include <algorithm>
#include <cstring>

#include "file/File.h"
#include "sound/SoundStreamInfo.h"

namespace XN {
namespace {
constexpr Int WavFmtSize = 16;  // the PCM "fmt " fields
constexpr UShort WavPcm = 1;

Bool Tag(File &f, CChar8 *tag) {
  Char8 got[4];
  return f.getRaw(got, 4) && std::memcmp(got, tag, 4) == 0;
}

// The "fmt " fields of PCM (or, when mp3 is given, of MP3 data, whose bits are not checked and
// whose tag goes to *mp3); the chunk's extra bytes are left for the caller to skip.
Bool ReadFormat(File &f, SoundStreamInfo &info, UShort *mp3) {
  UShort tag = 0, channels = 0, bits = 0;
  UInt frequency = 0;
  if (!f.get(tag) || !f.get(channels) || !f.get(frequency) || f.getBytes(nullptr, 6) != 6 || !f.get(bits)) return false;
  // The byte rate and block align skipped follow from the rest.
  if (channels < 1 || channels > 2 || frequency < 1 || frequency > 0x7FFFFFFF) return false;
  if (mp3) *mp3 = tag;
  if (mp3 && tag == WavFormatMp3) {
    info.channels = Byte(channels);
    info.bytes = 0;
    info.frequency = Int(frequency);
    return true;
  }
  if (tag != WavPcm || (bits != 8 && bits != 16 && bits != 24 && bits != 32)) return false;
  info.channels = Byte(channels);
  info.bytes = Byte(bits / 8);
  info.frequency = Int(frequency);
  return true;
}

Bool LoadHeader(File &f, SoundStreamInfo &info, UShort *mp3) {
  if (!Tag(f, "RIFF") || f.getBytes(nullptr, 4) != 4 || !Tag(f, "WAVE")) return false;
  Bool format = false;
  for (;;) {
    Char8 id[4];
    UInt size = 0;
    if (f.left() < 8 || !f.getRaw(id, 4) || !f.get(size)) return false;
    if (std::memcmp(id, "data", 4) == 0) {
      if (!format) return false;
      Long held = Long(size) < f.left() ? Long(size) : f.left();
      if (mp3 && *mp3 == WavFormatMp3) {  // compressed: the data's bytes, for the MP3 decoder to read
        info.size = held;
        return true;
      }
      info.block = Byte(info.channels * info.bytes);
      info.size = held / info.block * info.block;
      info.bitRate = Int(std::min<Long>(Long(info.frequency) * info.block * 8, 0x7FFFFFFF));
      return true;
    }
    Long padded = Long(size) + (size & 1);
    if (Long(size) > f.left()) return false;
    Long next = f.pos() + padded;
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (size < WavFmtSize || !ReadFormat(f, info, mp3)) return false;
      format = true;
    }
    if (!f.pos(next)) return false;
  }
}
}  // namespace

Bool WavLoadHeader(File &f, SoundStreamInfo &info, UShort *mp3) {
  info.clear();
  if (LoadHeader(f, info, mp3)) return true;
  info.clear();
  return false;
}

Bool WavSaveHeader(File &f, Int bits, Int channels, Int frequency, Int dataSize) {
  Int block = channels * (bits / 8);
  f.put("RIFF", 4);
  f.putUInt(UInt(dataSize) + 36);
  f.put("WAVEfmt ", 8);
  f.putUInt(WavFmtSize);
  f.putPacked(UShort(1), UShort(channels), UInt(frequency), UInt(block) * UInt(frequency), UShort(block), UShort(bits));
  f.put("data", 4);
  f.putUInt(UInt(dataSize));
  return f.ok();
}
}  // namespace XN
