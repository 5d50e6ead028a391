#pragma once
// MemoryImageDevice: an ImageDevice without a GPU. Every device mode is ordinary memory (one
// block per level and face) with the lock rules of a device: textures and plain surfaces lock
// level by level, one lock per level at a time; render targets, cube targets and depth objects
// never lock; render targets and the back buffer are read through readBack. It serves headless tests and tools,
// and stands for the null reference device where no GPU exists.
//
// What it accepts, like a Direct3D 9 device: colour formats in the colour modes, depth formats
// (rows with depth bits) only in the three depth modes, no block-compressed render or depth
// targets, and levels whose bytes fit a 32-bit size. Tests refuse further formats with refuse
// and set the capabilities images read on D. A colour fill encodes the colour as the pixel
// code does (setColor of the format); block formats cannot be filled. Render targets set with
// setTargets (or a cube face set with setCubeFaceTarget) are cleared in memory the same way; it
// has no stretch-copy (stretchCopy is false).
//
// Ownership and threads as ImageDevice.h says; its destructor frees the objects still alive.
#include "image/LevelImageDevice.h"

namespace XN {
class MemoryImageDevice : public LevelImageDevice {
 public:
  MemoryImageDevice() = default;
  MemoryImageDevice(const MemoryImageDevice &) = delete;
  MemoryImageDevice &operator=(const MemoryImageDevice &) = delete;

  // While refused, creation in type fails in every mode.
  void refuse(IMAGE_TYPE type, Bool refused = true);
  // The render target the display shows: w x h in type (any size of 0 or less: none). Images
  // holding the previous one keep it until they are deleted.
  void setBackBuffer(Int w, Int h, IMAGE_TYPE type);
  // How often markDirty reached the object.
  Int dirtyMarks(const ImageHw &hw) const;

  ImageHw *create(IMAGE_MODE mode, IMAGE_TYPE type, const VecI &size, Int mip_maps, Int samples) override;
  void markDirty(ImageHw &hw, Int face) override;
  Bool readBack(const ImageHw &render_target, ImageHw &dest) override;
  Bool colorFill(ImageHw &hw, const Color &color) override;
  Bool setTargets(ImageHw *const (&color)[4], ImageHw *depth) override;
  Bool setCubeFaceTarget(ImageHw &cube, Int face, ImageHw *depth) override;
  Bool clearTargets(const RectI &rect, const Color &color) override;
  // Depth objects hold no depth values in memory: false.
  Bool clearDepthStencil(const RectI &, Bool, Bool, Byte) override { return false; }
  Bool stretchCopy(const ImageHw &src, const RectI &src_rect, ImageHw &dest, const RectI &dest_rect) override;
  // The colour target i (0-3) and the depth target set now; null for none.
  const ImageHw *target(Int i) const { return targets_[i]; }
  const ImageHw *depthTarget() const { return depth_; }

 private:
  struct Object;
  Bool accepts(IMAGE_MODE mode, IMAGE_TYPE type, Int samples) const;
  void destroy(ImageHwLevels *object) override;

  ImageHwLevels *targets_[4] = {}, *depth_ = nullptr;
  Int target_face_ = 0;  // the face of colour target 0 when it is a cube

  Bool refused_[IMAGE_ALL_TYPES] = {};
};
}  // namespace XN
