// NoiseGenerate3D: columns of coloured layers from the module's 3-D element, then carving.
#include <cmath>

#include "TutorialNoise.h"
#include "image/Image.h"

using namespace XN;

namespace {
constexpr Color VoxelRed(255, 0, 0, 255), VoxelGreen(0, 255, 0, 255), VoxelBlue(0, 0, 255, 255), VoxelWhite(255, 255, 255, 255);

// The filled height of a column from its sample: trunc(value x a + b), the product and sum
// formed in extended precision and stored as f64 first (as the layer counts have always been
// made, values on a layer's edge included).
Dbl ColumnHeight(Dbl value, Flt a, Flt b) {
  const Dbl n = Dbl(static_cast<long double>(value) * static_cast<long double>(Dbl(a)) + static_cast<long double>(Dbl(b)));
  return std::trunc(n);
}
}  // namespace

void NoiseGenerate3D(const VecI &pos, Image &image, Str name, Bool carve) {
  const noise::ModuleOverload *entry = NoiseModuleMap.find(name);
  if (!entry) return;
  const std::unique_ptr<noise::Pipeline3D> pipe = noise::Pipeline3D::create();
  const ULong id = entry->module->createElement3D(*pipe);
  const noise::PipelineElement3D *element = pipe->getElement(id);
  const noise::CacheHolder cache(pipe->createCache());

  const Int w = image.size().x, h = image.size().y, d = image.size().z;
  const Flt a = Flt(h * 12.048192771084336), b = Flt(h * 0.83);
  // One unit above pos.y, as H x (1 / H): the column sample's height and the marker's layer.
  const Dbl above = pos.y + h * (1.0 / h);
  for (Int x = 0; x < w; x++) {
    const Dbl px = x * (1.0 / w) + pos.x;
    for (Int z = 0; z < d; z++) {
      const Dbl pz = z * (1.0 / d) + pos.z;
      if (pos.y < 0) {
        image.setColor3D(x, Int(std::trunc(above)), z, VoxelRed);
      } else {
        const Dbl p[3] = {px, above, pz};
        const Dbl n = ColumnHeight(noise::getElementValue3D(element, id, p, cache.get()), a, b);
        // Layers above the image are not written: the loop stops at its top.
        for (Int y = 0; y < h && y < n; y++)
          image.setColor3D(x, y, z, y > n - 6 ? VoxelGreen : y < n - 8 ? VoxelRed : VoxelBlue);
      }
      if (!carve) continue;
      for (Int y = 0; y < h; y++) {
        const Dbl p[3] = {px, y * (1.0 / h) + pos.y, pz};
        if (noise::getElementValue3D(element, id, p, cache.get()) > 0.8 && image.color3D(x, y, z) != VoxelWhite)
          image.setColor3D(x, y, z, VoxelWhite);
      }
    }
  }
}
