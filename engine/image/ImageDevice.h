#pragma once
// ImageDevice: what Image asks of the graphics device for its device modes (every mode but
// IMAGE_MODE_MEMORY): create the object of a mode, describe it, lock a level (or a cube face) for
// the processor, mark a texture changed, read a render target back, fill a surface with a colour
// and release it. The device in use is installed with ImageDeviceUse; without one there is no
// device, and device images cannot be created (software images can).
//
// Device objects keep their level data on the processor side, so a lock never waits for the
// GPU: the GL device uploads after a write unlock, on the main thread. The one exception is a
// level written with writeDirect, which goes to the GPU without the processor-side copy: the
// next lock of that level reads it back first.
//
// Ownership: the device owns its objects; an Image holds one reference (ImageHw) and gives it
// back with release. Images must be deleted before their device is removed or replaced.
//
// Threads: Image calls the device only while it holds the display lock (ImageDisplay.h), so a device
// needs no lock of its own for these calls. Install and remove devices while no other thread
// uses images.
//
// Failure: every call that can fail answers false or null and leaves nothing behind.
#include "base/Types.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "math/Vec.h"
#include "math/Vec4.h"

namespace XN {
struct Color;
struct RectI;

// A device object. Each device derives its own and casts back the objects it is given.
struct ImageHw {
 protected:
  ImageHw() = default;
  ~ImageHw() = default;
};

// What the device made: its size (depth 1 but for volumes), format, levels and samples.
struct ImageHwDesc {
  VecI size{0, 0, 0};
  IMAGE_TYPE type = IMAGE_NONE;
  Int mipMaps = 0;
  Int samples = 1;
};

// A locked level: its first byte, the bytes from one stored row to the next and (volumes) from
// one depth slice to the next.
struct ImageHwLock {
  Byte *data = nullptr;
  UInt pitch = 0;
  Int pitch2 = 0;
};

class ImageDevice {
 public:
  virtual ~ImageDevice() = default;

  // The object of mode in type's format: size is the stored size (depth 1 but for volumes),
  // mip_maps the levels (modes other than the textures have 1) and samples 1 to 16 (above 1
  // only for IMAGE_RT and IMAGE_MODE_DEPTH_SURFACE). Null when the device lacks the format for
  // that mode or cannot hold the size.
  virtual ImageHw *create(IMAGE_MODE mode, IMAGE_TYPE type, const VecI &size, Int mip_maps, Int samples) = 0;
  virtual ImageHwDesc describe(const ImageHw &hw) const = 0;
  // Locks level mip (of face, for the cube modes) of a lockable object (the textures and the
  // plain surfaces); read_only tells that the processor only reads. False for other modes,
  // levels or faces out of range, and a level that is locked already.
  virtual Bool lock(ImageHw &hw, Int mip, Int face, Bool read_only, ImageHwLock &lock) = 0;
  virtual void unlock(ImageHw &hw, Int mip, Int face) = 0;
  // Every level of the texture (of that face, for cubes) counts as changed.
  virtual void markDirty(ImageHw &hw, Int face) = 0;
  // Replaces the top-left w x h pixels of level 0 of a 2-D texture (IMAGE_MODE_TEXTURE, one
  // level unlocked, uncompressed) with rows from data, pitch bytes apart, straight into the
  // device's own copy: for pictures replaced whole and often (video planes), which would
  // otherwise be copied into the processor-side level first. False, nothing done, when the
  // device does not take pixels that way (the default, and the GL device off its thread): the
  // caller then writes them through a lock.
  virtual Bool writeDirect(ImageHw &, Int, Int, const Byte *, Int) { return false; }
  // Copies the single-sampled content of a render target into a system-memory or scratch
  // surface of the same size and format.
  virtual Bool readBack(const ImageHw &render_target, ImageHw &dest) = 0;
  // Fills level 0 of an object that has a surface (not the volume and cube modes) with the
  // colour in its format.
  virtual Bool colorFill(ImageHw &hw, const Color &color) = 0;
  // A new reference to the render target the display shows; null when there is none.
  virtual ImageHw *backBuffer() = 0;

  // Render targets (main thread): makes colour targets 0-3 and the depth target (each null for
  // none; colour objects of IMAGE_RT or the back buffer, a depth object of a depth mode) the
  // targets of the following draws and clears. False, the previous targets kept, when the
  // device cannot draw into that set.
  virtual Bool setTargets(ImageHw *const (&color)[4], ImageHw *depth) = 0;
  // Makes face (0-5) of the cube render target cube (IMAGE_MODE_CUBE_RT) colour target 0, with no
  // other colour target, and depth (null for none) the depth target; clears then fill that face.
  // False, the previous targets kept, when the device cannot draw into it.
  virtual Bool setCubeFaceTarget(ImageHw &cube, Int face, ImageHw *depth) = 0;
  // Fills the part rect (pixels, min inclusive, max exclusive, inside target 0) of every colour
  // target set now with the colour, whatever the render states; false when none is set.
  virtual Bool clearTargets(const RectI &rect, const Color &color) = 0;
  // The same with a value per channel as it is, beyond 0..1 for float targets; false (nothing
  // done) when the device cannot, and then the caller draws the values.
  virtual Bool clearTargetsFloat(const RectI &rect, const Vec4 &color) {
    (void)rect;
    (void)color;
    return false;
  }
  // Fills the part rect of the depth target set now: its depth with 1 when depth is set, its
  // stencil with value when stencil is set, whatever the render states; false when no depth
  // target is set or the device cannot clear it.
  virtual Bool clearDepthStencil(const RectI &rect, Bool depth, Bool stencil, Byte value) = 0;
  // Copies the part src_rect of render target src into the part dest_rect of render target
  // dest, stretched with linear filtering (a multisampled source resolved first); both
  // rectangles lie inside their objects and are not empty. The targets set stay set. False
  // when the device cannot copy between the two.
  virtual Bool stretchCopy(const ImageHw &src, const RectI &src_rect, ImageHw &dest, const RectI &dest_rect) = 0;
  // Gives back one reference; the object ends with its last one.
  virtual void release(ImageHw *hw) = 0;
};

// Installs the device (null: none); the caller keeps it alive while installed.
void ImageDeviceUse(ImageDevice *device);
// The installed device; null when there is no device.
ImageDevice *ImageDeviceUsed();
}  // namespace XN
