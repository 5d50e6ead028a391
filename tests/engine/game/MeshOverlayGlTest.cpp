// A mesh overlay on Mesa's llvmpipe at 128 x 128: cut from a plane facing the camera and drawn
// over it with the "Overlay" shader, its material shows exactly inside the cut, drawn under a
// matrix or a posed skeleton.
#include <gtest/gtest.h>

#include "animation/AnimatedSkeleton.h"
#include "game/MeshOverlay.h"
#include "graphics/ShaderChoice.h"
#include "graphics/Display.h"
#include "graphics/ObjectMatrices.h"
#include "mesh/Material.h"
#include "mesh/Mesh.h"
#include "image/LockMode.h"
#include "math/MathConstants.h"
#include "shader/Shader.h"
#include "shader/ShaderTech.h"
#include "support/MainShaderTarget.h"
#include "support/SavedView.h"

using namespace XN;

namespace {
// The plane's part takes no technique of its own: the test draws it flat.
ShaderTech *OverlayGlNoTechnique(Int, const MaterialList &, UInt, Int, Bool) { return nullptr; }

// The plane z = 1 from (-2, -2) to (2, 2), wound to face the camera at the origin.
void OverlayGlPlane(Mesh &mesh) {
  mesh.create(0);
  MeshBase quad(4, 0, 0, 1, VERTEX_POSITION | QUAD_VERTICES);
  quad.position[0] = Vec(-2, -2, 1);
  quad.position[1] = Vec(-2, 2, 1);
  quad.position[2] = Vec(2, 2, 1);
  quad.position[3] = Vec(2, -2, 1);
  quad.quadVertices[0] = VecI4(0, 1, 2, 3);
  mesh.lod(0).add(quad);
  mesh.setBox();
  mesh.setRender(false);
}

// The plane and an overlay cut from it by the box x, y in 0..1 around its depth.
Bool OverlayGlCut(Mesh &plane, MeshOverlay &overlay, Material &material) {
  OverlayGlPlane(plane);
  const Matrix box(Vec(0.5f, 0, 0), Vec(0, 0.5f, 0), Vec(0, 0, 0.5f), Vec(0.5f, 0.5f, 1));
  return overlay.createLocal(plane, MaterialPtr(&material), box, nullptr);
}
}  // namespace

class MeshOverlayGl : public XNTest::MainShaderTargetTest {
 protected:
  static constexpr Int W = 128, H = 128;
  MeshOverlayGl() : MainShaderTargetTest(W, H) {}

