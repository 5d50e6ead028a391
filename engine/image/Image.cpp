#include "image/Image.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "services/ErrorExit.h"
#include "services/Language.h"
#include "image/ImageBindings.h"
#include "image/ImageDisplay.h"
#include "image/ImageDevice.h"
#include "math/ColorConstants.h"
#include "memory/Memory.h"
#include "string/Str.h"

namespace XN {
namespace {
// Image sides above this cannot be rounded to whole blocks or powers of two in 32 bits.
constexpr Int MaxImageSide = 1 << 30;

// Whether level 0 of a stored size (hwSize) in type has a row pitch that fits 32 bits unsigned
// and a face that fits 32 bits signed, as the lock fields hold them.
Bool FaceFits(const VecI &hw_size, Int type) {
  if (hw_size.x < 1 || hw_size.y < 1 || hw_size.x > MaxImageSide || hw_size.y > MaxImageSide) return false;
  return ImagePitch(hw_size.x, hw_size.y, 0, type) <= UINT_MAX && ImageFaceSize(hw_size.x, hw_size.y, 0, type) <= INT_MAX;
}

// The device object of mode in type, or null. Formats without a device code exist on no
// device; only render targets, depth surfaces and depth textures (on a device that reads their
// samples) take several samples; only the texture modes have several levels.
ImageHw *CreateOn(ImageDevice &device, Int mode, Int type, const VecI &hw_size, Int mip_maps, Int samples) {
  if (!ImageTypeToD3D(type) || !FaceFits(hw_size, type)) return nullptr;
  if (samples != 1 && mode != IMAGE_RT && mode != IMAGE_MODE_DEPTH_SURFACE && mode != IMAGE_MODE_DEPTH_TEXTURE) return nullptr;
  return device.create(IMAGE_MODE(mode), IMAGE_TYPE(type), hw_size, mode <= IMAGE_MODE_CUBE ? mip_maps : 1, samples);
}

// Whether the device needs power-of-two sides for mode.
Bool NeedsPow2(Int mode) {
  const ImageDisplay &d = ImageDisplays.used();
  return mode == IMAGE_MODE_TEXTURE ? d.texPow2 : mode == IMAGE_MODE_VOLUME ? d.texPow2Volume : mode == IMAGE_MODE_CUBE ? d.texPow2Cube : false;
}
}  // namespace

Image::Image(Int w, Int h, Int d, Int type, Int mode, Int mip_maps) { create(w, h, d, type, mode, mip_maps); }

Bool Image::hasSurface() const {
  return hw_ && mode_ != IMAGE_MODE_VOLUME && mode_ != IMAGE_MODE_CUBE && mode_ != IMAGE_MODE_CUBE_RT;
}

Bool Image::createEx(Int w, Int h, Int d, Int type, Int mode, Int mip_maps, Int samples, Int fallback_type) {
  if (w <= 0 || h <= 0 || d <= 0 || type == IMAGE_NONE) {
    del();
    return w == 0 && h == 0 && d == 0;
  }
  if ((d != 1 && mode != IMAGE_MODE_VOLUME && mode != IMAGE_MODE_MEMORY) || UInt(samples) > 16 || UInt(type) >= IMAGE_ALL_TYPES ||
      !ImageTypeInfos[type].name || UInt(mode) >= IMAGE_MODE_NUM) {
    del();
    return false;
  }
  if (UInt(fallback_type) >= IMAGE_ALL_TYPES || fallback_type == type || ImageTypeInfos[fallback_type].compressed) fallback_type = IMAGE_NONE;
  if (samples == 0) samples = 1;
  Int mips = TotalMipMaps(w, h, d, type);
  if (mip_maps > 0) mips = std::min(mips, mip_maps);

  if (w == size_.x && h == size_.y && d == size_.z && type == type_ && mode == mode_ && mips == mip_maps_ && samples == samples_) {
    unlock();
    return true;
  }
  del();
  if (w > MaxImageSide || h > MaxImageSide || d > MaxImageSide) return false;

  VecI hw_size(ImageWidthOfMip(w, h, 0, type), ImageHeightOfMip(w, h, 0, type), d), fallback_size = hw_size;
  if (fallback_type) {
    VecI size(ImageWidthOfMip(w, h, 0, fallback_type), ImageHeightOfMip(w, h, 0, fallback_type), d);
    if (TotalMipMaps(size.x, size.y, size.z, fallback_type) >= mips) fallback_size = size;
  }
  // Sides are at most 2^30 here, so their powers of two still fit.
  if (NeedsPow2(mode)) {
    hw_size.x = CeilPow2(hw_size.x);
    hw_size.y = CeilPow2(hw_size.y);
    fallback_size.x = CeilPow2(fallback_size.x);
    fallback_size.y = CeilPow2(fallback_size.y);
    if (mode == IMAGE_MODE_VOLUME) hw_size.z = CeilPow2(hw_size.z);
  }

  if (mode == IMAGE_MODE_MEMORY) {
    if (!FaceFits(hw_size, type) || Long(d) * ImageFaceSize(hw_size.x, hw_size.y, 0, type) > INT_MAX) return false;
    setUp(ImageHwDesc{hw_size, IMAGE_TYPE(type), 1, 1}, nullptr, w, h, d, type, mode);
    locked_size_ = size_;
    pitch_ = UInt(ImagePitch(hw_size.x, hw_size.y, 0, type));
    pitch2_ = Int(ImageFaceSize(hw_size.x, hw_size.y, 0, type));
    data_ = static_cast<Byte *>(Alloc(Int(memUsage())));
    return true;
  }

  ImageDevice *device = ImageDeviceUsed();
  if (!device) return false;
  SyncLocker locker(ImageDisplays.used().lock);
  ImageHw *object = CreateOn(*device, mode, type, hw_size, mips, samples);
  if (!object && fallback_type && !ImageModeDepth(mode)) {
    hw_size.x = fallback_size.x;
    hw_size.y = fallback_size.y;
    object = CreateOn(*device, mode, fallback_type, hw_size, mips, samples);
  }
  if (!object) return false;
  setUp(device->describe(*object), object, w, h, d, type, mode);
  if (mode == IMAGE_RT) device->colorFill(*object, TRANSPARENT);
  return true;
}

void Image::setUp(const ImageHwDesc &desc, ImageHw *object, Int w, Int h, Int d, Int type, Int mode) {
  hw_ = object;
  hw_size_ = desc.size;
  hw_type_ = desc.type;
  mip_maps_ = Byte(desc.mipMaps);
  samples_ = Byte(mode == IMAGE_MODE_VOLUME ? 1 : desc.samples);
  size_ = VecI(w > 0 ? w : hw_size_.x, h > 0 ? h : hw_size_.y, d > 0 ? d : hw_size_.z);
  type_ = type > 0 ? IMAGE_TYPE(type) : hw_type_;
  mode_ = IMAGE_MODE(mode);
  byte_pp_ = ImageTypeRow(hw_type_).bytePP;
  if (type_ != IMAGE_NONE) {
    mip_maps_ = std::max<Byte>(mip_maps_, 1);
    samples_ = std::max<Byte>(samples_, 1);
  }
  setPartialFraction();
}

void Image::setPartialFraction() {
  partial_ = size_.x != hw_size_.x || size_.y != hw_size_.y || size_.z != hw_size_.z;
  partial_fraction_ = partial_ ? Vec(Flt(size_.x) / hw_size_.x, Flt(size_.y) / hw_size_.y, Flt(size_.z) / hw_size_.z) : Vec(1, 1, 1);
}

Bool Image::createTry(Int w, Int h, Int d, Int type, Int mode, Int mip_maps, Bool type_fallback) {
  return createEx(w, h, d, type, mode, mip_maps, 1, type_fallback ? IMAGE_B8G8R8A8 : IMAGE_NONE);
}

Image &Image::create(Int w, Int h, Int d, Int type, Int mode, Int mip_maps, Bool type_fallback) {
  if (!createTry(w, h, d, type, mode, mip_maps, type_fallback)) {
    CChar *name = ImageTypeRow(type).name;
    if (UInt(type) >= IMAGE_ALL_TYPES || !name) name = u"";
    ErrorExit(LanguageText(Str("Can't create texture ") + w + "x" + h + "x" + d + ", type " + name + ", mode " + mode + ".", LANG_POLISH,
                           Str(u"Nie można utworzyć tekstury ") + w + "x" + h + "x" + d + ", typ " + name + ", tryb " + mode + "."));
  }
  return *this;
}

Image &Image::del() {
  unlock();
  // A render target locked more than once still holds its read copy.
  if (mode_ == IMAGE_RT && lock_mode_) Free(data_);
  // A shader image slot may hold any image, also a memory one, also one never created (a slot
  // pointed at an empty picture), also after the device that drew it has gone: none may keep
  // pointing to this one.
  if (ImageBindingHooks.detachShaderImages) ImageBindingHooks.detachShaderImages(*this);
  if (hw_ && ImageDeviceUsed()) {
    if (ImageBindingHooks.unbindTexture) ImageBindingHooks.unbindTexture(hw_);
    SyncLocker locker(ImageDisplays.used().lock);
    if (ImageDevice *device = ImageDeviceUsed()) device->release(hw_);
  }
  if (mode_ == IMAGE_MODE_MEMORY) Free(data_);
  clearLock();
  mip_maps_ = samples_ = byte_pp_ = 0;
  partial_ = false;
  size_ = hw_size_ = VecI(0, 0, 0);
  partial_fraction_ = Vec(0, 0, 0);
  hw_ = nullptr;
  type_ = hw_type_ = IMAGE_NONE;
  mode_ = IMAGE_MODE_TEXTURE;
  return *this;
}

Long Image::memUsage() const {
  if (mode_ == IMAGE_MODE_MEMORY) return Long(hw_size_.z) * pitch2_;
  Long total = 0;
  for (Int level = 0; level < mip_maps_; level++)
    total += ImageFaceSize(hw_size_.x, hw_size_.y, level, hw_type_) * (mode_ == IMAGE_MODE_VOLUME ? std::max(1, hw_size_.z >> level) : 1);
  return total * ImageModeFaces(mode_);
}

void Swap(Image &a, Image &b) {
  std::swap(a.mip_maps_, b.mip_maps_);
  std::swap(a.samples_, b.samples_);
  std::swap(a.locked_mip_, b.locked_mip_);
  std::swap(a.locked_face_, b.locked_face_);
  std::swap(a.lock_mode_, b.lock_mode_);
  std::swap(a.byte_pp_, b.byte_pp_);
  std::swap(a.partial_, b.partial_);
  std::swap(a.lock_count_, b.lock_count_);
  std::swap(a.pitch_, b.pitch_);
  std::swap(a.pitch2_, b.pitch2_);
  std::swap(a.size_, b.size_);
  std::swap(a.hw_size_, b.hw_size_);
  std::swap(a.locked_size_, b.locked_size_);
  std::swap(a.partial_fraction_, b.partial_fraction_);
  std::swap(a.data_, b.data_);
  std::swap(a.hw_, b.hw_);
  std::swap(a.type_, b.type_);
  std::swap(a.hw_type_, b.hw_type_);
  std::swap(a.mode_, b.mode_);
}
}  // namespace XN
