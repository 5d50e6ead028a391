#pragma once
// The welding property any mesh builder's output must keep: welding the mesh with every corner
// unwelded gives the face count and the set of positions that welding the mesh itself gives,
// and after setNormals every normal a face reaches has unit length. Shared by the tests of the
// meshes that builders make.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "mesh/MeshBase.h"

namespace XNTest {
inline std::vector<std::tuple<XN::Flt, XN::Flt, XN::Flt>> WeldPropertyPositions(const XN::MeshBase &m) {
  std::vector<std::tuple<XN::Flt, XN::Flt, XN::Flt>> out;
  for (XN::Int i = 0; i < m.vertexCount; i++) out.emplace_back(m.position[i].x, m.position[i].y, m.position[i].z);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

inline void ExpectWeldRoundTrip(const XN::MeshBase &mesh, const char *what) {
  XN::MeshBase welded(mesh, XN::VERTEX_ALL | XN::TRI_ALL | XN::QUAD_ALL), unwelded(mesh, XN::VERTEX_ALL | XN::TRI_ALL | XN::QUAD_ALL);
  welded.weldVtx(0, 3.5e-5f, 0.999f, true);
  unwelded.unweldVtx().weldVtx(0, 3.5e-5f, 0.999f, true);
  EXPECT_EQ(unwelded.triCount + unwelded.quadCount, welded.triCount + welded.quadCount) << what;
  EXPECT_EQ(WeldPropertyPositions(unwelded), WeldPropertyPositions(welded)) << what;
  for (XN::MeshBase *m : {&welded, &unwelded}) {
    m->setNormals();
    for (XN::Int i = 0; i < m->vertexCount; i++) EXPECT_NEAR(m->normal[i].length(), 1, 1e-5f) << what << " vertex " << i;
  }
}
}  // namespace XNTest
