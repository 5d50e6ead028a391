#pragma once
// The triangles of a seed grid: n x n vertices, row by row, two triangles per cell.
#include "mesh/MeshBase.h"

inline void GridTriangles(XN::MeshBase &m, XN::Int n) {
  XN::Int t = 0;
  for (XN::Int y = 0; y + 1 < n; y++)
    for (XN::Int x = 0; x + 1 < n; x++) {
      XN::Int a = y * n + x;
      m.triVertices[t++] = XN::VecI(a, a + 1, a + n);
      m.triVertices[t++] = XN::VecI(a + 1, a + n + 1, a + n);
    }
}
