#pragma once
// SoundStreamInfo: the format of a sound stream's decoded data. An empty info is all zero.
#include "base/Types.h"

namespace XN {
struct SoundStreamInfo {
  Byte bytes = 0;      // bytes per sample of one channel (1, 2, 3 or 4)
  Byte channels = 0;
  Byte block = 0;      // channels x bytes: one sample frame
  Int frequency = 0;   // sample frames per second
  Long size = 0;       // bytes of decoded data; -1 for a source that gives no length
  Int bitRate = 0;     // bits per second of the source

  // size / (block x frequency) in seconds; 0 when the product is 0 or the size unknown.
  Flt length() const;
  void clear() { *this = SoundStreamInfo(); }
};
}  // namespace XN
