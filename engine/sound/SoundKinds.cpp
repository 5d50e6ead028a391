#include "sound/SoundKinds.h"

#include "sound/SoundDecoder.h"

namespace XN {
const SoundKind SoundKinds[] = {
    {SOUND_WAV, "WAV", WavDecoderOpen},
    {SOUND_VORBIS, "Vorbis", VorbisDecoderOpen},
    {SOUND_OPUS, "Opus", OpusDecoderOpen},
    {SOUND_MP3, "MP3", Mp3DecoderOpen},
    {SOUND_FLAC, "Flac", FlacDecoderOpen},
    {SOUND_DYNAMIC, "Dynamic", nullptr},
};
const Int SoundKindCount = Int(sizeof(SoundKinds) / sizeof(SoundKinds[0]));

CChar8 *SoundCodecName(Int kind) {
  for (const SoundKind &k : SoundKinds)
    if (k.kind == kind) return k.name;
  return nullptr;
}
}  // namespace XN
