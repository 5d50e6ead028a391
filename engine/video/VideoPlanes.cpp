#include "video/VideoPlanes.h"

#include <cstring>

#include "image/Image.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "image/LockMode.h"
#include "video/Video.h"
#include "video/VideoTextures.h"

namespace XN {
namespace {
Bool VideoPlaneImage(Image &image, Int w, Int h) {
  if (image.size().x == w && image.size().y == h && image.type() == IMAGE_L8) return true;
  return image.createTry(w, h, 1, IMAGE_L8, IMAGE_MODE_TEXTURE, 1, false);
}

Bool VideoPlaneCopy(Image &image, Int w, Int h, VideoPlane plane) {
  if (!image.lock(LOCK_WRITE)) return false;
  for (Int y = h; y--;) std::memcpy(image.data() + size_t(y) * image.pitch(), plane.data + Long(y) * plane.stride, size_t(w));
  image.unlock();
  return true;
}
}  // namespace

Bool VideoFrameToImages(Video &video, Int w, Int h, Int uvW, Int uvH, VideoPlane y, VideoPlane u, VideoPlane v) {
  if (!VideoPlaneImage(video.imageY(), w, h) || !VideoPlaneImage(video.imageU(), uvW, uvH) || !VideoPlaneImage(video.imageV(), uvW, uvH))
    return false;
  if (!VideoPlaneCopy(video.imageY(), w, h, y) || !VideoPlaneCopy(video.imageU(), uvW, uvH, u) || !VideoPlaneCopy(video.imageV(), uvW, uvH, v))
    return false;
  if (Image *texture = video.texture() ? video.textureEntry() : nullptr) VideoTextureDraw(video, *texture, w, h);
  return true;
}
}  // namespace XN
