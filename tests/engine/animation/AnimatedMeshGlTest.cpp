// A skinned mesh posed by an animation file, in whole renderer frames on llvmpipe: a bar over a
// two-bone skeleton, its right half bent 90 degrees up by an animation saved to disk and played
// by file name through the skeleton's bindings, drawn through the skinned draw lists with the
// material shader files. The bent half shows where its posed geometry projects, and the place
// the unbent half would cover shows the clear colour, in each pipeline.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "animation/AnimatedSkeleton.h"
#include "animation/Animation.h"
#include "animation/AnimationCache.h"
#include "engine/animation/SkeletonSupport.h"
#include "engine/file/FileTestSupport.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ScreenProjection.h"
#include "mesh/Material.h"
#include "mesh/Mesh.h"
#include "renderer/RendererParts.h"
#include "renderer/Sky.h"
#include "shader/ShaderSets.h"
#include "support/RendererGlDisplay.h"
#include "support/SavedView.h"

using namespace XN;

namespace {
const Mesh *AnimatedMeshNow = nullptr;
const AnimatedSkeleton *AnimatedMeshPose = nullptr;

void AnimatedMeshDraw() {
  if (Renderer.modeGet() == RM_PREPARE) AnimatedMeshNow->draw(*AnimatedMeshPose);
}

// Quad q of the bar: x0..x1 by -0.2..0.2 at z = 0, facing the camera (-z), every vertex wholly
// on the vertex bone value (1 + skeleton bone).
void BarQuad(MeshBase &m, Int q, Flt x0, Flt x1, Byte bone) {
  const Vec corners[4] = {Vec(x0, 0.2f, 0), Vec(x1, 0.2f, 0), Vec(x1, -0.2f, 0), Vec(x0, -0.2f, 0)};
  for (Int k = 0; k < 4; k++) {
    Int v = q * 4 + k;
    m.position[v] = corners[k];
    m.normal[v] = Vec(0, 0, -1);
    m.bones[v] = VecB4(bone, 0, 0, 0);
    m.weights[v] = VecB4(255, 0, 0, 0);
  }
  m.quadVertices[q] = VecI4(q * 4, q * 4 + 1, q * 4 + 2, q * 4 + 3);
}

class AnimatedMeshGl : public XNTest::RendererGlDisplay {
 protected:
  static constexpr Int S = 128;
  AnimatedMeshGl() : RendererGlDisplay(S, S) {}
  void SetUp() override {
    RendererGlDisplay::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    view_ = XNTest::FrameViewAt(S, S, Vec(0, 0, -4));
    Renderer.clearColor = Color(10, 20, 30, 0);
    D.ambColor(Vec(0.5f, 0.5f, 0.5f));
    Sky.hide();
    material_.color = Vec4(0.9f, 0.7f, 0.5f, 1);
    material_.validate();
  }
  void TearDown() override {
    if (!IsSkipped()) {
      AnimatedMeshNow = nullptr;
      AnimatedMeshPose = nullptr;
      mesh_.del();
      material_.del();
      skeleton_.skelAnims.del();
      Animations.del();
      ForwardShaders.del();
      BlendLightShaders.del();
      view_.reset();
      Sky.clear();
      Renderer.type(RT_DEFERRED);
      Renderer.clearColor = Color(0, 0, 0, 0);
      D.ambColor(Vec(0.4f, 0.4f, 0.4f));
      RendererDefaultLight();
    }
    RendererGlDisplay::TearDown();
  }
  // The pixel where the world point projects.
  static Color at(const std::vector<Color> &pixels, const Vec &world) {
    Vec2 screen;
    EXPECT_TRUE(WorldToScreen(world, screen));
    VecI2 p = Renderer.screenToPixel(Rect(screen, screen)).min;
    return pixels[size_t(p.y) * S + p.x];
  }
  static Bool near(const Color &a, const Color &b, Int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }

  XNTest::TempFolder folder_;
  Skeleton skeleton_;
  Material material_;
  Mesh mesh_;
  std::unique_ptr<XNTest::SavedView> view_;
};
}  // namespace

TEST_F(AnimatedMeshGl, BentBoneShowsWhereItsPosedGeometryProjects) {
  // The upper bone from (-1, 0, 0) to the origin, the lower one on to (1, 0, 0).
  skeleton_ = XNTest::TestSkeleton({{"upper", -1, Vec(-1, 0, 0), Vec(1, 0, 0), 1}, {"lower", 0, Vec(0, 0, 0), Vec(1, 0, 0), 1}});
  skeleton_.sortBones();
  // The lower bone straight at 0 and turned 90 degrees about z at 1 (its keys are in the upper
  // bone's bind space, whose z axis is the bone's direction).
  Animation bend;
  bend.linear(true);
  bend.length = 1;
  AnimKeys &keys = bend.getBone("lower").keys;
  keys.orns.setNum(2);
  keys.orns[0] = {0, Orient(Vec(0, 0, 1), Vec(0, 1, 0))};
  keys.orns[1] = {1, Orient(Vec(0, 1, 0), Vec(0, 0, -1))};
  const Str file = XNTest::Name(folder_ / "bend.anim");
  ASSERT_TRUE(bend.save(file));

  const Matrix identity(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0));
  AnimatedSkeleton pose;
  pose.create(&skeleton_, 1, identity);
  pose.clear();
  pose.animate(file, 1, 1);
  pose.updateMatrix(identity);
  const Vec tip = Vec(1, 0, 0) * pose.bones[1].matrix;
  ASSERT_NEAR(tip.x, 0, 1e-5f);
  ASSERT_NEAR(tip.y, 1, 1e-5f);

  MeshPart &bar = mesh_.New();
  bar.base.create(8, 0, 0, 2, VERTEX_POSITION | VERTEX_NORMAL | VERTEX_BONES | VERTEX_WEIGHTS);
  BarQuad(bar.base, 0, -1, 0, 1);
  BarQuad(bar.base, 1, 0, 1, 2);
  bar.setRender();
  bar.setMaterial(MaterialPtr(&material_));
  mesh_.setBox();
  AnimatedMeshNow = &mesh_;
  AnimatedMeshPose = &pose;

  const Color clear(10, 20, 30, 0);
  for (RENDER_PATH type : {RT_DEFERRED, RT_FORWARD, RT_SIMPLE}) {
    SCOPED_TRACE(type);
    Renderer.type(type);
    Renderer(AnimatedMeshDraw);
    const std::vector<Color> pixels = mainPixels();
    ASSERT_EQ(pixels.size(), size_t(S) * S);
    // The upper half, unposed, lit by the ambient light.
    const Color lit = at(pixels, Vec(-0.5f, 0, 0));
    EXPECT_FALSE(near(lit, clear, 20));
    for (Flt d : {0.35f, 0.55f, 0.75f}) {
      const Color bent = at(pixels, Vec(0, d, 0)), straight = at(pixels, Vec(d, 0, 0));
      EXPECT_TRUE(near(bent, lit, 2)) << "bent at " << d << ": " << Int(bent.r) << "," << Int(bent.g) << "," << Int(bent.b);
      EXPECT_TRUE(near(straight, clear, 0)) << "straight at " << d << ": " << Int(straight.r) << "," << Int(straight.g) << "," << Int(straight.b);
    }
  }
}
