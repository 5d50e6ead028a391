#pragma once
// LevelImageDevice: the part of an ImageDevice that every device here shares. Its objects
// (ImageHwLevels) know their mode, format, size, levels, samples and references, and may keep
// each level (and cube face) in processor memory; the device keeps the list of live objects
// and the back buffer, and answers describe, lock, unlock, backBuffer and release the same way
// for every device: lockable modes lock level by level, one lock per level at a time, and an
// object ends with its last reference (destroy, which a device extends to free what it made).
//
// ImageHwLevelsValid is the request check every device applies before its own format rules:
// sizes of at least 1, a depth above 1 only for volumes, 1 level outside the texture modes and
// at most the full chain, every level's bytes within 2^31 - 1.
//
// Threads and ownership as ImageDevice.h says; the destructor frees the objects still alive.
#include "image/ImageDevice.h"
#include "memory/Memc.h"

namespace XN {
// The modes the processor locks: the three texture modes and the plain surfaces.
constexpr Bool ImageModeLockable(Int mode) {
  return mode == IMAGE_MODE_TEXTURE || mode == IMAGE_MODE_VOLUME || mode == IMAGE_MODE_CUBE ||
         (mode >= IMAGE_MODE_SCRATCH_SURFACE && mode <= IMAGE_MODE_DEVICE_SURFACE);
}

Bool ImageHwLevelsValid(IMAGE_MODE mode, IMAGE_TYPE type, const VecI &size, Int mip_maps);

struct ImageHwLevels : ImageHw {
  IMAGE_MODE mode;
  IMAGE_TYPE type;
  VecI size;
  Int mipMaps, samples, faces;
  Int refs = 1;
  Memc<Byte *> levels;  // [face * mipMaps + mip]; empty without processor memory
  Memc<Bool> locked;

  // A valid request (ImageHwLevelsValid); with_memory allocates every level (zeroed).
  ImageHwLevels(IMAGE_MODE mode, IMAGE_TYPE type, const VecI &size, Int mip_maps, Int samples, Bool with_memory);
  virtual ~ImageHwLevels();
  ImageHwLevels(const ImageHwLevels &) = delete;
  ImageHwLevels &operator=(const ImageHwLevels &) = delete;

  Int depth(Int mip) const;  // depth slices of a level (1 but for volumes)
  Long levelBytes(Int mip) const;
  Byte *level(Int mip, Int face) const { return levels[face * mipMaps + mip]; }
};

class LevelImageDevice : public ImageDevice {
 public:
  ~LevelImageDevice() override;
  // Objects alive, the back buffer included.
  Int objects() const { return live_.elms(); }

  ImageHwDesc describe(const ImageHw &hw) const override;
  Bool lock(ImageHw &hw, Int mip, Int face, Bool read_only, ImageHwLock &lock) override;
  void unlock(ImageHw &hw, Int mip, Int face) override;
  ImageHw *backBuffer() override;
  void release(ImageHw *hw) override;

 protected:
  LevelImageDevice() = default;
  // Takes a new object into the live list and gives it back.
  ImageHwLevels *adopt(ImageHwLevels *object);
  // Replaces the back buffer with object (null: none), giving back the old one's reference.
  void backBufferSet(ImageHwLevels *object);
  const Memc<ImageHwLevels *> &live() const { return live_; }
  // The object is the back buffer (the display's render target).
  Bool isBackBuffer(const ImageHw &hw) const { return &hw == back_buffer_; }
  // Ends an object whose last reference went (it has left the live list).
  virtual void destroy(ImageHwLevels *object) { delete object; }

 private:
  Memc<ImageHwLevels *> live_;
  ImageHwLevels *back_buffer_ = nullptr;
};
}  // namespace XN
