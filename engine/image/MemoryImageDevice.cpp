#include "image/MemoryImageDevice.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "image/Image.h"
#include "math/Color.h"

namespace XN {
struct MemoryImageDevice::Object : ImageHw {
  IMAGE_MODE mode;
  IMAGE_TYPE type;
  VecI size;
  Int mipMaps, samples, faces;
  Int refs = 1, dirty = 0;
  Memc<Byte *> levels;  // [face * mipMaps + mip]
  Memc<Bool> locked;

  Object(IMAGE_MODE mode, IMAGE_TYPE type, const VecI &size, Int mip_maps, Int samples)
      : mode(mode), type(type), size(size), mipMaps(mip_maps), samples(samples), faces(ImageModeFaces(mode)) {}
  ~Object() {
    for (Byte *&level : levels) Free(level);
  }

  Long levelBytes(Int mip) const {
    return ImageFaceSize(size.x, size.y, mip, type) * (mode == IMAGE_MODE_VOLUME ? std::max(1, size.z >> mip) : 1);
  }
  Byte *level(Int mip, Int face) const { return levels[face * mipMaps + mip]; }
};

namespace {
Bool LockableMode(Int mode) {
  return mode == IMAGE_MODE_TEXTURE || mode == IMAGE_MODE_VOLUME || mode == IMAGE_MODE_CUBE ||
         (mode >= IMAGE_MODE_SCRATCH_SURFACE && mode <= IMAGE_MODE_DEVICE_SURFACE);
}
// The modes whose level 0 is a surface the device can fill.
Bool FillableMode(Int mode) { return mode == IMAGE_MODE_TEXTURE || (mode >= IMAGE_RT && mode <= IMAGE_MODE_DEVICE_SURFACE); }
}  // namespace

MemoryImageDevice::~MemoryImageDevice() {
  for (Object *object : live_) delete object;
}

void MemoryImageDevice::refuse(IMAGE_TYPE type, Bool refused) {
  if (UInt(type) < IMAGE_ALL_TYPES) refused_[type] = refused;
}

void MemoryImageDevice::setBackBuffer(Int w, Int h, IMAGE_TYPE type) {
  if (back_buffer_) release(back_buffer_);
  back_buffer_ = w > 0 && h > 0 ? static_cast<Object *>(create(IMAGE_RT, type, VecI(w, h, 1), 1, 1)) : nullptr;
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
  if (!accepts(mode, type, samples) || size.x < 1 || size.y < 1 || size.z < 1) return nullptr;
  if (size.z != 1 && mode != IMAGE_MODE_VOLUME) return nullptr;
  Bool textures = mode <= IMAGE_MODE_CUBE;
  if (mip_maps < 1 || mip_maps > TotalMipMaps(size.x, size.y, size.z, type) || (!textures && mip_maps != 1)) return nullptr;

  Object *object = new Object(mode, type, size, mip_maps, samples);
  for (Int mip = 0; mip < mip_maps; mip++)
    if (object->levelBytes(mip) > INT_MAX) {
      delete object;
      return nullptr;
    }
  object->levels.setNumZero(object->faces * mip_maps);
  object->locked.setNumZero(object->faces * mip_maps);
  for (Int face = 0; face < object->faces; face++)
    for (Int mip = 0; mip < mip_maps; mip++) object->levels[face * mip_maps + mip] = static_cast<Byte *>(Alloc(Int(object->levelBytes(mip))));
  live_.add(object);
  return object;
}

ImageHwDesc MemoryImageDevice::describe(const ImageHw &hw) const {
  const Object &o = static_cast<const Object &>(hw);
  return ImageHwDesc{o.size, o.type, o.mipMaps, o.samples};
}

Bool MemoryImageDevice::lock(ImageHw &hw, Int mip, Int face, Bool, ImageHwLock &lock) {
  Object &o = static_cast<Object &>(hw);
  if (!LockableMode(o.mode) || UInt(mip) >= UInt(o.mipMaps) || UInt(face) >= UInt(o.faces)) return false;
  Bool &locked = o.locked[face * o.mipMaps + mip];
  if (locked) return false;
  locked = true;
  lock.data = o.level(mip, face);
  lock.pitch = UInt(ImagePitch(o.size.x, o.size.y, mip, o.type));
  lock.pitch2 = Int(ImageFaceSize(o.size.x, o.size.y, mip, o.type));
  return true;
}

void MemoryImageDevice::unlock(ImageHw &hw, Int mip, Int face) {
  Object &o = static_cast<Object &>(hw);
  if (UInt(mip) < UInt(o.mipMaps) && UInt(face) < UInt(o.faces)) o.locked[face * o.mipMaps + mip] = false;
}

void MemoryImageDevice::markDirty(ImageHw &hw, Int) { static_cast<Object &>(hw).dirty++; }

Bool MemoryImageDevice::readBack(const ImageHw &render_target, ImageHw &dest) {
  const Object &src = static_cast<const Object &>(render_target);
  Object &dst = static_cast<Object &>(dest);
  // The back buffer is the display's render target: it reads back as render targets do.
  Bool target = src.mode == IMAGE_RT || &src == back_buffer_;
  if (!target || (dst.mode != IMAGE_MODE_SCRATCH_SURFACE && dst.mode != IMAGE_MODE_SYSTEM_SURFACE)) return false;
  if (src.type != dst.type || src.size.x != dst.size.x || src.size.y != dst.size.y) return false;
  Copy(dst.level(0, 0), src.level(0, 0), Int(src.levelBytes(0)));
  return true;
}

Bool MemoryImageDevice::colorFill(ImageHw &hw, const Color &color) {
  Object &o = static_cast<Object &>(hw);
  if (!FillableMode(o.mode) || ImageTypeInfos[o.type].compressed) return false;
  // One pixel encoded by the pixel code, repeated over the packed rows of level 0.
  Image pixel;
  if (!pixel.createTry(1, 1, 1, o.type, IMAGE_MODE_MEMORY, 1, false)) return false;
  pixel.setColor(0, 0, color);
  Long bytes = pixel.bytePP(), total = o.levelBytes(0);
  Byte *level = o.level(0, 0);
  for (Long offset = 0; bytes && offset < total; offset += bytes) std::memcpy(level + offset, pixel.data(), size_t(bytes));
  return true;
}

ImageHw *MemoryImageDevice::backBuffer() {
  if (!back_buffer_) return nullptr;
  back_buffer_->refs++;
  return back_buffer_;
}

void MemoryImageDevice::release(ImageHw *hw) {
  Object *object = static_cast<Object *>(hw);
  if (!object || --object->refs > 0) return;
  for (Int i = 0; i < live_.elms(); i++)
    if (live_[i] == object) {
      live_.remove(i);
      break;
    }
  delete object;
}
}  // namespace XN
