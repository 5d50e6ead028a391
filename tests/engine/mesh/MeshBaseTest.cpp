#include "mesh/MeshBase.h"

#include <gtest/gtest.h>

using namespace XN;

TEST(MeshBase, CreateIncludesTheCoreOfNonEmptyGroups) {
  struct Case {
    const char *what;
    Int vtxs, edges, tris, quads;
    UInt flag, has;
  };
  const Case cases[] = {
      {"nothing", 0, 0, 0, 0, 0xFFFFFFFF, 0},
      {"normals and one triangle", 3, 0, 1, 0, VERTEX_NORMAL, VERTEX_POSITION | VERTEX_NORMAL | TRI_VERTICES},
      {"every array", 4, 2, 2, 1, 0xFFFFFFFF, 0xFFFFFFFF},
      {"triangle and quad flags without quads", 5, 0, 3, 0, TRI_FLAG | QUAD_FLAG, VERTEX_POSITION | TRI_VERTICES | TRI_FLAG},
      {"negative counts are none", -1, -2, 1, 0, VERTEX_ALL, TRI_VERTICES},
  };
  for (const Case &c : cases) {
    MeshBase m;
    m.create(c.vtxs, c.edges, c.tris, c.quads, c.flag);
    EXPECT_EQ(m.flag(), c.has) << c.what;
  }

  MeshBase m;
  m.create(3, 0, 2, 0, VERTEX_NORMAL | TRI_FLAG);
  Vec *kept = m.position;
  m.include(VERTEX_POSITION | VERTEX_COLOR);
  EXPECT_EQ(m.position, kept);  // present arrays stay
  EXPECT_NE(m.color, nullptr);
  m.exclude(VERTEX_ALL);  // the vertices go, the triangles stay
  EXPECT_EQ(m.vertexCount, 0);
  EXPECT_EQ(m.triCount, 2);
  EXPECT_EQ(m.flag(), TRI_VERTICES | TRI_FLAG);
  m.del();
  EXPECT_EQ(m.triCount, 0);
  EXPECT_EQ(m.flag(), 0u);
}
