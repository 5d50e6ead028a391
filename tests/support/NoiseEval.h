#pragma once
// Evaluates a module graph at single points through a fresh pipeline and cache, the way the
// programs do: build the module's element, make a cache, read the element's value.
#include "NoiseModule.h"

namespace XNTest {
inline double Eval1D(noise::Module &m, double x) {
  noise::Pipeline1D pipe;
  XN::ULong id = m.createElement1D(pipe);
  noise::CacheHolder cache(pipe.createCache());
  return noise::getElementValue1D(pipe.getElement(id), id, x, cache.get());
}
inline double Eval2D(noise::Module &m, double x, double y) {
  noise::Pipeline2D pipe;
  XN::ULong id = m.createElement2D(pipe);
  noise::CacheHolder cache(pipe.createCache());
  const double p[2] = {x, y};
  return noise::getElementValue2D(pipe.getElement(id), id, p, cache.get());
}
inline double Eval3D(noise::Module &m, double x, double y, double z) {
  noise::Pipeline3D pipe;
  XN::ULong id = m.createElement3D(pipe);
  noise::CacheHolder cache(pipe.createCache());
  const double p[3] = {x, y, z};
  return noise::getElementValue3D(pipe.getElement(id), id, p, cache.get());
}
}  // namespace XNTest
