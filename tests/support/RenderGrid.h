#pragma once
// A MeshBase grid for tests of GPU buffers and their conversions: n x n vertices in the z = 0
// plane, (n - 1)² quads, and every array of flag filled from the vertex index. Normals, tangents
// and binormals form right-handed unit frames (binormal = Cross(normal, tangent)).
#include <cmath>

#include "mesh/MeshBase.h"

namespace XNTest {
inline void RenderGrid(XN::MeshBase &m, XN::Int n, XN::UInt flag) {
  using namespace XN;
  m.create(n * n, 0, 0, (n - 1) * (n - 1), flag);
  for (Int i = 0; i < n * n; i++) {
    Flt x = Flt(i % n), y = Flt(i / n);
    m.position[i] = Vec(x, y, 0);
    if (m.normal) m.normal[i] = Vec(0, std::sin(x), std::cos(x));
    if (m.tangent) m.tangent[i] = Vec(1, 0, 0);
    if (m.binormal) m.binormal[i] = Vec(0, std::cos(x), -std::sin(x));
    if (m.position2) m.position2[i] = Vec(x, y, 1);
    if (m.uv0) m.uv0[i] = Vec2(x / n, y / n);
    if (m.uv1) m.uv1[i] = Vec2(y, x);
    if (m.uv2) m.uv2[i] = Vec2(-x, -y);
    if (m.bones) m.bones[i] = VecB4(1, 2, 3, Byte(i % 50));
    if (m.weights) m.weights[i] = VecB4(200, 55, 0, 0);
    if (m.size) m.size[i] = x * y;
    if (m.material) m.material[i] = VecB4(255, 0, 0, 0);
    if (m.color) m.color[i] = Color(Byte(i), 2, 3, 4);
  }
  for (Int y = 0; y + 1 < n; y++)
    for (Int x = 0; x + 1 < n; x++) m.quadVertices[y * (n - 1) + x] = VecI4(y * n + x, y * n + x + 1, (y + 1) * n + x + 1, (y + 1) * n + x);
}
}  // namespace XNTest
