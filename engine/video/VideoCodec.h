#pragma once
// VideoCodec: one decoder behind Video (VideoVP.h: VP9 in WebM, VideoTheora.h: Theora in Ogg).
// A decoder reads the video's File from its current position, owns its library state and keeps
// no pointer to the Video between calls. Main thread only.
#include "base/Types.h"

namespace XN {
class Video;

enum VIDEO_CODEC : Byte { VIDEO_NONE, VIDEO_THEORA, VIDEO_VP9 };

// "Theora" and "VP9" for their kinds, null for any other.
const char *VideoCodecName(Int kind);

class VideoCodec {
 public:
  enum Result : Int { FrameError, FrameDecoded, FrameEnd };
  VideoCodec() = default;
  virtual ~VideoCodec() = default;
  VideoCodec(const VideoCodec &) = delete;
  VideoCodec &operator=(const VideoCodec &) = delete;
  // (Re)opens the decoder on the video's File, positioned at its start; false when the file is
  // not this codec's or is damaged before its first frame.
  virtual Bool create(Video &) { return false; }
  // Back to the first frame of the file it was opened on (the video's File, positioned at its
  // start), for a loop: the same as create, which a decoder may do in less work.
  virtual Bool restart(Video &video) { return create(video); }
  // Decodes the next frame: FrameDecoded with time = the moment it ends in seconds from the
  // start, FrameEnd at the end of the stream, FrameError for a damaged frame.
  virtual Int nextFrame(Video &, Flt &) { return FrameError; }
  // The last decoded frame into the video's planes (VideoFrameToImages); nothing without one.
  virtual void frameToImages(Video &) {}
};
}  // namespace XN
