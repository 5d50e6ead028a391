/*
 * Gives access to the pixels of one mip level and face through data_, the two pitches and
 * locked_size_. The first lock fetches the level from the device, later compatible locks raise
 * lock_count_, and the unlock that brings the count to zero hands the level back and clears the
 * state. Each successful lock therefore needs its own unlock. Images in memory skip all this, and
 * render targets are read through a private copy.
 */
#include <algorithm>

#include "image/Image.h"
#include "image/ImageDisplay.h"
#include "image/ImageDevice.h"
#include "memory/Memory.h"

namespace XN {
Bool Image::lock(Int lock_mode, Int mip_map, Int face) {
  if (mode_ == IMAGE_MODE_MEMORY) return true;
  // The casts to UInt turn a negative level or face into a huge number, so one comparison rejects
  // both ends of the range.
  if (lock_mode < LOCK_READ || lock_mode > LOCK_APPEND || UInt(mip_map) >= mip_maps_ || UInt(face) >= 6) return false;
  SyncLocker locker(ImageDisplays.used().lock);
  // A nested lock must name the level and face already held; the mode of the first lock stays
  // recorded.
  if (lock_mode_) {
    if (!CompatibleLock(lock_mode_, lock_mode) || mip_map != locked_mip_ || face != locked_face_) return false;
    lock_count_++;
    return true;
  }
  if (mode_ == IMAGE_RT) return lockRenderTarget(lock_mode);
  if (mode_ > IMAGE_MODE_DEVICE_SURFACE) return false;  // cube targets and depth objects

  ImageDevice *device = ImageDeviceUsed();
  if (!device || !hw_) return false;
  Bool texture = mode_ <= IMAGE_MODE_CUBE;
  Int device_face = mode_ == IMAGE_MODE_CUBE ? face : 0;
  ImageHwLock level;
  if (!device->lock(*hw_, mip_map, device_face, lock_mode == LOCK_READ, level)) return false;
  // The device follows changes of the top level by itself.
  if (texture && lock_mode != LOCK_READ && mip_map > 0) device->markDirty(*hw_, device_face);

  if (texture) {
    // Sides halve per level but stop at 1: 100 x 30 at level 5 gives 3 x 1.
    locked_size_ = VecI(std::max(1, size_.x >> mip_map), std::max(1, size_.y >> mip_map),
                        mode_ == IMAGE_MODE_VOLUME ? std::max(1, size_.z >> mip_map) : 1);
  } else {
    locked_size_ = VecI(size_.x, size_.y, 1);
  }
  lock_mode_ = Byte(lock_mode);
  locked_mip_ = Byte(mip_map);
  locked_face_ = Byte(device_face);
  pitch_ = level.pitch;
  pitch2_ = mode_ == IMAGE_MODE_VOLUME ? level.pitch2 : Int(ImageRowsOfMip(hw_size_.x, hw_size_.y, mip_map, hw_type_) * Long(pitch_));
  data_ = level.data;
  lock_count_ = 1;
  return true;
}

// A render target is read through a copy of what the device holds: the device copies it into a
// system-memory surface, and the lock gets a block of its own with those bytes.
Bool Image::lockRenderTarget(Int lock_mode) {
  // Writes would only reach the private copy and never the device, so they are refused.
  if (lock_mode != LOCK_READ) return false;
  Image read_back;
  if (!read_back.capture(*this) || !read_back.lockRead()) return false;
  // This block outlives read_back and belongs to the lock; unlock frees it.
  data_ = static_cast<Byte *>(Alloc(read_back.pitch2_));
  Copy(data_, read_back.data_, read_back.pitch2_);
  locked_size_ = read_back.locked_size_;
  pitch_ = read_back.pitch_;
  pitch2_ = read_back.pitch2_;
  locked_mip_ = 0;
  locked_face_ = 0;
  lock_mode_ = LOCK_READ;
  lock_count_ = 1;
  read_back.unlock();
  return true;
}

Bool Image::lockRead(Int mip_map, Int face) const { return const_cast<Image *>(this)->lock(LOCK_READ, mip_map, face); }

Image &Image::unlock() {
  if (mode_ == IMAGE_MODE_MEMORY) return *this;
  SyncLocker locker(ImageDisplays.used().lock);
  // An unlock without a lock does nothing, and a count of 2 drops to 1 with the data still held.
  if (lock_count_ <= 0 || --lock_count_ > 0) return *this;
  if (mode_ == IMAGE_RT) {
    Free(data_);
  } else if (hw_) {
    if (ImageDevice *device = ImageDeviceUsed()) device->unlock(*hw_, locked_mip_, locked_face_);
  }
  clearLock();
  return *this;
}

const Image &Image::unlockRead() const { return const_cast<Image *>(this)->unlock(); }

// Only forgets the lock and releases nothing, so unlock must give the data back before calling it.
void Image::clearLock() {
  locked_size_ = VecI(0, 0, 0);
  locked_mip_ = locked_face_ = lock_mode_ = 0;
  lock_count_ = 0;
  pitch_ = 0;
  pitch2_ = 0;
  data_ = nullptr;
}
}  // namespace XN
