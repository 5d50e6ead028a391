#pragma once
// The square y = 0 plane of the GL scene tests: one quad from -h to h on x and z, its normal +y.
#include "mesh/MeshPart.h"

namespace XNTest {
inline void UpPlane(XN::MeshPart &plane, XN::Flt h) {
  using namespace XN;
  plane.base.create(4, 0, 0, 1, VERTEX_POSITION | VERTEX_NORMAL);
  const Vec corners[4] = {Vec(-h, 0, h), Vec(h, 0, h), Vec(h, 0, -h), Vec(-h, 0, -h)};
  for (Int i = 0; i < 4; i++) {
    plane.base.position[i] = corners[i];
    plane.base.normal[i] = Vec(0, 1, 0);
  }
  plane.base.quadVertices[0] = VecI4(0, 1, 2, 3);
}
}  // namespace XNTest
