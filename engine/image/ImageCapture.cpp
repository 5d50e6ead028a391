/*
 * Fills an image from what the device has rendered, either by reading a render target back into a
 * system surface or by wrapping the back buffer itself. Both ways hold the display lock during the
 * device's work on the surface and return false when there is no device.
 */
#include "services/Time.h"
#include "image/Image.h"
#include "image/ImageDisplay.h"
#include "image/ImageDevice.h"

namespace XN {
Bool Image::capture(const Image &render_target) {
  Bool surface_mode = mode_ == IMAGE_MODE_SCRATCH_SURFACE || mode_ == IMAGE_MODE_SYSTEM_SURFACE;
  // A surface that already matches in width, height and hardware type is reused, so repeated
  // captures skip the creation.
  if (!surface_mode || size_.x != render_target.size_.x || size_.y != render_target.size_.y || hw_type_ != render_target.hw_type_) {
    createEx(render_target.size_.x, render_target.size_.y, 1, render_target.hw_type_, IMAGE_MODE_SYSTEM_SURFACE, 1, 1, IMAGE_NONE);
    Time.skipUpdate(1);
  }
  if (!hasSurface() || !render_target.hasSurface()) return false;
  SyncLocker locker(ImageDisplays.used().lock);
  ImageDevice *device = ImageDeviceUsed();
  if (!device || !device->readBack(*render_target.hw_, *hw_)) return false;
  Time.skipUpdate(1);
  return true;
}

Bool Image::createFromBackBuffer() {
  del();
  ImageDevice *device = ImageDeviceUsed();
  if (!device) return false;
  SyncLocker locker(ImageDisplays.used().lock);
  ImageHw *object = device->backBuffer();
  if (!object) return false;
  setUp(device->describe(*object), object, 0, 0, 0, IMAGE_NONE, IMAGE_MODE_DEVICE_SURFACE);
  return true;
}
}  // namespace XN
