#pragma once
// ImageRT: an Image that the renderer pools as a render or depth target, with the count of the
// pool's users. The renderer owns the pool and its threads' rules.
#include "image/Image.h"

namespace XN {
struct ImageRT : Image {
  Int users = 0;

  // Equal size (all three sides) and samples.
  Bool sameLayout(const Image &image) const {
    return size().x == image.size().x && size().y == image.size().y && size().z == image.size().z && samples() == image.samples();
  }
  Bool isDepthTexture() const { return mode() == IMAGE_MODE_DEPTH_TEXTURE; }
  // Deletes the Image; the user count stays.
  ImageRT &del() {
    Image::del();
    return *this;
  }
  // Whether the main depth buffers may be shared with this target: always.
  Bool depthShareable() const { return true; }
};
}  // namespace XN
