#pragma once
// The texture coordinates at the far corner of a picture: its share of the texture that holds it
// (partialFraction) when it is partial, else (1, 1). Used by the drawing operations.
#include "image/Image.h"
#include "math/Vec2.h"

namespace XN {
inline Vec2 ImageTexScale(const Image &image) {
  return image.partial() ? Vec2(image.partialFraction().x, image.partialFraction().y) : Vec2(1, 1);
}
}  // namespace XN
