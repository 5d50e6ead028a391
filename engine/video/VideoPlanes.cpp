/*
 * Copies a decoded picture into a video's three plane images, then draws it into the video's
 * texture entry if there is one. All three images get their size before the first is written.
 */
#include "video/VideoPlanes.h"

#include "image/Image.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "image/ImageWritePixels.h"
#include "video/Video.h"
#include "video/VideoTextures.h"

namespace XN {
namespace {
Bool VideoPlaneImage(Image &image, Int w, Int h) {
  // An image that already fits is reused, so frames of a constant size allocate nothing here.
  if (image.size().x == w && image.size().y == h && image.type() == IMAGE_L8) return true;
  return image.createTry(w, h, 1, IMAGE_L8, IMAGE_MODE_TEXTURE, 1, false);
}
}  // namespace

Bool VideoFrameToImages(Video &video, Int w, Int h, Int uvW, Int uvH, VideoPlane y, VideoPlane u, VideoPlane v) {
  if (!VideoPlaneImage(video.imageY(), w, h) || !VideoPlaneImage(video.imageU(), uvW, uvH) || !VideoPlaneImage(video.imageV(), uvW, uvH))
    return false;
  if (!ImageWritePixels(video.imageY(), y.data, y.stride) || !ImageWritePixels(video.imageU(), u.data, u.stride) ||
      !ImageWritePixels(video.imageV(), v.data, v.stride))
    return false;
  // Comes last, since the draw samples the planes just written; its failure leaves the result
  // true.
  if (Image *texture = video.texture() ? video.textureEntry() : nullptr) VideoTextureDraw(video, *texture, w, h);
  return true;
}
}  // namespace XN
