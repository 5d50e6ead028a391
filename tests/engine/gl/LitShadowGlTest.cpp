// Shadows in whole lit frames on llvmpipe at 128 x 128: a plane and a box above it, one mesh of
// one material drawn through the material shader files and the draw lists, the box casting
// through the shadow lists, under one light added with shadow in the light-gathering mode. Each
// plane pixel's shadow is found by casting a ray from its point towards the light against the
// box (pixels near the shadow's edge left out): a shadowed pixel has the ambient light alone, a
// lit one the colour of the same frame without shadows. Shadow maps in deferred and forward
// frames, stencil shadows (the box's edge-fin form as volumes) in deferred ones; simple frames
// have no shadows.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "geometry/Box.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Light.h"
#include "graphics/Renderer.h"
#include "graphics/RendererParts.h"
#include "mesh/Material.h"
#include "mesh/Mesh.h"
#include "shader/ShaderSets.h"
#include "support/RendererGlDisplay.h"
#include "support/SavedView.h"
#include "support/ShadowScene.h"

using namespace XN;

namespace {
// What the frame's callback adds: the scene, and the one light of kind LitShadowKind.
enum LitShadowKind { LS_DIR, LS_POINT, LS_CONE, LS_NONE };
struct LitShadowScene {
  Mesh *mesh = nullptr, *volumes = nullptr;  // volumes: the box's edge-fin form
  LitShadowKind kind = LS_NONE;
  Vec dir, pos, color;
  Flt power = 0;
};
LitShadowScene LitShadowNow;

void LitShadowDraw() {
  const Matrix identity(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0));
  const LitShadowScene &s = LitShadowNow;
  switch (Renderer.modeGet()) {
    case RM_PREPARE:
      s.mesh->draw(identity);
      if (s.kind == LS_DIR) LightDir(s.dir, s.color).add(true);
      if (s.kind == LS_POINT) LightPoint(s.power, s.pos, s.color).add(1);
      if (s.kind == LS_CONE) LightCone(8, s.pos, Vec(0, -1, 0), s.color).add(1);
      break;
    case RM_SHADOW: s.mesh->drawShadow(identity); break;
    case RM_STENCIL_SHADOW: s.volumes->drawStencilShadow(identity); break;
    default: break;
  }
}

const Vec LitShadowAlbedo(0.8f, 0.6f, 0.4f), LitShadowAmbient(0.2f, 0.1f, 0.3f);

