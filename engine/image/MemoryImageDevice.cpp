/*
 * Implements an image device entirely in processor memory. create filters requests through accepts
 * and the level check, then adopts an object whose levels are all allocated, so fills, clears and
 * read-backs work directly on level 0. Bound targets are plain pointers that hold no reference;
 * destroy unbinds an object before freeing it.
 */
#include "image/MemoryImageDevice.h"

#include <algorithm>

#include "geometry/Rect.h"
#include "image/ImageColorFill.h"
#include "math/Color.h"

namespace XN {
struct MemoryImageDevice::Object final : ImageHwLevels {
  using ImageHwLevels::ImageHwLevels;
  // Counts the markDirty calls for this object; dirtyMarks reports it.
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
  // The reference a new object starts with becomes the device's own. The new buffer is created
  // before the old one is released, and a refused type or a size below 1 leaves no back buffer.
  backBufferSet(w > 0 && h > 0 ? static_cast<Object *>(create(IMAGE_RT, type, VecI(w, h, 1), 1, 1)) : nullptr);
}

Int MemoryImageDevice::dirtyMarks(const ImageHw &hw) const { return static_cast<const Object &>(hw).dirty; }

Bool MemoryImageDevice::accepts(IMAGE_MODE mode, IMAGE_TYPE type, Int samples) const {
  // The range test comes first because the type indexes both tables after it.
  if (UInt(type) >= IMAGE_ALL_TYPES || refused_[type] || !ImageTypeInfos[type].name || type == IMAGE_NONE) return false;
  if (UInt(mode) >= IMAGE_MODE_NUM || mode == IMAGE_MODE_MEMORY) return false;
  const ImageTypeInfo &row = ImageTypeInfos[type];
  // Holds both ways: types with d above 0 go only with depth modes, and depth modes take only such
  // types.
  if ((row.d > 0) != ImageModeDepth(mode)) return false;
  if (type == IMAGE_NULL && mode != IMAGE_RT) return false;
  if (row.compressed && (mode == IMAGE_RT || mode == IMAGE_MODE_CUBE_RT)) return false;
  // Four samples pass for IMAGE_RT but not for a texture; 0 and 17 are refused everywhere.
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
  // Equal type, width and height make the two levels the same size in bytes, so one block copy
  // does.
  Copy(dst.level(0, 0), src.level(0, 0), Int(src.levelBytes(0)));
  return true;
}

Bool MemoryImageDevice::colorFill(ImageHw &hw, const Color &color) {
  Object &o = static_cast<Object &>(hw);
  return FillableMode(o.mode) && ImageColorFill(o.level(0, 0), o.levelBytes(0), o.type, color);
}

Bool MemoryImageDevice::setTargets(ImageHw *const (&color)[4], ImageHw *depth) {
  ImageHwLevels *depth_object = static_cast<ImageHwLevels *>(depth);
  if (depth_object && !ImageModeDepth(depth_object->mode)) return false;
  Bool any = depth_object != nullptr;
  // All arguments are checked before anything is stored, so a refused call leaves the previous
  // targets bound.
  for (ImageHw *c : color) {
    if (c && static_cast<ImageHwLevels *>(c)->mode != IMAGE_RT) return false;
    any |= c != nullptr;
  }
  if (!any) return false;
  for (Int i = 0; i < 4; i++) targets_[i] = static_cast<ImageHwLevels *>(color[i]);
  depth_ = depth_object;
  // clearTargets uses this face for slot 0, so one left over from a cube target would select the
  // wrong level.
  target_face_ = 0;
  return true;
}

Bool MemoryImageDevice::setCubeFaceTarget(ImageHw &cube, Int face, ImageHw *depth) {
  ImageHwLevels &object = static_cast<ImageHwLevels &>(cube), *depth_object = static_cast<ImageHwLevels *>(depth);
  if (object.mode != IMAGE_MODE_CUBE_RT || UInt(face) > 5 || (depth_object && !ImageModeDepth(depth_object->mode))) return false;
  targets_[0] = &object;
  // A cube face is drawn alone: the other three colour slots are emptied.
  targets_[1] = targets_[2] = targets_[3] = nullptr;
  depth_ = depth_object;
  target_face_ = face;
  return true;
}

Bool MemoryImageDevice::clearTargets(const RectI &rect, const Color &color) {
  Bool any = false;
  for (Int i = 0; i < 4; i++) {
    ImageHwLevels *o = targets_[i];
    // IMAGE_NULL targets are skipped and do not count, so the result is false when nothing else is
    // bound. The depth target is not touched.
    if (!o || o->type == IMAGE_NULL) continue;
    any = true;
    // Clipped to each target's own size: x from -5 to 20 on a width of 16 becomes 0 to 16. A
    // rectangle wholly outside fills nothing, yet the target still counts as cleared.
    Int x0 = std::max(rect.min.x, 0), x1 = std::min(rect.max.x, o->size.x), y0 = std::max(rect.min.y, 0), y1 = std::min(rect.max.y, o->size.y);
    Long pitch = ImagePitch(o->size.x, o->size.y, 0, o->type), bpp = ImageTypeRow(o->type).bytePP;
    for (Int y = y0; y < y1 && x0 < x1; y++) ImageColorFill(o->level(0, i ? 0 : target_face_) + y * pitch + x0 * bpp, (x1 - x0) * bpp, o->type, color);
  }
  return any;
}

Bool MemoryImageDevice::stretchCopy(const ImageHw &, const RectI &, ImageHw &, const RectI &) { return false; }

void MemoryImageDevice::destroy(ImageHwLevels *object) {
  // Without this, clearTargets would write through a pointer to freed memory after the last
  // release of a bound target.
  for (ImageHwLevels *&target : targets_)
    if (target == object) target = nullptr;
  if (depth_ == object) depth_ = nullptr;
  LevelImageDevice::destroy(object);
}
}  // namespace XN
