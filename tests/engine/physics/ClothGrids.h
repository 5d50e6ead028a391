#pragma once
// Cloth meshes for the cloth tests: an n x n grid of quads without bone data (all cloth), lying
// in the xz plane centred on the origin, size units across, texture coordinates 0 to 1.
#include "mesh/MeshBase.h"

namespace XNTest {
inline void ClothGrid(XN::MeshBase &m, XN::Int n, XN::Flt size = XN::Flt(1)) {
  using namespace XN;
  m.create(n * n, 0, 0, (n - 1) * (n - 1), VERTEX_UV0);
  for (Int i = 0; i < n * n; i++) {
    Flt u = Flt(i % n) / Flt(n - 1), v = Flt(i / n) / Flt(n - 1);
    m.position[i] = Vec((u - 0.5f) * size, 0, (v - 0.5f) * size);
    m.uv0[i] = Vec2(u, v);
  }
  for (Int y = 0; y + 1 < n; y++)
    for (Int x = 0; x + 1 < n; x++) m.quadVertices[y * (n - 1) + x] = VecI4(y * n + x, (y + 1) * n + x, (y + 1) * n + x + 1, y * n + x + 1);
}
}  // namespace XNTest
