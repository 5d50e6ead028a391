/*
 * Offers the rows to the device first and copies them through a write lock if that is declined;
 * the display lock is dropped before the image's own lock is taken.
 */
#include "image/ImageWritePixels.h"

#include <cstring>

#include "image/Image.h"
#include "image/ImageDevice.h"
#include "image/ImageDisplay.h"

namespace XN {
Bool ImageWritePixels(Image &image, const Byte *data, Int pitch) {
  const ImageTypeInfo &info = ImageTypeRow(image.hwType());
  if (!data || image.mode() != IMAGE_MODE_TEXTURE || !image.hw() || info.compressed || !info.bytePP || image.lockMode()) return false;
  const VecI size = image.size();
  {
    SyncLocker locker(ImageDisplays.used().lock);
    ImageDevice *device = ImageDeviceUsed();
    if (device && device->writeDirect(*image.hw(), size.x, size.y, data, pitch)) return true;
  }
  if (!image.lock(LOCK_WRITE)) return false;
  const size_t row = size_t(size.x) * info.bytePP;
  // Either pitch may exceed the row, so just the pixels are copied: 5 pixels of 4 bytes move 20.
  for (Int y = 0; y < size.y; y++) std::memcpy(image.data() + size_t(y) * image.pitch(), data + Long(y) * pitch, row);
  image.unlock();
  return true;
}
}  // namespace XN
