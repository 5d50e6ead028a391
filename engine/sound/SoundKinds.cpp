/*
 * Maps stream kinds to names and decoders under two numberings, chosen at run time by EditorBuild,
 * and opens a file by its first bytes. Since the same number can mean different kinds in the two
 * builds, a kind is only meaningful together with the build that produced it.
 */
#include "sound/SoundKinds.h"

#include <cstring>

#include "base/Variant.h"
#include "file/File.h"
#include "sound/SoundDecoder.h"
#include "sound/SoundStreamInfo.h"
#include "sound/WebmFile.h"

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

SOUND_CODEC SoundKindMp3() { return EditorBuild() ? SOUND_EDITOR_MP3 : SOUND_MP3; }
SOUND_CODEC SoundKindDynamic() { return EditorBuild() ? SOUND_EDITOR_DYNAMIC : SOUND_DYNAMIC; }

// The editor's names are indexed by kind, after a range check; the others are searched for, since
// SoundKinds is not in numeric order. Kind 5 gives "Vorbis" in the editor and "MP3" otherwise.
CChar8 *SoundCodecName(Int kind) {
  static CChar8 *const editor[] = {nullptr, "WAV", "Flac", "Vorbis", "Opus", "Vorbis", "Opus", "MP3", "Dynamic"};
  if (EditorBuild()) return kind >= 0 && kind < Int(sizeof(editor) / sizeof(editor[0])) ? editor[kind] : nullptr;
  for (const SoundKind &k : SoundKinds)
    if (k.kind == kind) return k.name;
  return nullptr;
}

std::unique_ptr<SoundDecoder> SoundOpenByMagic(File &f, SoundStreamInfo &info, Byte &kind) {
  Byte m[4] = {0, 0, 0, 0};
  Int got = f.getBytes(m, 4);
  info.clear();
  kind = SOUND_NONE;
  // The decoders read from position 0, so the four bytes just read must be given back.
  if (!f.pos(0)) return nullptr;
  std::unique_ptr<SoundDecoder> d;
  auto is = [&](CChar8 *magic, Int n) { return got >= n && std::memcmp(m, magic, size_t(n)) == 0; };
  if (is("RIFF", 4)) {
    d = WavOrMp3DecoderOpen(f, info, kind);
  } else if (is("OggS", 4)) {
    if ((d = VorbisDecoderOpen(f, info))) {
      // Both codecs share the Ogg container. A failed Vorbis attempt has moved the file, so info
      // is emptied and the file rewound before Opus is tried.
      kind = SOUND_VORBIS;
    } else if (info.clear(), f.pos(0) && (d = OpusDecoderOpen(f, info))) {
      kind = SOUND_OPUS;
    }
  } else if (is("\x1A\x45\xDF\xA3", 4)) {
    Int k = 0;
    d = WebmAudioOpen(f, info, k);
    kind = Byte(k);
  } else if (is("fLaC", 4)) {
    if ((d = FlacDecoderOpen(f, info))) kind = SOUND_FLAC;
  } else if (is("ID3", 3) || (got >= 2 && m[0] == 0xFF && (m[1] & 0xE0) == 0xE0)) {
    // The frame sync is eleven set bits: FF FB passes because FB & E0 is E0, while FF 1F does not.
    if ((d = Mp3DecoderOpen(f, info))) kind = SOUND_EDITOR_MP3;
  }
  // Openers that take kind by reference may have set it before failing, so both results are reset
  // here.
  if (!d) {
    info.clear();
    kind = SOUND_NONE;
  }
  return d;
}
}  // namespace XN
