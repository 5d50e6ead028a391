// Operations that change what an Image holds as a whole: clearing, resizing and the partial
// size.
#include <algorithm>
#include <cstring>

#include "image/Image.h"

namespace XN {
Image &Image::clear() {
  if (mode_ > IMAGE_MODE_DEVICE_SURFACE || mode_ == IMAGE_RT) return *this;
  Bool cube = mode_ == IMAGE_MODE_CUBE;
  for (Int face = cube ? 5 : 0; face >= 0; face--)
    for (Int level = mip_maps_ - 1; level >= 0; level--) {
      if (!lock(LOCK_WRITE, level, face)) continue;  // a level that cannot be locked keeps its bytes
      std::memset(data_, 0, size_t(cube ? Long(pitch2_) : Long(locked_size_.z) * pitch2_));
      unlock();
    }
  return *this;
}

Image &Image::resize(Int w, Int h, Int filter, Bool clamp, Bool alpha_weight, Bool keep_edges) {
  return resize3D(w, h, size_.z, filter, clamp, alpha_weight, keep_edges);
}

Image &Image::resize3D(Int w, Int h, Int d, Int filter, Bool clamp, Bool alpha_weight, Bool keep_edges) {
  if (type_ == IMAGE_NONE) return *this;
  w = std::max(w, 1);
  h = std::max(h, 1);
  d = std::max(d, 1);
  if (w != size_.x || h != size_.y || d != size_.z) copyTry(*this, w, h, d, -1, -1, -1, filter, clamp, alpha_weight, keep_edges, false, true);
  return *this;
}

Image &Image::setPartialSize(Int w, Int h, Int d) {
  if (type_ == IMAGE_NONE || mip_maps_ != 1) return *this;
  size_ = VecI(std::clamp(w, 1, hw_size_.x), std::clamp(h, 1, hw_size_.y), std::clamp(d, 1, hw_size_.z));
  setPartialFraction();
  if (mode_ == IMAGE_MODE_MEMORY) locked_size_ = size_;  // a software image stays locked at its size
  return *this;
}
}  // namespace XN
