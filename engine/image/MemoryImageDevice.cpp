#include "image/MemoryImageDevice.h"

#include "image/ImageColorFill.h"
#include "math/Color.h"

namespace XN {
struct MemoryImageDevice::Object final : ImageHwLevels {
  using ImageHwLevels::ImageHwLevels;
  Int dirty = 0;
};

namespace {
// The modes whose level 0 is a surface the device can fill.
Bool FillableMode(Int mode) { return mode == IMAGE_MODE_TEXTURE || (mode >= IMAGE_RT && mode <= IMAGE_MODE_DEVICE_SURFACE); }
}  // namespace

void MemoryImageDevice::refuse(IMAGE_TYPE type, Bool refused) {
  if (UInt(type) < IMAGE_ALL_TYPES) refused_[type] = refused;
}

void MemoryImageDevice::setBackBuffer(Int w, Int h, IMAGE_TYPE type) {
  backBufferSet(w > 0 && h > 0 ? static_cast<Object *>(create(IMAGE_RT, type, VecI(w, h, 1), 1, 1)) : nullptr);
}

Int MemoryImageDevice::dirtyMarks(const ImageHw &hw) const { return static_cast<const Object &>(hw).dirty; }

Bool MemoryImageDevice::accepts(IMAGE_MODE mode, IMAGE_TYPE type, Int samples) const {
  if (UInt(type) >= IMAGE_ALL_TYPES || refused_[type] || !ImageTypeInfos[type].name || type == IMAGE_NONE) return false;
  if (UInt(mode) >= IMAGE_MODE_NUM || mode == IMAGE_MODE_MEMORY) return false;
  const ImageTypeInfo &row = ImageTypeInfos[type];
  if ((row.d > 0) != ImageModeDepth(mode)) return false;
  if (type == IMAGE_NULL && mode != IMAGE_RT) return false;
  if (row.compressed && (mode == IMAGE_RT || mode == IMAGE_MODE_CUBE_RT)) return false;
  return samples == 1 || (samples >= 2 && samples <= 16 && (mode == IMAGE_RT || mode == IMAGE_MODE_DEPTH_SURFACE));
}

ImageHw *MemoryImageDevice::create(IMAGE_MODE mode, IMAGE_TYPE type, const VecI &size, Int mip_maps, Int samples) {
  if (!accepts(mode, type, samples) || !ImageHwLevelsValid(mode, type, size, mip_maps)) return nullptr;
  return adopt(new Object(mode, type, size, mip_maps, samples, true));
}

void MemoryImageDevice::markDirty(ImageHw &hw, Int) { static_cast<Object &>(hw).dirty++; }

Bool MemoryImageDevice::readBack(const ImageHw &render_target, ImageHw &dest) {
  const Object &src = static_cast<const Object &>(render_target);
  Object &dst = static_cast<Object &>(dest);
  // The back buffer is the display's render target: it reads back as render targets do.
  Bool target = src.mode == IMAGE_RT || isBackBuffer(src);
  if (!target || (dst.mode != IMAGE_MODE_SCRATCH_SURFACE && dst.mode != IMAGE_MODE_SYSTEM_SURFACE)) return false;
  if (src.type != dst.type || src.size.x != dst.size.x || src.size.y != dst.size.y) return false;
  Copy(dst.level(0, 0), src.level(0, 0), Int(src.levelBytes(0)));
  return true;
}

Bool MemoryImageDevice::colorFill(ImageHw &hw, const Color &color) {
  Object &o = static_cast<Object &>(hw);
  return FillableMode(o.mode) && ImageColorFill(o.level(0, 0), o.levelBytes(0), o.type, color);
}
}  // namespace XN
