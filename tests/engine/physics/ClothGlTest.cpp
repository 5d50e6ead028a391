// A cloth draped over its own ball, read back into its vertex buffer and drawn on Mesa's
// llvmpipe at 160 x 120, seen from the side: its pixels reach below the top of the ball's
// silhouette (it hangs down the ball's sides) and none lie above the ball's top.
#include <gtest/gtest.h>

#include "geometry/Box.h"
#include "graphics/Display.h"
#include "graphics/Frustum.h"
#include "graphics/ShaderChoice.h"
#include "mesh/Material.h"
#include "engine/physics/ClothGrids.h"
#include "physics/Cloth.h"
#include "physics/ClothMesh.h"
#include "physics/Physics.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"
#include "support/MainShaderTarget.h"
#include "support/PhysicsWorld.h"

using namespace XN;

namespace {
constexpr Int ClothGlW = 160, ClothGlH = 120;

ShaderTech *ClothFlat(Int mode, const MaterialList &, UInt, Int, Bool) { return mode == 7 ? MainShader.draw3DFlat : nullptr; }
}  // namespace

class ClothGl : public XNTest::MainShaderTargetTest {
 protected:
  ClothGl() : MainShaderTargetTest(ClothGlW, ClothGlH) {}
};

TEST_F(ClothGl, DrapedClothHangsBelowTheTopOfItsBall) {
  ASSERT_TRUE(D.create());
  ShaderChoice.shaderHook = ClothFlat;
  {
    XNTest::PhysicsWorld physics;
    MeshBase grid;
    XNTest::ClothGrid(grid, 20, 2.4f);
    ClothMesh mesh;
    mesh.create(grid, MaterialPtr(&MaterialDefaultNoCull), nullptr);  // both sides drawn
    ASSERT_EQ(mesh.cloth_shader[7], MainShader.draw3DFlat);
    Cloth cloth;
    Physics.precision(240);
    ASSERT_TRUE(cloth.create(mesh, Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 1.3f, 0))));
    cloth.coefficientA(0.1f);
    const Ball ball(0.5f, Vec(0, 0.6f, 0));
    cloth.setCollisionBalls(Memp<Ball>(const_cast<Ball *>(&ball), 1));
    for (Int i = 0; i < 120; i++) {
      Physics.startSimulation(1.0f / 60);
      Physics.stopSimulation();
    }

    // The camera at the origin looking along +z; clip x and y are half the world's, depth
    // (z + 2) / 4.
    const Flt cam[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    MainShader.matrixCam->setStruct(cam);
    const Flt proj[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0.5f, 1};
    MainShader.matrixProj->setStruct(proj);
    Frustum.setBox(Box(Vec(-10, -10, -10), Vec(10, 10, 10)), Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)));
    cloth.drawBehind(Color(0, 255, 0, 255), Color(0, 255, 0, 255));
    Frustum = FrustumClass();

    const Flt top = 0.5f * (ball.pos.y + ball.r), centre = 0.5f * ball.pos.y;  // in clip y
    Int below_top = 0, above = 0, lit = 0;
    for (Int y = 0; y < ClothGlH; y++)
      for (Int x = 0; x < ClothGlW; x++) {
        if (!pixel(x, y)[3]) continue;
        Flt clip_y = 1 - (y + 0.5f) / ClothGlH * 2;
        lit++;
        below_top += clip_y < centre;
        above += clip_y > top + 0.05f;
      }
    EXPECT_GT(lit, 200);
    EXPECT_GT(below_top, 50);  // down the ball's sides, below its centre
    EXPECT_EQ(above, 0);
  }
  ShaderChoice = ShaderChoiceHooks();
  D.del();
}
