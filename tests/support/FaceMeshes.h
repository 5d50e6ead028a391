#pragma once
// A mesh record made from lists, for the geometry tests: vertices at the given points, then the
// triangles and quads as given (corners may name vertices that do not exist), with the arrays of
// flag besides the core ones (not filled).
#include <vector>

#include "mesh/MeshBase.h"

namespace XNTest {
inline void FaceMesh(XN::MeshBase &m, const std::vector<XN::Vec> &points, const std::vector<XN::VecI> &tris,
                     const std::vector<XN::VecI4> &quads, XN::UInt flag = 0) {
  m.create(XN::Int(points.size()), 0, XN::Int(tris.size()), XN::Int(quads.size()), flag);
  for (size_t i = 0; i < points.size(); i++) m.position[i] = points[i];
  for (size_t i = 0; i < tris.size(); i++) m.triVertices[i] = tris[i];
  for (size_t i = 0; i < quads.size(); i++) m.quadVertices[i] = quads[i];
}
}  // namespace XNTest
