/*
 * Checks image requests, lays out their levels in processor memory and counts the references to
 * each object. An object enters the live list through adopt holding one reference and leaves it in
 * release when the last one goes, just before destroy. Level pointers and lock flags share the
 * index face * mipMaps + mip: with 3 levels, face 2 level 1 is entry 7.
 */
#include "image/LevelImageDevice.h"

#include <algorithm>
#include <climits>

namespace XN {
Bool ImageHwLevelsValid(IMAGE_MODE mode, IMAGE_TYPE type, const VecI &size, Int mip_maps) {
  if (size.x < 1 || size.y < 1 || size.z < 1 || (size.z != 1 && mode != IMAGE_MODE_VOLUME)) return false;
  Bool textures = mode <= IMAGE_MODE_CUBE;
  if (mip_maps < 1 || mip_maps > TotalMipMaps(size.x, size.y, size.z, type) || (!textures && mip_maps != 1)) return false;
  // The limit per level is what lets the constructor narrow levelBytes to Int for its allocation.
  for (Int mip = 0; mip < mip_maps; mip++)
    if (ImageFaceSize(size.x, size.y, mip, type) * (mode == IMAGE_MODE_VOLUME ? std::max(1, size.z >> mip) : 1) > INT_MAX) return false;
  return true;
}

ImageHwLevels::ImageHwLevels(IMAGE_MODE mode, IMAGE_TYPE type, const VecI &size, Int mip_maps, Int samples, Bool with_memory)
    : mode(mode), type(type), size(size), mipMaps(mip_maps), samples(samples), faces(ImageModeFaces(mode)) {
  locked.setNumZero(faces * mip_maps);
  if (!with_memory) return;
  levels.setNumZero(faces * mip_maps);
  for (Int face = 0; face < faces; face++)
    for (Int mip = 0; mip < mip_maps; mip++) levels[face * mip_maps + mip] = static_cast<Byte *>(Alloc(Int(levelBytes(mip))));
}

ImageHwLevels::~ImageHwLevels() {
  for (Byte *&level : levels) Free(level);
}

Int ImageHwLevels::depth(Int mip) const { return mode == IMAGE_MODE_VOLUME ? std::max(1, size.z >> mip) : 1; }
Long ImageHwLevels::levelBytes(Int mip) const { return ImageFaceSize(size.x, size.y, mip, type) * depth(mip); }

LevelImageDevice::~LevelImageDevice() {
  // Deletes whatever is still listed regardless of its reference count, and without destroy, whose
  // overrides are already gone here.
  for (ImageHwLevels *object : live_) delete object;
}

ImageHwLevels *LevelImageDevice::adopt(ImageHwLevels *object) {
  live_.add(object);
  return object;
}

void LevelImageDevice::backBufferSet(ImageHwLevels *object) {
  // The device owns one reference to its back buffer. Giving it up frees the old object only if no
  // caller of backBuffer still holds one.
  if (back_buffer_) release(back_buffer_);
  back_buffer_ = object;
}

ImageHwDesc LevelImageDevice::describe(const ImageHw &hw) const {
  const ImageHwLevels &o = static_cast<const ImageHwLevels &>(hw);
  return ImageHwDesc{o.size, o.type, o.mipMaps, o.samples};
}

Bool LevelImageDevice::lock(ImageHw &hw, Int mip, Int face, Bool, ImageHwLock &lock) {
  ImageHwLevels &o = static_cast<ImageHwLevels &>(hw);
  // The unsigned comparisons also refuse negative levels and faces. Objects made without processor
  // memory have no level to hand out.
  if (!ImageModeLockable(o.mode) || !o.levels.elms() || UInt(mip) >= UInt(o.mipMaps) || UInt(face) >= UInt(o.faces)) return false;
  Bool &locked = o.locked[face * o.mipMaps + mip];
  if (locked) return false;
  locked = true;
  lock.data = o.level(mip, face);
  lock.pitch = UInt(ImagePitch(o.size.x, o.size.y, mip, o.type));
  lock.pitch2 = Int(ImageFaceSize(o.size.x, o.size.y, mip, o.type));
  return true;
}

void LevelImageDevice::unlock(ImageHw &hw, Int mip, Int face) {
  ImageHwLevels &o = static_cast<ImageHwLevels &>(hw);
  if (UInt(mip) < UInt(o.mipMaps) && UInt(face) < UInt(o.faces)) o.locked[face * o.mipMaps + mip] = false;
}

ImageHw *LevelImageDevice::backBuffer() {
  if (!back_buffer_) return nullptr;
  back_buffer_->refs++;
  return back_buffer_;
}

void LevelImageDevice::release(ImageHw *hw) {
  ImageHwLevels *object = static_cast<ImageHwLevels *>(hw);
  if (!object || --object->refs > 0) return;
  // The object must leave the list before it is destroyed, or the destructor would delete it
  // again.
  for (Int i = 0; i < live_.elms(); i++)
    if (live_[i] == object) {
      live_.remove(i);
      break;
    }
  destroy(object);
}
}  // namespace XN
