// A mesh overlay on Mesa's llvmpipe at 128 x 128: cut from a plane facing the camera and drawn
// over it with the "Overlay" shader, its material shows exactly inside the cut.
#include <gtest/gtest.h>

#include "game/MeshOverlay.h"
#include "graphics/ShaderChoice.h"
#include "graphics/Display.h"
#include "graphics/ObjectMatrices.h"
#include "mesh/Material.h"
#include "mesh/Mesh.h"
#include "image/LockMode.h"
#include "shader/Shader.h"
#include "shader/ShaderTech.h"
#include "support/MainShaderTarget.h"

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
};

TEST_F(MeshOverlayGl, MaterialShowsOnlyInsideTheCut) {
  ASSERT_TRUE(D.create());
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

    // The camera at the origin looking along +z; the projection halves x and y.
    const Flt cam[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    MainShader.matrixCam->setStruct(cam);
    const Flt proj[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    MainShader.matrixProj->setStruct(proj);
    const Matrix identity(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0));
    SetOneMatrix(identity);
    MainShader.color[0]->set(Color(0, 255, 0, 255));
    MainShader.draw3DFlat->begin();
    plane.parts[0].render.set();
    plane.parts[0].render.drawRaw();
    overlay.draw(identity, 1);
    // The states the overlay set are put back for the tests after this one.
    D.depth(false);
    D.cull(false);
    D.alpha(ALPHA_BLEND);

    // The cut covers clip 0..0.5 in x and y: columns 64..95, rows 32..63. Pixels on its edge
    // are skipped.
    Int inside_count = 0;
    for (Int y = 0; y < H; y++)
      for (Int x = 0; x < W; x++) {
        if (x == 63 || x == 64 || x == 95 || x == 96 || y == 31 || y == 32 || y == 63 || y == 64) continue;
        const Bool inside = x > 64 && x < 95 && y > 32 && y < 63;
        inside_count += inside;
        EXPECT_EQ(pixel(x, y), inside ? std::vector<Byte>({255, 0, 0, 255}) : std::vector<Byte>({0, 255, 0, 255})) << x << "," << y;
      }
    EXPECT_EQ(inside_count, 30 * 30);
    overlay.del();
    material.color_map = nullptr;
  }
  ShaderChoice = ShaderChoiceHooks();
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
