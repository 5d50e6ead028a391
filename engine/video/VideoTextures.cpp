/*
 * Keeps one list of images that videos draw their pictures into, and carries them through a device
 * reset. The image mode is the state the two reset steps share: the first turns render targets
 * into plain textures, the second turns plain textures back into targets.
 */
#include "video/VideoTextures.h"

#include "geometry/Rect.h"
#include "graphics/Display.h"
#include "graphics/DisplayTextureCalls.h"
#include "image/Image.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "memory/Memx.h"
#include "renderer/KeptTargets.h"
#include "thread/SyncLock.h"
#include "video/Video.h"

namespace XN {
namespace {
Memx<Image> &VideoTextureList() {
  // Built on first use, so it does not depend on the order in which static objects are
  // initialised.
  static Memx<Image> list;
  return list;
}

struct VideoDisplayTextures final : DisplayTextureCalls {
  void lost() override { VideoTexturesLost(); }
  void reset() override { VideoTexturesReset(); }
};
constinit VideoDisplayTextures VideoTextureCalls;
struct VideoTextureCallsInstall {
  // Runs during static initialisation, so the hooks are in place without a call from elsewhere.
  VideoTextureCallsInstall() { DisplayTextures.use(&VideoTextureCalls); }
} InstallVideoTextureCalls;
}  // namespace

Image &VideoTextureAdd() { return VideoTextureList().New(); }

void VideoTextureRemove(Image *texture) {
  Memx<Image> &list = VideoTextureList();
  if (!texture || list.validIndex(texture) < 0) return;
  list.removeData(texture);
}

Int VideoTexturesCount() { return VideoTextureList().elms(); }

void VideoTexturesLost() {
  Memx<Image> &list = VideoTextureList();
  for (Int i = 0; i < list.elms(); i++) {
    Image &image = list[i];
    if (image.mode() == IMAGE_RT) image.copyTry(image, -1, -1, -1, -1, IMAGE_MODE_TEXTURE, 1);
  }
}

void VideoTexturesReset() {
  Memx<Image> &list = VideoTextureList();
  for (Int i = 0; i < list.elms(); i++) {
    Image &image = list[i];
    if (image.mode() != IMAGE_MODE_TEXTURE) continue;
    Image kept;
    // The pixels move to kept, which stays the source of the copy while image becomes the new
    // target.
    Swap(kept, image);
    if (image.createTry(kept.size().x, kept.size().y, 1, kept.type(), IMAGE_RT, 1))
      kept.copyHw(image, true);
    else
      Swap(kept, image);  // no target: the texture stays
  }
}

Bool VideoTextureDraw(const Video &video, Image &texture, Int w, Int h) {
  // Declared before kept and so destroyed after it: the lock is still held when kept ends.
  SyncLocker locker(D.lock);
  if ((texture.size().x != w || texture.size().y != h || texture.mode() != IMAGE_RT) &&
      !texture.createTry(w, h, 1, IMAGE_B8G8R8A8, IMAGE_RT, 1))
    return false;
  KeptTargets kept;
  Renderer.set(&texture, nullptr, nullptr, nullptr, nullptr, false);
  const Bool clip_allowed = D.clipAllowed;
  // Clipping and blending would alter the picture, so both are switched off and their former
  // settings put back after the draw.
  D.clipAllow(false);
  const Byte alpha = D.alpha(ALPHA_NONE);
  video.draw(Rect(Vec2(-D.w, -D.h), Vec2(D.w, D.h)));
  D.alpha(alpha);
  D.clipAllow(clip_allowed);
  return true;
}
}  // namespace XN
