#pragma once
// The mesh the mesh-buffer benchmarks share: an n x n grid of quads over a gentle wave with unit
// normals, tangents and texture coordinates (the arrays of a terrain part).
#include <cmath>

#include "mesh/MeshBase.h"

constexpr XN::UInt BenchGridFlags = XN::VERTEX_NORMAL | XN::VERTEX_TANGENT | XN::VERTEX_UV0;

inline void BenchGrid(XN::MeshBase &m, XN::Int n) {
  using namespace XN;
  m.create(n * n, 0, 0, (n - 1) * (n - 1), BenchGridFlags);
  for (Int i = 0; i < n * n; i++) {
    Flt x = Flt(i % n), y = Flt(i / n);
    m.position[i] = Vec(x, std::sin(x * 0.1f) * std::cos(y * 0.1f), y);
    m.normal[i] = Vec(std::sin(x), std::cos(x), 0.3f);
    m.normal[i].normalize();
    m.tangent[i] = Vec(1, 0, 0);
    m.uv0[i] = Vec2(x / n, y / n);
  }
  for (Int y = 0; y + 1 < n; y++)
    for (Int x = 0; x + 1 < n; x++) m.quadVertices[y * (n - 1) + x] = VecI4(y * n + x, y * n + x + 1, (y + 1) * n + x + 1, (y + 1) * n + x);
}
