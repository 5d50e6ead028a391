#pragma once
// WebmFile: the decoder of a WebM file's Vorbis or Opus audio track (the editor build's kinds 5
// and 6): the track's frames in order through the WebM index, each decoded into 16-bit
// interleaved PCM, what a read has no room for kept for the next read. A seek goes to the block
// the target time falls in and drops the samples between the block's start and the target;
// Vorbis, which gives a block's samples only after decoding the block before, starts one block
// earlier. A frame of more than 65536 bytes, or one the File cannot give, ends the stream.
//
// Owns its index (which reads the stream's File); one thread at a time.
#include <memory>

#include "memory/Memc.h"
#include "sound/SoundDecoder.h"
#include "sound/WebmIndex.h"

namespace XN {
struct SoundStreamInfo;

class WebmFile : public SoundDecoder {
 public:
  static constexpr Int MaxFrame = 65536;

  WebmFile(std::unique_ptr<WebmIndex> index, Int track, Int block_align, Int frequency, Bool needs_previous);
  Int read(Ptr data, Int size) override;
  Bool seek(Long sample, Long raw) override;

 protected:
  // Decodes packet: samples that fit go straight to out (advancing out, remaining and written),
  // the rest into pending after the pendingPos bytes still to drop. False on a decoding error.
  virtual Bool decode(Byte *&out, Int &remaining, const Byte *packet, Int size, Int &written) = 0;
  virtual void restart() = 0;  // the decoder's state after a seek

  Memc<Byte> pending;   // decoded bytes not handed out yet
  Int pendingPos = 0;   // read offset into pending; after a seek, the bytes still to drop
  Int blockAlign;
  Int frequency;

 private:
  Bool nextPacket(Int &size);  // the track's next frame into packet_; false at the end or an error

  std::unique_ptr<WebmIndex> index_;
  WebmCursor cursor_;
  Int track_;
  Bool needs_previous_;
  Bool ended_ = false;
  Memc<Byte> packet_;
};

// The first Vorbis or Opus track of 1 or 2 channels at a positive rate of the WebM file f, as a
// decoder reading f, with info filled and kind set (5 Vorbis, 6 Opus); null with info empty for
// any other file.
std::unique_ptr<SoundDecoder> WebmAudioOpen(File &f, SoundStreamInfo &info, Int &kind);

// The decoders of the two codecs (WebmVorbisFile.cpp, WebmOpusFile.cpp); null when the track's
// headers do not set up a decoder.
std::unique_ptr<WebmFile> WebmVorbisFileCreate(std::unique_ptr<WebmIndex> index, const WebmTrack &t, SoundStreamInfo &info);
std::unique_ptr<WebmFile> WebmOpusFileCreate(std::unique_ptr<WebmIndex> index, const WebmTrack &t, SoundStreamInfo &info);
}  // namespace XN
