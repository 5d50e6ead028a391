#pragma once
// A mesh record of edges made from lists, for the outline tests: vertices at the given points,
// then the edges as given (ends may name vertices that do not exist), with the arrays of flag
// besides the core ones; edge flags, when flag names them, all set to edge_flag.
#include <vector>

#include "mesh/MeshBase.h"

namespace XNTest {
inline void EdgeMesh(XN::MeshBase &m, const std::vector<XN::Vec> &points, const std::vector<XN::VecI2> &edges,
                     XN::UInt flag = 0, XN::Byte edge_flag = 0) {
  m.create(XN::Int(points.size()), XN::Int(edges.size()), 0, 0, flag);
  for (size_t i = 0; i < points.size(); i++) m.position[i] = points[i];
  for (size_t i = 0; i < edges.size(); i++) {
    m.edgeVertices[i] = edges[i];
    if (m.edgeFlag) m.edgeFlag[i] = edge_flag;
  }
}
// The closed loop through the points in order: edge i from point i to point i + 1, the last back
// to point 0.
inline void LoopMesh(XN::MeshBase &m, const std::vector<XN::Vec> &points, XN::UInt flag = 0, XN::Byte edge_flag = 0) {
  std::vector<XN::VecI2> edges;
  for (size_t i = 0; i < points.size(); i++) edges.push_back(XN::VecI2(XN::Int(i), XN::Int((i + 1) % points.size())));
  EdgeMesh(m, points, edges, flag, edge_flag);
}
}  // namespace XNTest