class LitShadowGl : public XNTest::RendererGlDisplay {
 protected:
  static constexpr Int S = 128;
  LitShadowGl() : RendererGlDisplay(S, S) {}
  void SetUp() override {
    RendererGlDisplay::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    view_ = XNTest::ShadowSceneView(S);
    ASSERT_TRUE(Renderer.shadowMap.hw());
    D.ambColor(LitShadowAmbient);
    for (Material *m : {&material_, &boxMaterial_}) {
      m->color = Vec4(LitShadowAlbedo, 1);
      m->validate();
    }
    // The plane (normal +y) and the box.
    const Flt h = XNTest::ShadowPlaneHalf;
    MeshPart &plane = mesh_.New();
    plane.base.create(4, 0, 0, 1, VERTEX_POSITION | VERTEX_NORMAL);
    const Vec corners[4] = {Vec(-h, 0, h), Vec(h, 0, h), Vec(h, 0, -h), Vec(-h, 0, -h)};
    for (Int i = 0; i < 4; i++) {
      plane.base.position[i] = corners[i];
      plane.base.normal[i] = Vec(0, 1, 0);
    }
    plane.base.quadVertices[0] = VecI4(0, 1, 2, 3);
    MeshPart &box = mesh_.New();
    box.base.create(Box(XNTest::ShadowCasterBox.min, XNTest::ShadowCasterBox.max), VERTEX_NORMAL, -1);
    for (MeshPart &p : mesh_.parts) p.setRender();
    MeshPart &fins = volumes_.New();
    fins.base.create(box.base, VERTEX_POSITION | VERTEX_NORMAL).createEdgeFins();
    fins.setRender();
    volumes_.setBox();
    LitShadowNow.mesh = &mesh_;
    LitShadowNow.volumes = &volumes_;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      LitShadowNow = LitShadowScene();
      mesh_.del();
      volumes_.del();
      material_.del();
      boxMaterial_.del();
      ForwardShaders.del();
      BlendLightShaders.del();
      view_.reset();
      Renderer.type(RT_DEFERRED);
      Renderer.shadowRange = 0;
      D.ambColor(Vec(0.4f, 0.4f, 0.4f));
      D.shadowMode(1);
      D.shadowSoft(0);
      RendererDefaultLight();  // the last frame's light stays in the shader values otherwise
    }
    RendererGlDisplay::TearDown();
  }
  // A frame in the pipeline with the shadow mode (0 none, 1 shadow maps, 2 stencil shadows).
  std::vector<Color> frame(Int type, Int shadow_mode) {
    D.shadowMode(shadow_mode);
    Renderer.type(type);
    mesh_.parts[0].setMaterial(MaterialPtr(&material_));
    mesh_.parts[1].setMaterial(MaterialPtr(&boxMaterial_));
    Renderer(LitShadowDraw);
    EXPECT_EQ(Renderer.typeUsed(), type);
    return mainPixels();
  }
  // Every plane pixel away from the shadow's edge: within 2/255 of the ambient frame where the
  // light's shadow falls, of the unshadowed frame elsewhere. The light: its direction of
  // travel, or its position when point.
  void expectShadowOf(const Vec &light, Bool point, Int type, const char *what, Int shadow_mode = 1) {
    LitShadowKind kind = LitShadowNow.kind;
    LitShadowNow.kind = LS_NONE;
    std::vector<Color> ambient = frame(type, 0);
    LitShadowNow.kind = kind;
    std::vector<Color> lit = frame(type, 0), shadowed = frame(type, shadow_mode);
    ASSERT_EQ(shadowed.size(), size_t(S) * S) << what;
    Int wrong = 0;
    XNTest::ShadowRegionVisit(S, light, point, what, [&](Int x, Int y, Bool in_shadow) {
      size_t i = size_t(y) * S + x;
      const Color &want = in_shadow ? ambient[i] : lit[i], &got = shadowed[i];
      if ((std::abs(got.r - want.r) > 2 || std::abs(got.g - want.g) > 2 || std::abs(got.b - want.b) > 2) && wrong++ < 5)
        ADD_FAILURE() << what << " pixel " << x << "," << y << " (" << Int(got.r) << "," << Int(got.g) << "," << Int(got.b) << ") for ("
                      << Int(want.r) << "," << Int(want.g) << "," << Int(want.b) << "), shadowed " << in_shadow;
    });
    EXPECT_EQ(wrong, 0) << what;
  }

  Material material_, boxMaterial_;  // the plane's and the box's
  Mesh mesh_, volumes_;
  std::unique_ptr<XNTest::SavedView> view_;
};

// Towards the camera, so that the box's shadow falls in front of it.
Vec LitShadowDirection() {
  Vec dir(0.4f, -1, -0.5f);
  dir.normalize();
  return dir;
}
}  // namespace

TEST_F(LitShadowGl, DirectionalShadowLeavesTheAmbientLightExactlyWhereTheBoxShadows) {
  const Vec dir = LitShadowDirection(), colour(0.5f, 0.6f, 0.7f);
  LitShadowNow.kind = LS_DIR;
  LitShadowNow.dir = dir;
  LitShadowNow.color = colour;
  for (Int type : {RT_DEFERRED, RT_FORWARD}) {
    const char *what = type == RT_DEFERRED ? "deferred" : "forward";
    expectShadowOf(dir, false, type, what);
    // The lit plane: albedo x (ambient + N.L x colour).
    const Vec want = LitShadowAlbedo * (LitShadowAmbient + colour * -dir.y) * 255;
    std::vector<Color> lit = frame(type, 1);
    Int wrong = 0;
    for (Int y = 0; y < S; y++)
      for (Int x = 0; x < S; x++) {
        Vec p;
        if (!XNTest::ShadowPlanePoint(x, y, S, p) || XNTest::ShadowExpected(p, dir, false, 0.2f) != 0) continue;
        const Color &c = lit[size_t(y) * S + x];
        wrong += std::abs(c.r - want.x) > 2.5f || std::abs(c.g - want.y) > 2.5f || std::abs(c.b - want.z) > 2.5f;
      }
    EXPECT_EQ(wrong, 0) << what;
  }
}

TEST_F(LitShadowGl, BlendedObjectsAreShadowedByTheDirectionalLight) {
  // The plane drawn opaque by the blend stage, lit by the first directional light.
  material_.technique = MT_BLEND_LIGHT;
  material_.validate();
  LitShadowNow.kind = LS_DIR;
  LitShadowNow.dir = LitShadowDirection();
  LitShadowNow.color = Vec(0.5f, 0.6f, 0.7f);
  for (Int type : {RT_DEFERRED, RT_FORWARD}) expectShadowOf(LitShadowNow.dir, false, type, type == RT_DEFERRED ? "deferred" : "forward");
}

