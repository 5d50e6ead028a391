#pragma once
// The kinds of sound stream (SoundStream::kind) and the tables that name them. The tutorial's
// table also orders the decoders SoundStream::open tries: WAV, Ogg Vorbis, Ogg Opus, MP3, FLAC.
// The editor's build numbers its kinds differently (Vorbis and Opus in WebM take 5 and 6, MP3
// and the dynamic source move to 7 and 8) and opens by the file's first bytes (SoundOpenByMagic).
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
  // The editor's build:
  SOUND_WEBM_VORBIS = 5,
  SOUND_WEBM_OPUS = 6,
  SOUND_EDITOR_MP3 = 7,
  SOUND_EDITOR_DYNAMIC = 8,
};

// A decoder's open: reads f from position 0; on success fills info and returns the decoder, which
// reads f from then on; on failure info is left empty and the result is null.
using SoundDecoderOpen = std::unique_ptr<SoundDecoder> (*)(File &f, SoundStreamInfo &info);

struct SoundKind {
  SOUND_CODEC kind;
  CChar8 *name;
  SoundDecoderOpen open;  // null for kinds not opened from a file
};

// In the order the tutorial's open tries them.
extern const SoundKind SoundKinds[];
extern const Int SoundKindCount;

// The kind of MP3 streams and of dynamic sources in the running program's numbering.
SOUND_CODEC SoundKindMp3();
SOUND_CODEC SoundKindDynamic();

// The kind's name in the running program's numbering: "WAV", "Flac", "Vorbis", "Opus", "MP3",
// "Dynamic" (the editor's: "WAV", "Flac", "Vorbis", "Opus", "Vorbis", "Opus", "MP3",
// "Dynamic"); null for any other value.
CChar8 *SoundCodecName(Int kind);

// The editor build's open: the first four bytes of f choose the decoder ("RIFF": WAV, with MP3
// data (format 0x55) handed to the MP3 decoder; "OggS": Vorbis, else Opus; EBML: WebM audio;
// "fLaC": FLAC; "ID3" or an MPEG frame sync: MP3); kind is set as the decoder's. Null with info
// empty for anything else.
std::unique_ptr<SoundDecoder> SoundOpenByMagic(File &f, SoundStreamInfo &info, Byte &kind);
}  // namespace XN
