#pragma once
// Ground meshes for the path tests: one area of a path world as a grid of quads facing up.
#include <functional>
#include <utility>

#include "math/Vec2.h"
#include "mesh/MeshBase.h"

namespace XNTest {
// A cell as a pair, for comparisons in expectations.
inline std::pair<XN::Int, XN::Int> PathPair(const XN::VecI2 &v) { return {v.x, v.y}; }

// res x res quads over the area of the cell (side size) widened by margin on every side (as an
// area's geometry reaches into its neighbours' borders, so that tiles meet), at the heights
// height(x, z) (0 when empty); flag, when not negative, fills the quads' flag bytes.
inline void PathArea(XN::MeshBase &mesh, const XN::VecI2 &cell, XN::Flt size = 32, XN::Int res = 8,
                     const std::function<XN::Flt(XN::Flt, XN::Flt)> &height = {}, XN::Int flag = -1, XN::Flt margin = 2) {
  using namespace XN;
  const Int side = res + 1;
  mesh.create(side * side, 0, 0, res * res, flag >= 0 ? UInt(QUAD_FLAG) : 0u);
  for (Int z = 0; z < side; z++)
    for (Int x = 0; x < side; x++) {
      const Flt span = size + 2 * margin, px = cell.x * size - margin + x * span / res, pz = cell.y * size - margin + z * span / res;
      mesh.position[x + z * side] = Vec(px, height ? height(px, pz) : 0, pz);
    }
  for (Int z = 0; z < res; z++)
    for (Int x = 0; x < res; x++) {
      const Int q = x + z * res, v = x + z * side;
      mesh.quadVertices[q] = VecI4(v, v + side, v + side + 1, v + 1);  // facing up in the engine's winding
      if (flag >= 0) mesh.quadFlag[q] = Byte(flag);
    }
}
}  // namespace XNTest
