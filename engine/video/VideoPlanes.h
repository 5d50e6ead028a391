#pragma once
// The three planes of a decoded picture written into a video's Y, U and V images (one-channel L8
// textures of one level each, re-created only when their size changes): on the GL thread
// straight from the decoder's memory into the textures (ImageWritePixels), elsewhere through
// the images' processor-side memory.
#include "base/Types.h"

namespace XN {
class Video;

struct VideoPlane {
  const Byte *data = nullptr;
  Int stride = 0;  // bytes from row to row
};

// w x h luma rows from y, uvW x uvH chroma rows from u and v; then, for a video with texture on,
// the picture drawn into its video texture (VideoTextureDraw). False (the images unchanged or
// emptied) when an image cannot be made, such as a size beyond the device's limit: the frame is
// skipped.
Bool VideoFrameToImages(Video &video, Int w, Int h, Int uvW, Int uvH, VideoPlane y, VideoPlane u, VideoPlane v);
}  // namespace XN
