/*
 * Moves source_ from the caller's image to strip_ and then to converted_ as each copy proves
 * necessary. When neither is made, source_ still points at the caller's image, which must then
 * outlive this object.
 */
#include "image/ImageExportSource.h"

#include "image/ImageType.h"

namespace XN {
ImageExportSource::~ImageExportSource() {
  if (locked_) source_->unlockRead();
}

Bool ImageTypeNotBlocks(Int type) { return !ImageTypeRow(type).compressed; }

Bool ImageExportSource::lock(const Image &image, Int target, Bool (*takes)(Int type)) {
  if (!image.type()) return false;
  source_ = &image;
  if (image.mode() == IMAGE_MODE_CUBE) {
    if (!strip_.cubeToStrip(image, ImageTypeRow(image.type()).compressed ? target : image.type(), IMAGE_MODE_MEMORY)) return false;
    source_ = &strip_;
  }
  if (!takes(source_->hwType())) {
    if (!source_->copyTry(converted_, -1, -1, 1, target, IMAGE_MODE_MEMORY, 1, FILTER_DEFAULT, true)) return false;
    source_ = &converted_;
  }
  // Only a successful lock sets locked_, so the destructor never unlocks an image it did not lock.
  return locked_ = source_->lockRead();
}
}  // namespace XN
