#pragma once
// VP: the VP9 decoder of Video, reading the first video track of a WebM file (WebmVideo.h)
// through libvpx with at most two threads. A VP8 track, or a file the WebM reader refuses, fails
// create. Frame times are block times plus one frame's duration at the guessed rate.
#include <vpx/vpx_decoder.h>

#include "sound/WebmVideo.h"
#include "video/VideoCodec.h"

namespace XN {
class VP : public VideoCodec {
 public:
  ~VP() override { free(); }

  Bool create(Video &video) override;
  Int nextFrame(Video &video, Flt &time) override;
  void frameToImages(Video &video) override;

 private:
  void free();

  Bool created_ = false;
  Flt frameTime_ = 0;  // one frame's duration in seconds
  WebmVideoInput input_;
  vpx_codec_ctx_t codec_{};
};
}  // namespace XN
