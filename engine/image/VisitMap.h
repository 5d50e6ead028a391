#pragma once
// VisitMap: one mark byte per pixel of a picture's level, all 0 at first, for the operations
// that walk regions of pixels (ImageRegions.cpp, ImageNeighborFill.cpp). The bytes live in a
// software I8 Image, on the heap (never on a worker thread's small stack); a map that cannot be
// made stops the program as Image::create does. Owned by the walking call, one thread.
#include "image/Image.h"

namespace XN {
class VisitMap {
 public:
  explicit VisitMap(const VecI &size) : map_(size.x, size.y, 1, IMAGE_I8, IMAGE_MODE_MEMORY, 1) { map_.clear(); }

  Bool inside(Int x, Int y) const { return x >= 0 && y >= 0 && x < map_.size().x && y < map_.size().y; }
  // The mark of an inside pixel (unchecked).
  Byte &at(Int x, Int y) const { return map_.data()[Long(y) * map_.pitch() + x]; }

 private:
  Image map_;
};
}  // namespace XN