  // The plane drawn flat green under plane_matrix, then the overlay cut from it by draw_overlay
  // (a red image): red exactly inside the cut moved by (move, move) in x and y, green elsewhere.
  // The camera sits at the origin looking along +z and the projection halves x and y, so the
  // unmoved cut covers clip 0..0.5 (columns 64..95, rows 32..63) and a move of 1 shifts it 32
  // pixels right and up. Pixels on its edge are skipped.
  template <typename DrawOverlay> void expectMaterialOnlyInsideTheCut(const Matrix &plane_matrix, Int move, DrawOverlay draw_overlay) {
    // The drawn objects' matrices go through the view matrix: the camera is put at the origin
    // whatever an earlier test left there, and put back after.
    XNTest::SavedView view(W, H);
    SetCamera(MatrixIdentity, false);
    ShaderChoice.shaderHook = OverlayGlNoTechnique;
    {
      Image red;
      ASSERT_TRUE(red.createTry(2, 2, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1));
      ASSERT_TRUE(red.lock(LOCK_WRITE));
      for (Int y = 0; y < 2; y++)
        for (Int x = 0; x < 2; x++) red.setColor(x, y, Color(255, 0, 0, 255));
      red.unlock();
      Material material;
      material.color_map = ImagePtr(&red);

      Mesh plane;
      MeshOverlay overlay;
      ASSERT_TRUE(OverlayGlCut(plane, overlay, material));
      ASSERT_NE(overlay.technique(), nullptr);

      const Flt cam[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
      MainShader.matrixCam->setStruct(cam);
      const Flt proj[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
      MainShader.matrixProj->setStruct(proj);
      SetOneMatrix(plane_matrix);
      MainShader.color[0]->set(Color(0, 255, 0, 255));
      MainShader.draw3DFlat->begin();
      plane.parts[0].render.set();
      plane.parts[0].render.drawRaw();
      draw_overlay(overlay);
      // The states the overlay set are put back for the tests after this one.
      D.depth(false);
      D.cull(false);
      D.alpha(ALPHA_BLEND);

      const Int x0 = 64 + 32 * move, x1 = 95 + 32 * move, y0 = 32 - 32 * move, y1 = 63 - 32 * move;
      Int inside_count = 0;
      for (Int y = 0; y < H; y++)
        for (Int x = 0; x < W; x++) {
          if (x == x0 - 1 || x == x0 || x == x1 || x == x1 + 1 || y == y0 - 1 || y == y0 || y == y1 || y == y1 + 1) continue;
          const Bool inside = x > x0 && x < x1 && y > y0 && y < y1;
          inside_count += inside;
          EXPECT_EQ(pixel(x, y), inside ? std::vector<Byte>({255, 0, 0, 255}) : std::vector<Byte>({0, 255, 0, 255})) << x << "," << y;
        }
      EXPECT_EQ(inside_count, 30 * 30);
      overlay.del();
      material.color_map = nullptr;
    }
    ShaderChoice = ShaderChoiceHooks();
  }
};

TEST_F(MeshOverlayGl, MaterialShowsOnlyInsideTheCut) {
  ASSERT_TRUE(D.create());
  const Matrix identity(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0));
  expectMaterialOnlyInsideTheCut(identity, 0, [&](const MeshOverlay &overlay) { overlay.draw(identity, 1); });
  D.del();
}

// The skeleton form: the cut's geometry has no bones of its own and follows the skeleton's root
// (moved by -1 in x and y here), not its bones (one bone placed far off).
TEST_F(MeshOverlayGl, SkeletonFormFollowsTheRoot) {
  ASSERT_TRUE(D.create());
  AnimatedSkeleton skel;
  skel.root.matrix = Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(-1, -1, 0));
  skel.bones.setNum(1);
  skel.bones[0].matrix = Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(5, 5, 0));
  expectMaterialOnlyInsideTheCut(skel.root.matrix, -1, [&](const MeshOverlay &overlay) { overlay.draw(skel, 1); });
  SetOneMatrix(Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)));  // skinning off again
  D.del();
}

TEST_F(MeshOverlayGl, TechniqueFollowsTheMaterialsImages) {
  ASSERT_TRUE(D.create());
  ShaderChoice.shaderHook = OverlayGlNoTechnique;
  {
    Image image;
    ASSERT_TRUE(image.createTry(2, 2, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1));
    Material material;
    Mesh plane;
    MeshOverlay overlay;
    // No colour image: no technique.
    ASSERT_TRUE(OverlayGlCut(plane, overlay, material));
    EXPECT_EQ(overlay.technique(), nullptr);
    Shader &file = *Shaders.require(Str("Overlay"));
    material.color_map = ImagePtr(&image);
    overlay.material(MaterialPtr(&material));
    EXPECT_EQ(overlay.technique(), file.findTech("T00"));
    material.normal_map = ImagePtr(&image);
    overlay.material(MaterialPtr(&material));
    EXPECT_EQ(overlay.technique(), file.findTech("T01"));
    EXPECT_NE(overlay.technique(), nullptr);
    overlay.del();
    EXPECT_EQ(overlay.technique(), nullptr);
    material.color_map = material.normal_map = nullptr;
  }
  ShaderChoice = ShaderChoiceHooks();
  D.del();
}
