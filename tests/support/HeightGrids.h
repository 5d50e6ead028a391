#pragma once
// Square height grids as mesh geometry, for the simplification tests: (n + 1) x (n + 1)
// vertices at x, z = 0 .. n, heights from a function, two up-facing triangles per cell.
#include <cmath>
#include <functional>

#include "mesh/MeshBase.h"

namespace XNTest {
inline void HeightGrid(XN::MeshBase &m, XN::Int n, const std::function<XN::Flt(XN::Int x, XN::Int z)> &height, XN::UInt flag = 0) {
  using namespace XN;
  Int side = n + 1;
  m.create(side * side, 0, n * n * 2, 0, flag);
  for (Int z = 0; z < side; z++)
    for (Int x = 0; x < side; x++) m.position[z * side + x] = Vec(Flt(x), height(x, z), Flt(z));
  Int t = 0;
  for (Int z = 0; z < n; z++)
    for (Int x = 0; x < n; x++) {
      Int v = z * side + x;
      m.triVertices[t++] = VecI(v, v + side, v + 1);
      m.triVertices[t++] = VecI(v + 1, v + side, v + side + 1);
    }
}

// Smooth rolling hills of a few units' height: sums of sines at unrelated frequencies.
inline XN::Flt Hills(XN::Int x, XN::Int z) {
  XN::Flt fx = XN::Flt(x), fz = XN::Flt(z);
  return 2.0f * std::sin(fx * 0.11f + 0.3f) * std::cos(fz * 0.07f) + 0.7f * std::sin((fx + fz) * 0.23f) + 0.15f * std::sin(fx * 0.9f - fz * 0.6f);
}
}  // namespace XNTest
