/*
 * Fills a caller-owned grid of doubles from a noise module, then colours such a grid into an
 * image; both steps must be given the same size.
 */
#include "PlaneRender.h"

#include <algorithm>

#include "NoiseBuilders.h"
#include "image/Image.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "platform/CPU.h"

using namespace XN;

namespace Editor {
void SamplePlane(noise::Module &module, Dbl *dest, const VecI2 &size, const Vec2 &lower, const Vec2 &upper, Int threads) {
  noise::PlaneBuilder2D builder;
  builder.mDest = dest;
  builder.mSize = VecI(size.x, size.y, 1);
  builder.mModule = &module;
  builder.mLowerBound = lower;
  builder.mUpperBound = upper;
  builder.mThreads = threads;
  builder.build();
}

void SampleArea(noise::Module &module, Dbl *dest, const VecI &area, Int d, Dbl scale, Int threads) {
  // Noise y runs against area z: area (1, 0, 2) at scale 4 spans x 4 to 8 and y -12 to -8.
  SamplePlane(module, dest, VecI2(d, d), Vec2(Flt(area.x * scale), Flt(-(area.z + 1) * scale)), Vec2(Flt((area.x + 1) * scale), Flt(-area.z * scale)),
              threads);
}

// With 16 threads, 3 areas get 5 workers each and 40 get 1; the inner max keeps zero areas from
// dividing by zero.
Int ThreadsPerArea(Int areas) { return std::max(1, Int(Cpu.threads) / std::max(1, std::min(areas, Int(Cpu.threads)))); }

Bool RenderGradient(const Memb<noise::Gradient> &gradient, Image &image, const Dbl *values, const VecI2 &size, Int threads) {
  if (gradient.elms() < 2 || !image.createEx(size.x, size.y, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1, 1, IMAGE_NONE)) {
    image.del();
    return false;
  }
  noise::GradientRenderer renderer;
  renderer.mThreads = threads;
  for (Int i = 0; i < gradient.elms(); i++) renderer.addGradientPoint(gradient[i].position, gradient[i].color);
  renderer.render(image, values);
  return true;
}
}  // namespace Editor
