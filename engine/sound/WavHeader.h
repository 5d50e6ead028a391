#pragma once
// The RIFF WAVE header of PCM sound files, little-endian.
#include "base/Types.h"

namespace XN {
class File;
struct SoundStreamInfo;

constexpr UShort WavFormatMp3 = 0x55;  // the format tag of MPEG layer 3 data

struct SoundStreamInfo;

// Reads a WAVE header from f's position up to the first data byte, where it leaves f. Chunks
// before "data" are skipped by their sizes and the pad byte after an odd size; the "fmt " chunk
// (at least 16 bytes) must come before "data" and describe PCM (format 1) of 1 or 2 channels and
// 8, 16, 24 or 32 bits. A chunk running past the end of f refuses the file, except "data", whose
// size is cut to the whole sample frames f holds (streaming writers leave 0xFFFFFFFF there). On
// any failure info is emptied and the result is false.
// With mp3 given (the editor build), MP3 data (format tag 0x55, bits not checked) is taken too:
// the tag goes to *mp3, and info holds the channels, the frequency and, as size, the bytes of
// the data chunk the file holds (bytes and block 0).
Bool WavLoadHeader(File &f, SoundStreamInfo &info, UShort *mp3 = nullptr);

// Writes the 44-byte header of PCM data of dataSize bytes (RIFF size dataSize + 36, one "fmt "
// chunk of 16 bytes, the "data" chunk header); true when f is still good.
Bool WavSaveHeader(File &f, Int bits, Int channels, Int frequency, Int dataSize);
}  // namespace XN
