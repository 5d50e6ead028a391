/*
 * Decodes VP9 by reading one compressed frame at a time into the input's buffer and passing it to
 * libvpx, which holds the picture until frameToImages fetches it. A damaged frame frees
 * everything, after which nextFrame gives FrameError until create succeeds again.
 */
#include "video/VideoVP.h"

#include <vpx/vp8dx.h>

#include <algorithm>
#include <thread>

#include "video/Video.h"
#include "video/VideoPlanes.h"

namespace XN {
void VP::free() {
  if (created_) vpx_codec_destroy(&codec_);
  created_ = false;
  WebmFree(input_);
}

Bool VP::create(Video &video) {
  free();
  WebmVideoInfo info;
  // Both rate numbers must be above zero, as each serves as a divisor below.
  if (!WebmOpen(input_, video.file(), info) || info.fourcc != WebmFourcc("VP90") || WebmGuessFrameRate(input_, info) != 0 ||
      info.rateNumerator <= 0 || info.rateDenominator <= 0) {
    free();
    return false;
  }
  vpx_codec_dec_cfg_t cfg{};
  // hardware_concurrency may return 0 when the count is unknown: 0 and 1 give one thread, 8 gives
  // two.
  cfg.threads = std::clamp(std::thread::hardware_concurrency(), 1u, 2u);
  if (vpx_codec_dec_init(&codec_, vpx_codec_vp9_dx(), &cfg, 0) != VPX_CODEC_OK) {
    free();
    return false;
  }
  // Set just after a successful init, so free does not destroy a context that was never set up.
  created_ = true;
  VideoFormat &format = video.format();
  format.codec = VIDEO_VP9;
  format.width = info.width;
  format.height = info.height;
  format.bitRate = 0;
  format.fps = Flt(Dbl(info.rateNumerator) / info.rateDenominator);
  frameTime_ = Flt(Dbl(info.rateDenominator) / info.rateNumerator);
  return true;
}

Int VP::nextFrame(Video &, Flt &time) {
  if (!created_) return FrameError;
  Int bytes = 0;
  const Int r = WebmReadFrame(input_, bytes);
  if (r == 1) return FrameEnd;
  if (r != 0 || vpx_codec_decode(&codec_, input_.buffer.data(), UInt(bytes), nullptr, 0) != VPX_CODEC_OK) {
    free();
    return FrameError;
  }
  // The timestamp is the frame's start: at 25 frames per second, one stamped 1000000000 ns ends at
  // 1.04 s.
  time = Flt(Dbl(input_.timestampNs) * 1e-9) + frameTime_;
  return FrameDecoded;
}

void VP::frameToImages(Video &video) {
  if (!created_) return;
  vpx_codec_iter_t iter = nullptr;
  // A decoded packet need not yield a picture to show; null then leaves the images as they were.
  const vpx_image_t *img = vpx_codec_get_frame(&codec_, &iter);
  // Eight-bit pictures only; the chroma planes' size follows the picture's subsampling.
  if (!img || (img->fmt & VPX_IMG_FMT_HIGHBITDEPTH) || !img->d_w || !img->d_h) return;
  const Int w = Int(img->d_w), h = Int(img->d_h);
  // Rounded up so an odd edge keeps its chroma: width 5 with shift 1 gives 3, with shift 0 it
  // stays 5.
  const Int uvW = (w + Int(img->x_chroma_shift)) >> img->x_chroma_shift, uvH = (h + Int(img->y_chroma_shift)) >> img->y_chroma_shift;
  VideoFrameToImages(video, w, h, uvW, uvH, {img->planes[VPX_PLANE_Y], img->stride[VPX_PLANE_Y]},
                     {img->planes[VPX_PLANE_U], img->stride[VPX_PLANE_U]}, {img->planes[VPX_PLANE_V], img->stride[VPX_PLANE_V]});
}
}  // namespace XN
