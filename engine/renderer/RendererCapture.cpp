#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/VtxInd.h"
#include "image/Image.h"
#include "image/ImageRT.h"

namespace XN {
namespace {
// Alpha 255 on every pixel of slice 0 of the locked level.
void MakeOpaque(Image &image) {
  for (Int y = 0; y < image.lockedSize().y; y++)
    for (Int x = 0; x < image.lockedSize().x; x++) {
      Color c = image.color(x, y);
      c.a = 255;
      image.setColor(x, y, c);
    }
}

// The alpha of the locked image from depth (an F32 render target of linear depth): 255 nearer
// than 0.999 of the view range, 0 beyond, scaled to the image's size. Nothing when depth cannot
// be read.
void AlphaFromDepth(Image &image, const ImageRT &depth) {
  Image read, mask;
  if (!read.capture(depth) || read.type() != IMAGE_F32 || !read.lockRead()) return;
  mask.create(read.size().x, read.size().y, 1, IMAGE_A8, IMAGE_MODE_MEMORY, 1);
  Flt limit = D.view.range * 0.999f;
  for (Int y = 0; y < mask.size().y; y++)
    for (Int x = 0; x < mask.size().x; x++) mask.setPixel(x, y, read.pixelF(x, y) <= limit ? 255 : 0);
  read.unlockRead();
  mask.resize(image.lockedSize().x, image.lockedSize().y, FILTER_DEFAULT, true);
  for (Int y = 0; y < image.lockedSize().y; y++)
    for (Int x = 0; x < image.lockedSize().x; x++) {
      Color c = image.color(x, y);
      c.a = Byte(mask.pixel(x, y));
      image.setColor(x, y, c);
    }
}
}  // namespace

Bool RendererClass::capture(Image &image, Int w, Int h, Int type, Int mode, Int mip_maps, Bool alpha) {
  if (!image.capture(mainColor)) return false;
  if (type <= 0) type = image.type();
  if (ImageTypeRow(type).a && ImageTypeRow(image.type()).a && !alpha && image.lock(LOCK_READ_WRITE)) {
    MakeOpaque(image);
    image.unlock();
  }
  if (!image.copyTry(image, w < 1 ? -1 : w, h < 1 ? -1 : h, 1, type, mode, mip_maps, FILTER_DEFAULT, true)) {
    image.del();
    return false;
  }
  if (alpha && ImageTypeRow(image.type()).a && image.lock(LOCK_READ_WRITE)) {
    if (curDepth) AlphaFromDepth(image, *curDepth);
    image.unlock();
    image.updateMipMaps();
  }
  return true;
}

ImageRTPtr RendererClass::captureScreen() {
  ImageRTPtr copy;
  if (!curColor[0]) return copy;
  VtxInd::end();  // what is still queued belongs to the picture
  VecI2 res = D.resolution();
  copy.get(res.x, res.y, RT_RGBA);
  curColor[0]->copyHw(*copy, true);
  return copy;
}
}  // namespace XN
