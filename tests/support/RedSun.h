#pragma once
// The sun of the GL tests that look for it on screen: a plain red 4 x 4 image towards
// (0.2, 0.25, 1), without rays, sky highlight or light, so its pixels are pure red wherever it
// shows. The image is the caller's (it must outlive the frames; the sun keeps a pointer).
#include "image/Image.h"
#include "math/Color.h"
#include "math/Vec.h"
#include "renderer/Sun.h"

namespace XNTest {
// False when the image cannot be made (the sun is then left as it was).
inline bool RedSunSet(XN::Image &image) {
  using namespace XN;
  if (!image.createTry(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1)) return false;
  for (Int y = 0; y < 4; y++)
    for (Int x = 0; x < 4; x++) image.setColor(x, y, Color(255, 0, 0, 255));
  if (!image.copyTry(image, -1, -1, -1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1)) return false;
  Sun.image = &image;
  Sun.pos = Vec(0.2f, 0.25f, 1);
  Sun.pos.normalize();
  Sun.raysMode = 0;
  Sun.highlightFront = Sun.highlightBack = 0;
  Sun.lightColor = Vec(0, 0, 0);  // the scene unlit by it
  return true;
}
}  // namespace XNTest
