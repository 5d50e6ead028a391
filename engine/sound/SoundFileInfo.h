#pragma once
// SoundFileInfo: the format and length of a sound file, read by opening it as a stream.
#include "base/Types.h"
#include "string/Str.h"

namespace XN {
struct SoundFileInfo {
  Byte bytes = 0;      // bytes per sample of one channel
  Byte bits = 0;       // 8 x bytes
  Byte channels = 0;
  Int frequency = 0;
  Long size = 0;       // bytes of decoded data
  Int bitRate = 0;
  Flt length = 0;      // seconds
  Byte codec = 0;      // SOUND_CODEC

  // Opens the file as a stream (SoundStream::open) and takes its info; false, with every field
  // zero, when it does not open.
  Bool load(const Str &name);
  CChar8 *codecName() const;  // SoundCodecName of codec
};
}  // namespace XN
