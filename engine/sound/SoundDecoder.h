#pragma once
// SoundDecoder: one open stream's decoder of one kind (SoundKinds.h), reading the stream's File
// or a program's source. The stream keeps the position and the bounds; a decoder only reads on
// and moves. Owned by its SoundStream; one thread at a time. The library decoders hand their
// callbacks the decoder itself, which holds the File.
#include <memory>

#include "base/Types.h"

namespace XN {
class File;
struct SoundDataSource;
struct SoundStreamInfo;

struct SoundDecoder {
  virtual ~SoundDecoder() = default;
  // Up to size bytes of PCM from the decoder's place; <= 0: nothing (the end or an error).
  virtual Int read(Ptr data, Int size) = 0;
  // To byte raw of the data, the start of sample frame `sample` (raw / block, rounded down);
  // false when the decoder cannot go there.
  virtual Bool seek(Long sample, Long raw) = 0;
};

// The opens of the kinds read from files (SoundDecoderOpen, SoundKinds.h).
std::unique_ptr<SoundDecoder> WavDecoderOpen(File &f, SoundStreamInfo &info);
std::unique_ptr<SoundDecoder> FlacDecoderOpen(File &f, SoundStreamInfo &info);
std::unique_ptr<SoundDecoder> VorbisDecoderOpen(File &f, SoundStreamInfo &info);
std::unique_ptr<SoundDecoder> OpusDecoderOpen(File &f, SoundStreamInfo &info);
std::unique_ptr<SoundDecoder> Mp3DecoderOpen(File &f, SoundStreamInfo &info);
// The editor build's WAV: PCM (kind SOUND_WAV) or MP3 data, format 0x55, read by the MP3 decoder
// from the data chunk on (kind SOUND_EDITOR_MP3).
std::unique_ptr<SoundDecoder> WavOrMp3DecoderOpen(File &f, SoundStreamInfo &info, Byte &kind);
// A Vorbis stream's bit rate from its header's: the nominal one, else the average of the upper
// and lower (rounded half up in the editor build, down in the tutorial's), else 0.
Int VorbisBitRate(long nominal, long upper, long lower);
// A program's source, its format checked (SoundStream::openDynamic); the decoder calls the
// source's del when it is deleted. Null, with del called, for a format a voice cannot play.
std::unique_ptr<SoundDecoder> DynamicDecoderOpen(SoundDataSource &src, SoundStreamInfo &info);
}  // namespace XN
