#pragma once
// The kinds of sound stream (SoundStream::kind) and the one table that names them and orders the
// decoders SoundStream::open tries: WAV, Ogg Vorbis, Ogg Opus, MP3, FLAC. A new kind is one row.
#include <memory>

#include "base/Types.h"

namespace XN {
class File;
struct SoundDecoder;
struct SoundStreamInfo;

enum SOUND_CODEC : Byte {
  SOUND_NONE,
  SOUND_WAV,
  SOUND_FLAC,
  SOUND_VORBIS,
  SOUND_OPUS,
  SOUND_MP3,
  SOUND_DYNAMIC,
};

// A decoder's open: reads f from position 0; on success fills info and returns the decoder, which
// reads f from then on; on failure info is left empty and the result is null.
using SoundDecoderOpen = std::unique_ptr<SoundDecoder> (*)(File &f, SoundStreamInfo &info);

struct SoundKind {
  SOUND_CODEC kind;
  CChar8 *name;
  SoundDecoderOpen open;  // null for kinds not opened from a file
};

// In the order open tries them.
extern const SoundKind SoundKinds[];
extern const Int SoundKindCount;

// The kind's name ("WAV", "Flac", "Vorbis", "Opus", "MP3", "Dynamic"); null for any other value.
CChar8 *SoundCodecName(Int kind);
}  // namespace XN
