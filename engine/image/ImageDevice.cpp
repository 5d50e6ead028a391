/*
 * Holds the one installed image device pointer, null until ImageDeviceUse sets it.
 */
#include "image/ImageDevice.h"

namespace XN {
namespace {
ImageDevice *UsedImageDevice = nullptr;
}

void ImageDeviceUse(ImageDevice *device) { UsedImageDevice = device; }
ImageDevice *ImageDeviceUsed() { return UsedImageDevice; }
}  // namespace XN
