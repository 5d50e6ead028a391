#pragma once
// SoundStream: a sound file, or a source of samples the program supplies, as little-endian
// interleaved PCM that can be read from any byte position. Opening tries the decoders in a fixed
// order (WAV, Ogg Vorbis, Ogg Opus, MP3, FLAC; SoundKinds.h) on the engine File, so streams read
// disk files, archive entries and memory alike; the first decoder that takes the bytes sets the
// stream's kind and fills its info.
//
// Sizes and positions are 64-bit: a long recording decodes to more than 2 GiB. A stream with a
// known size never reads past it: a read there gives 0, and a seek past it succeeds and leaves
// nothing to read until the next seek. A read gives <= 0 at the end or on an error, which a
// voice takes for the end. Every failed open leaves the stream closed (kind 0, info empty).
//
// Ownership: the stream owns its File and its decoder; a dynamic source stays the program's, the
// stream only calls its del when it lets go of it. A stream never moves (its decoder holds the
// address of its File): a voice that swaps a freshly opened stream into place swaps pointers.
// Threads: a stream is not locked; one thread at a time uses it.
#include <memory>

#include "base/Types.h"
#include "file/File.h"
#include "sound/SoundStreamInfo.h"

namespace XN {
struct SoundDecoder;
struct UID;

// The program's own source of samples (SOUND_DYNAMIC).
struct SoundDataSource {
  virtual ~SoundDataSource() = default;
  // Reports the format; size (bytes of data, -1: unknown) and bitRate arrive preset to -1.
  virtual Bool create(Byte &bits, Byte &channels, Int &frequency, Long &size, Int &bitRate) = 0;
  virtual Bool seek(Long raw) = 0;             // to a byte position of the data
  virtual Int read(Ptr data, Int size) = 0;    // up to size bytes; <= 0: nothing more
  // The stream no longer uses the source (closed, or its open refused); the source stays owned by
  // whoever created it.
  virtual void del() = 0;
};

class SoundStream {
 public:
  SoundStream();
  ~SoundStream();
  SoundStream(const SoundStream &) = delete;
  SoundStream &operator=(const SoundStream &) = delete;

  // Closes, then opens the named file: from the "Sound" cache's memory when the cache holds it
  // (SoundCache.h), else File::read (archives first, then the disk). False for an empty name, a
  // file that does not open or bytes no decoder takes.
  Bool open(const Str &name);
  Bool open(const UID &id);  // by the identifier's 24-character file name
  // Closes, then opens the bytes of a sound file in memory (borrowed: they must outlive the
  // stream's use of them).
  Bool openMem(CPtr data, Int size);
  // Closes, then asks src for its format: 8 or 16 bits, 1 or 2 channels and 1 to 192000 Hz are
  // taken and the stream keeps src; anything else calls src's del and gives false.
  Bool openDynamic(SoundDataSource &src);
  // Only the File part of open; the stream stays closed.
  Bool openFile(const Str &name);

  // Up to size bytes at the position; adds a positive result to pos.
  Int read(Ptr data, Int size);
  // True at once when raw is the position; otherwise the position becomes raw and the decoder
  // moves to sample raw / block (false when it cannot, or for a negative raw or a closed stream).
  Bool seek(Long raw);
  // Frees the decoder, lets go of a dynamic source, closes the File and empties the info.
  void del();

  Byte kind() const { return kind_; }  // SOUND_CODEC
  Long pos() const { return pos_; }    // the byte of the data the next read returns
  const SoundStreamInfo &info() const { return info_; }
  File &file() { return file_; }

 private:
  Bool openDecoders();

  Byte kind_ = 0;
  Long pos_ = 0;
  SoundStreamInfo info_;
  File file_;
  std::unique_ptr<SoundDecoder> codec_;
};
}  // namespace XN
