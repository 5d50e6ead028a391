#pragma once
// Theora: the Theora decoder of Video, reading the first Theora stream of an Ogg file (other
// streams are skipped) through libogg and libtheora's theora.h interface, 4096 bytes at a time.
// The picture region the headers give is checked against the decoded planes before any row is
// copied; a frame whose region does not fit is skipped.
#include <ogg/ogg.h>
#include <theora/theora.h>

#include "video/VideoCodec.h"

namespace XN {
class File;

class Theora : public VideoCodec {
 public:
  ~Theora() override { free(); }

  Bool create(Video &video) override;
  // Keeps the stream and the headers decoded: the header packets read again are skipped.
  Bool restart(Video &video) override;
  Int nextFrame(Video &video, Flt &time) override;
  void frameToImages(Video &video) override;

 private:
  void free();
  // Up to 4096 more bytes of f into the sync state: how many.
  Int readChunk(File &f);
  // Every complete page in the sync state to the Theora stream.
  void queuePages();
  // With skip (a restart) the packets of the headers kept are read without being decoded.
  Bool findStream(File &f, Bool skip = false);
  Bool readHeaders(File &f, Bool skip = false);
  // The decoder from the headers, and the pages read so far to the stream.
  Bool startDecoder();

  Int headers_ = 0;  // Theora header packets read (0: no Theora stream found)
  Int streamPage_ = 0;  // which of the file's beginning pages began the Theora stream, from 0
  Bool syncOn_ = false, infoOn_ = false, decoderOn_ = false;
  ogg_sync_state sync_{};
  ogg_page page_{};
  ogg_stream_state stream_{};
  ogg_packet packet_{};
  theora_info info_{};
  theora_comment comment_{};
  theora_state state_{};
};
}  // namespace XN
