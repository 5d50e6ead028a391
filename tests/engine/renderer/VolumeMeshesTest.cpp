// The renderer's volume meshes on the memory display: built with the display, all three facing
// one way (the inverted box the other), emptied when the display goes.
#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/Renderer.h"
#include "renderer/VolumeMeshes.h"
#include "math/Vec.h"
#include "mesh/MeshBase.h"
#include "support/MemoryDisplay.h"

using namespace XN;

namespace {
class VolumeMeshes : public XNTest::MemoryDisplay {};

// +1 when every triangle of the mesh faces away from the origin, -1 when every one faces it, 0
// when they differ; the mesh's extent in x goes to size.
Int VmFacing(const MeshRender &render, Flt &size) {
  MeshBase mesh;
  mesh.create(render);
  Int sign = 0;
  size = 0;
  for (Int i = 0; i < mesh.vertexCount; i++) size = std::max(size, mesh.position[i].x);
  for (Int i = 0; i < mesh.triCount; i++) {
    const VecI &t = mesh.triVertices[i];
    Vec a = mesh.position[t.x], b = mesh.position[t.y], c = mesh.position[t.z];
    Int s = Dot(Cross(b - a, c - a), a + b + c) > 0 ? 1 : -1;
    if (i && s != sign) return 0;
    sign = s;
  }
  return sign;
}

TEST_F(VolumeMeshes, BoxInvertedBoxAndBallComeAndGoWithTheDisplay) {
  EXPECT_EQ(VolumeBox.triCount, 12);
  EXPECT_EQ(VolumeBoxInside.triCount, 12);
  EXPECT_GT(VolumeBall.triCount, 12 * 4);
  Flt box_size = 0, inside_size = 0, ball_size = 0;
  Int box = VmFacing(VolumeBox, box_size);
  EXPECT_NE(box, 0);
  EXPECT_EQ(VmFacing(VolumeBoxInside, inside_size), -box);
  EXPECT_EQ(VmFacing(VolumeBall, ball_size), box);
  EXPECT_FLOAT_EQ(box_size, 1);
  EXPECT_FLOAT_EQ(inside_size, 1);
  EXPECT_NEAR(ball_size, 1, 0.01f);  // on the sphere, though no vertex need lie on the x axis
  // Without the main shader (the memory display runs none) there are no shared techniques.
  EXPECT_EQ(Renderer.earlyZTech, nullptr);
  D.del();
  EXPECT_EQ(VolumeBox.triCount, 0);
  EXPECT_EQ(VolumeBoxInside.triCount, 0);
  EXPECT_EQ(VolumeBall.triCount, 0);
  ASSERT_TRUE(D.create());
}
}  // namespace
