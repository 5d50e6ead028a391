#pragma once
// Replacing the whole top level of a texture from rows in memory, for pictures replaced whole and
// often (video planes).
#include "base/Types.h"

namespace XN {
class Image;

// Replaces level 0's pixels (size.x x size.y) of an unlocked 2-D texture (IMAGE_MODE_TEXTURE)
// in an uncompressed type with rows from data, pitch bytes apart: straight into the device's
// copy where it takes them so (ImageDevice::writeDirect), else through a write lock. False,
// nothing written, for other images or a failed lock.
Bool ImageWritePixels(Image &image, const Byte *data, Int pitch);
}  // namespace XN
