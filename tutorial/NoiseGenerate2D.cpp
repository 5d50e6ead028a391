// NoiseGenerate2D and NoiseGenerateColor: the module's plane over an area cell, coloured by a
// gradient, then mixed into heights or copied as colours.
#include "NoiseBuilders.h"
#include "TutorialNoise.h"
#include "image/Image.h"
#include "memory/Memory.h"

using namespace XN;

namespace {
// The named module's values over the cell, as many as image has pixels, coloured with gradient
// into colours, which becomes a picture of image's size in R8G8B8A8 in memory holding each
// colour's bytes in the renderer's order (blue, green, red, alpha: read as R8G8B8A8 its red is
// the gradient's blue). The rows are sampled on threads threads (0: one per processor thread).
// False, with nothing done, when the map holds no such module.
Bool GradientPlane(const VecI2 &cell, const Image &image, const Str &name, const Memb<noise::Gradient> &gradient, Int threads, Image &colours) {
  const noise::ModuleOverload *entry = NoiseModuleMap.find(name);
  if (!entry) return false;
  const Int w = image.size().x, h = image.size().y;
  const Dbl s = NoisePlaneScale;
  Dbl *values = Alloc<Dbl>(Long(w) * h);  // null for an empty image, which the builder refuses
  noise::PlaneBuilder2D builder;
  builder.mDest = values;
  builder.mSize = VecI(w, h, 1);
  builder.mModule = entry->module;
  builder.mLowerBound = Vec2(Flt(cell.x * s), Flt(-(cell.y + 1) * s));
  builder.mUpperBound = Vec2(Flt((cell.x + 1) * s), Flt(-cell.y * s));
  builder.mThreads = threads;
  builder.build();

  // The colouring's row jobs run on the calling thread: waking the workers for a plane of an
  // area's size takes longer than colouring it.
  noise::GradientRenderer renderer;
  renderer.mThreads = 1;
  for (Int i = 0; i < gradient.elms(); i++) renderer.addGradientPoint(gradient[i].position, gradient[i].color);
  colours.create(w, h, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1);
  renderer.render(colours, values);
  Ptr block = values;
  Free(block);
  return true;
}
}  // namespace

void NoiseGenerate2D(const VecI2 &cell, Image &image, Str name, Int threads) {
  Image colours;
  if (!GradientPlane(cell, image, name, NoiseHeightGradient, threads, colours)) return;
  for (Int x = 0; x < image.size().x; x++)
    for (Int y = 0; y < image.size().y; y++) {
      const Vec4 v = colours.color(x, y).asVec4();
      const Flt green_red = (v.y + v.z) * 0.125f;
      image.setPixelF(x, y, Flt(Dbl(green_red) + Dbl(v.x) * 0.14 + Dbl(v.w) * 0.17));
    }
}

void NoiseGenerateColor(const VecI2 &cell, Image &image, Str name) {
  Image colours;
  if (!GradientPlane(cell, image, name, NoiseColorGradient, 0, colours)) return;
  for (Int x = 0; x < image.size().x; x++)
    for (Int y = 0; y < image.size().y; y++) image.setColor(x, y, colours.color(x, y));
}
