// Ambient occlusion on llvmpipe at 128 x 128: a white box standing on a white plane, drawn by a
// deferred frame lit only by the ambient colour, is darker in the crease at its foot than on the
// open plane; the pass run directly draws only over geometry unless showBuffer shows the AO or
// the light, and leaves only the AO slot taken.
#include <gtest/gtest.h>

#include "graphics/ScreenProjection.h"
#include "graphics/VtxInd.h"
#include "renderer/EffectPasses.h"
#include "support/EffectPassGl.h"

using namespace XN;

namespace {
const Color AoWhite(255, 255, 255, 255);
// The plane y = 0 and the unit box on it around the origin (the faces the camera sees).
void AoBoxOnPlane() {
  if (Renderer.modeGet() != RM_SOLID) return;
  VtxInd::shader(MainShader.draw3DCol);
  VtxInd::quad3DColor(AoWhite, Vec(-8, 0, 8), Vec(8, 0, 8), Vec(8, 0, -8), Vec(-8, 0, -8));
  const Flt h = 0.5f;
  VtxInd::quad3DColor(AoWhite, Vec(-h, 1, h), Vec(h, 1, h), Vec(h, 1, -h), Vec(-h, 1, -h));   // top
  VtxInd::quad3DColor(AoWhite, Vec(-h, 1, -h), Vec(h, 1, -h), Vec(h, 0, -h), Vec(-h, 0, -h));  // front
  VtxInd::quad3DColor(AoWhite, Vec(-h, 1, h), Vec(-h, 1, -h), Vec(-h, 0, -h), Vec(-h, 0, h));  // left
  VtxInd::quad3DColor(AoWhite, Vec(h, 1, -h), Vec(h, 1, h), Vec(h, 0, h), Vec(h, 0, -h));      // right
  VtxInd::end();
}

class AmbientOcclusionGl : public XNTest::EffectPassGl {
 protected:
  // The defaults (other suites change them).
  void SetUp() override {
    EffectPassGl::SetUp();
    D.ambRange(Vec2(0.3f, 0.3f));
    D.ambScale(2.5f);
    D.ambBias(0.3f);
    D.ambContrast(1.2f);
  }
  void TearDown() override {
    D.ambientMode(0);
    D.ambientRes(1);
    D.ambientNormal = true;
    D.ambColor(0.4f);
    Renderer.showBuffer = SHOW_NONE;
    Renderer.type(RT_DEFERRED);
    Renderer.linearDepth.clear();
    Renderer.depth1s.clear();
    Renderer.ambientOcclusion.clear();
    EffectPassGl::TearDown();
  }
  // The pixel of a world position.
  static Color pixelOf(const std::vector<Color> &pixels, const Vec &world) {
    Vec2 s;
    if (!WorldToScreen(world, s)) return Color(0, 0, 0, 0);
    return at(pixels, Int((s.x + 1) * S / 2), Int((1 - s.y) * S / 2));
  }
};

TEST_F(AmbientOcclusionGl, TheCreaseAtTheBoxFootIsDarkerThanTheOpenPlane) {
  Camera cam;
  cam.setFromAt(Vec(0.6f, 2.2f, -3.5f), Vec(0, 0.3f, 0)).set();
  D.ambColor(0.5f);
  D.ambientNormal = false;  // the immediate 3-D drawing writes normals facing the camera
  Renderer.type(RT_DEFERRED);
  for (Int res : {0, 1}) {
    D.ambientMode(1);
    D.ambientRes(res);
    ASSERT_TRUE(Renderer.hasAmbientOcclusion() == false);  // outside a frame: no linear depth
    Renderer(AoBoxOnPlane);
    std::vector<Color> with = mainPixels();
    D.ambientMode(0);
    Renderer(AoBoxOnPlane);
    std::vector<Color> without = mainPixels();
    Color crease = pixelOf(with, Vec(0, 0, -0.56f)), open = pixelOf(with, Vec(-1.2f, 0, -1.0f));
    EXPECT_NEAR(pixelOf(without, Vec(0, 0, -0.56f)).g, 128, 3) << res;
    EXPECT_NEAR(open.g, pixelOf(without, Vec(-1.2f, 0, -1.0f)).g, 8) << res;
    EXPECT_LT(crease.g + 12, open.g) << res;
  }
}

TEST_F(AmbientOcclusionGl, ShowingTheAoOrTheLightDrawsItWithoutTheDepthTest) {
  // A linear depth with a small step (the right half nearer) and a depth-stencil with nothing
  // drawn: with the depth test nothing is drawn, without it the step's far side is occluded.
  ImageRTPtr depth = source(Vec4(0, 0, 0, 0), RT_F32);
  paint(*depth, Rect(Vec2(-1, -1), Vec2(0, 1)), Vec4(5, 5, 5, 5));
  paint(*depth, Rect(Vec2(0, -1), Vec2(1, 1)), Vec4(4.8f, 4.8f, 4.8f, 4.8f));
  Renderer.linearDepth = depth;
  Renderer.depth1s.getDS(S, S);
  Renderer.set(&Renderer.mainColor, nullptr, nullptr, nullptr, Renderer.depth1s.data(), false);
  D.clearDepth();
  D.ambientMode(4);  // sixteen taps
  D.ambientRes(0);
  D.ambientNormal = false;
  for (SHOW_BUFFER show : {SHOW_NONE, SHOW_LIGHT_AO, SHOW_AO}) {
    Renderer.showBuffer = show;
    Renderer.ambientOcclusion.clear();
    const Int users = poolUsers();
    Renderer.ambientOcclusionPass();
    ASSERT_TRUE(Renderer.ambientOcclusion);
    EXPECT_EQ(poolUsers(), users + 1) << show;  // the AO slot alone
    EXPECT_EQ(Renderer.ambientOcclusion->size().x, S);
    std::vector<Color> ao = readBack(*Renderer.ambientOcclusion);
    ASSERT_EQ(ao.size(), size_t(S * S));
    Int far_side = at(ao, 62, 64).a, open = at(ao, 20, 64).a;
    if (show) {
      EXPECT_LT(far_side + 12, open) << show;
    } else {
      EXPECT_EQ(far_side, 255);
      EXPECT_EQ(open, 255);
    }
  }
}
}  // namespace
