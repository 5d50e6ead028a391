// The tutorial's terrain road for one mesh, on the memory device: a 65 x 65 grid scaled, given
// its geometry back, simplified, built into buffers with techniques and a box, its geometry
// dropped; then the physics geometry read back from the buffers and simplified again.
#include <gtest/gtest.h>

#include "graphics/Renderer.h"
#include "math/Constants.h"
#include "mesh/Mesh.h"
#include "shader/ShaderTech.h"
#include "support/MemoryDisplay.h"

using namespace XN;

class MeshRoad : public XNTest::MemoryDisplay {
 protected:
  void TearDown() override {
    static_cast<RendererDraw &>(Renderer) = RendererDraw();
    CurrentShaderTech = nullptr;
    XNTest::MemoryDisplay::TearDown();
  }
};

TEST_F(MeshRoad, GridThroughTheTerrainStepsDrawsAndGivesPhysicsGeometry) {
  Mesh mesh;
  MeshBase &grid = mesh.New().base;
  grid.createGrid(65, 65, VERTEX_NORMAL | VERTEX_UV0);
  for (Int i = 0; i < grid.vertexCount; i++) grid.position[i].z = 0.1f * grid.position[i].x;  // a slope
  mesh.parts[0].setRender(true);
  mesh.parts[0].delBase();

  mesh.scaleMove(Vec(64, 64, 64), Vec(0, 0, 0));
  mesh.setBase(true);
  ASSERT_TRUE(mesh.parts[0].hasBase());
  Int before = mesh.parts[0].base.triCount + 2 * mesh.parts[0].base.quadCount;
  mesh.simplify(1.0f, 0.05f, 1.0f, 0.03f, 0.08f, PI, true, 0.0f, SIMPLIFY_PLANE_MAX);
  ASSERT_EQ(mesh.partCount(), 1);
  EXPECT_GT(mesh.parts[0].base.triCount, 0);
  EXPECT_LT(mesh.parts[0].base.triCount, before);
  mesh.setRender(true);
  mesh.setShader();
  ASSERT_TRUE(mesh.setBox());
  EXPECT_NEAR(mesh.box.max.x, 64, 1e-3f);
  mesh.delBase();
  EXPECT_FALSE(mesh.parts[0].hasBase());
  EXPECT_EQ(mesh.parts[0].render.triCount, mesh.tris());

  // Drawn through the early-Z pre-pass, which draws the part at once.
  ShaderTech early;
  Renderer.earlyZTech = &early;
  mesh.parts[0].defaultVariation.technique[1] = &early;
  gl.clearCalls();
  mesh.draw(Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)), Vec(0, 0, 0), Vec(0, 0, 0), true);
  EXPECT_EQ(gl.draws().elms(), 1);

  MeshBase physics;
  physics.create(mesh, 0x208001, false);
  EXPECT_EQ(physics.flag(), UInt(VERTEX_POSITION | TRI_VERTICES));
  physics.simplify(1.0f, 0.05f, 1.0f, 1.0f, 1.0f, PI, true, 0.0f, SIMPLIFY_PLANE_MAX);
  EXPECT_GT(physics.triCount, 0);
  Box box;
  ASSERT_TRUE(physics.getBox(box));
  EXPECT_NEAR(box.max.y, 64, 1e-3f);
}
