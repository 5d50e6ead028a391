/*
 * Copies a sound's format out of a temporary SoundStream, which is gone when load returns.
 */
#include "sound/SoundFileInfo.h"

#include "sound/SoundKinds.h"
#include "sound/SoundStream.h"

namespace XN {
Bool SoundFileInfo::load(const Str &name) {
  *this = SoundFileInfo();
  // The fields were reset above, so a failed open leaves no values of an earlier file.
  SoundStream stream;
  if (!stream.open(name)) return false;
  const SoundStreamInfo &info = stream.info();
  bytes = info.bytes;
  bits = Byte(info.bytes * 8);
  channels = info.channels;
  frequency = info.frequency;
  size = info.size;
  bitRate = info.bitRate;
  length = info.length();
  codec = stream.kind();
  return true;
}

CChar8 *SoundFileInfo::codecName() const { return SoundCodecName(codec); }
}  // namespace XN