TEST_F(LitShadowGl, PointLightCubeShadowLeavesTheAmbientLightExactlyWhereTheBoxShadows) {
  // Beside the box, so that its shadow falls on the plane in view; reaching 7.
  LitShadowNow.kind = LS_POINT;
  LitShadowNow.pos = Vec(2.6f, 3.5f, 0.2f);
  LitShadowNow.power = 1.6f;
  LitShadowNow.color = Vec(0.6f, 0.5f, 0.4f);
  for (Int type : {RT_DEFERRED, RT_FORWARD}) expectShadowOf(LitShadowNow.pos, true, type, type == RT_DEFERRED ? "deferred" : "forward");
}

TEST_F(LitShadowGl, ConeLightShadowLeavesTheAmbientLightExactlyWhereTheBoxShadows) {
  // Above the box, pointing down.
  LitShadowNow.kind = LS_CONE;
  LitShadowNow.pos = Vec(0.3f, 4.5f, 0.2f);
  LitShadowNow.color = Vec(0.6f, 0.5f, 0.4f);
  for (Int type : {RT_DEFERRED, RT_FORWARD}) expectShadowOf(LitShadowNow.pos, true, type, type == RT_DEFERRED ? "deferred" : "forward");
}

TEST_F(LitShadowGl, StencilShadowVolumesLeaveTheAmbientLightExactlyWhereTheBoxShadows) {
  // Deferred, the volumes of the box's edge-fin form counted into the stencil.
  LitShadowNow.color = Vec(0.5f, 0.6f, 0.7f);
  LitShadowNow.kind = LS_DIR;
  LitShadowNow.dir = LitShadowDirection();
  expectShadowOf(LitShadowNow.dir, false, RT_DEFERRED, "directional", 2);
  LitShadowNow.kind = LS_POINT;
  LitShadowNow.pos = Vec(2.6f, 3.5f, 0.2f);
  LitShadowNow.power = 1.6f;
  expectShadowOf(LitShadowNow.pos, true, RT_DEFERRED, "point", 2);
}

TEST_F(LitShadowGl, SimpleFramesHaveNoShadows) {
  LitShadowNow.kind = LS_DIR;
  LitShadowNow.dir = LitShadowDirection();
  LitShadowNow.color = Vec(0.5f, 0.6f, 0.7f);
  std::vector<Color> off = frame(RT_SIMPLE, 0), on = frame(RT_SIMPLE, 1);
  Int differ = 0;
  for (size_t i = 0; i < on.size(); i++) differ += std::abs(on[i].g - off[i].g) > 2;
  EXPECT_EQ(differ, 0);
}

TEST_F(LitShadowGl, SoftnessOneMakesAGradientAcrossTheShadowEdge) {
  // Deferred (the shadow buffer blurred; of stencil shadows, the stencil turned into that buffer)
  // and forward (the maps read around the pixel): hard,
  // every plane pixel is either lit or ambient; soft, pixels along the shadow's edge lie between
  // the two, and away from the edge each keeps its side.
  const Vec dir = LitShadowDirection();
  LitShadowNow.kind = LS_DIR;
  LitShadowNow.dir = dir;
  LitShadowNow.color = Vec(0.5f, 0.6f, 0.7f);
  // The green channel's ambient value; hard shadows hold it or the lit one.
  const Int dark = Int(std::lround(LitShadowAlbedo.y * LitShadowAmbient.y * 255));
  struct Case {
    Int type, mode;
    const char *what;
  };
  for (const Case &c : {Case{RT_DEFERRED, 1, "deferred"}, Case{RT_FORWARD, 1, "forward"}, Case{RT_DEFERRED, 2, "stencil"}}) {
    const Int type = c.type;
    const char *what = c.what;
    D.shadowSoft(0);
    std::vector<Color> lit = frame(type, 0), hard = frame(type, c.mode);
    D.shadowSoft(1);
    std::vector<Color> soft = frame(type, c.mode);
    Int between_hard = 0, between_soft = 0, changed = 0;
    for (Int y = 0; y < S; y++)
      for (Int x = 0; x < S; x++) {
        Vec p;
        if (!XNTest::ShadowPlanePoint(x, y, S, p)) continue;
        size_t i = size_t(y) * S + x;
        const Int bright = lit[i].g;
        auto between = [&](Int v) { return v > dark + 3 && v < bright - 3; };
        between_hard += between(hard[i].g);
        between_soft += between(soft[i].g);
        if (XNTest::ShadowExpected(p, dir, false, 0.3f) >= 0) changed += (hard[i].g * 2 > bright + dark) != (soft[i].g * 2 > bright + dark);
      }
    EXPECT_EQ(between_hard, 0) << what;
    EXPECT_GT(between_soft, 20) << what;
    EXPECT_EQ(changed, 0) << what;
  }
}
