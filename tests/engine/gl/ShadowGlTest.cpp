// Shadow maps on llvmpipe at 128 x 128: a box above a plane under a directional light and under
// point and cone lights, the shadow cube drawn by the shadow views and the screen-space shadow buffer
// read back. Each plane pixel's expected shadow is found by casting a ray from its point of the
// plane towards the light against the box; pixels within a margin of the shadow's edge are left
// out. Also the views a point light renders and the softened edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/file/FileTestSupport.h"
#include "graphics/Camera.h"
#include "renderer/Clouds.h"
#include "graphics/Display.h"
#include "renderer/Light.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderImage.h"
#include "renderer/Shadow.h"
#include "graphics/VtxInd.h"
#include "image/Image.h"
#include "image/ImageRT.h"
#include "shader/MainShader.h"
#include "support/RendererGlDisplay.h"
#include "support/SavedView.h"
#include "support/ShadowScene.h"
#include "support/TestShaderFile.h"

using namespace XN;

namespace {
// Casters write their depth along the view, as the "Position" techniques do.
constexpr char SgManifest[] = "source SgCaster.glsl\ntech Caster vs Caster ps Caster\n";
constexpr char SgSource[] =
    "#include \"Params.h\"\n"
    "VARY(0) float viewZ;\n"
    "#ifdef VS_Caster\n"
    "layout(location = ATTR_POSITION) in vec3 vtxPos;\n"
    "void main() {\n"
    "  vec3 view = vec4(vtxPos, 1.0) * MatrixCam;\n"
    "  gl_Position = vec4(view, 1.0) * MatrixProj;\n"
    "  viewZ = view.z;\n"
    "}\n"
    "#endif\n"
    "#ifdef PS_Caster\n"
    "layout(location = 0) out vec4 outColor;\n"
    "void main() { outColor = vec4(viewZ); }\n"
    "#endif\n";

ShaderTech *SgCaster = nullptr;
Int SgShadowCalls = 0;

void SgQuad(const Vec &a, const Vec &b, const Vec &c, const Vec &d) {
  VtxInd::shader(SgCaster);
  VtxInd::quad3D(a, b, c, d);
  VtxInd::end();
}
void SgScene() {
  const Flt h = XNTest::ShadowPlaneHalf;
  SgQuad(Vec(-h, 0, h), Vec(h, 0, h), Vec(h, 0, -h), Vec(-h, 0, -h));
  const Vec &n = XNTest::ShadowCasterBox.min, &x = XNTest::ShadowCasterBox.max;
  Vec c[8];
  for (Int i = 0; i < 8; i++) c[i] = Vec(i & 1 ? x.x : n.x, i & 2 ? x.y : n.y, i & 4 ? x.z : n.z);
  const Int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}};
  for (const auto &f : faces) SgQuad(c[f[0]], c[f[1]], c[f[2]], c[f[3]]);
}
// The render callback: the scene as shadow casters.
void SgCallback() {
  if (Renderer.modeGet() != RM_SHADOW) return;
  SgShadowCalls++;
  SgScene();
}

class ShadowGl : public XNTest::RendererGlDisplay {
 protected:
  static constexpr Int S = 128;
  ShadowGl() : RendererGlDisplay(S, S) {}
  void SetUp() override {
    RendererGlDisplay::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    XNTest::BuildTestShader(folder_, "SgCaster", SgManifest, SgSource, caster_);
    if (HasFatalFailure()) return;
    SgCaster = caster_.findTech(Str8("Caster"));
    ASSERT_NE(SgCaster, nullptr);
    view_ = XNTest::ShadowSceneView(S);
    ASSERT_TRUE(Renderer.shadowMap.hw());
    Renderer.callback = SgCallback;
    SgShadowCalls = 0;
    // The scene's linear depth from the camera ("Pos"), beyond the view where nothing is.
    ASSERT_TRUE(pos_.createEx(S, S, 1, IMAGE_F32, IMAGE_RT, 1, 1, 0));
    ASSERT_TRUE(depth_.createEx(S, S, 1, IMAGE_D24S8, IMAGE_MODE_DEPTH_SURFACE, 1, 1, 0));
    Renderer.set(&pos_, nullptr, nullptr, nullptr, &depth_, true);
    D.clearDepth();
    D.depth(false);
    D.alpha(ALPHA_NONE);
    ShaderDrawColor(Vec4(1000, 1000, 1000, 1000));
    D.depth(true);
    D.depthDefaults();
    SgScene();
    Renderer.set(&Renderer.mainColor, nullptr, nullptr, nullptr, &Renderer.mainDepth, true);
    MainShader.pos->image = &pos_;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      if (MainShader.pos) MainShader.pos->image = nullptr;
      Renderer.callback = nullptr;
      Clouds.volumetric = VolumetricClouds();
      Renderer.shadow[0].clear();
      Renderer.shadowRange = 0;
      D.shadowSoft(0);
      view_.reset();
      pos_.del();
      depth_.del();
      SgCaster = nullptr;
      caster_.del();
    }
    RendererGlDisplay::TearDown();
  }
  // The shadow buffer's values (0..255), row by row from the top; empty when there is none.
  std::vector<Int> buffer() const {
    std::vector<Int> values;
    Image read;
    if (!Renderer.shadow[0] || !read.capture(*Renderer.shadow[0]) || !read.lockRead()) return values;
    for (Int y = 0; y < S; y++)
      for (Int x = 0; x < S; x++) values.push_back(read.color(x, y).a);
    read.unlockRead();
    return values;
  }
  // Every plane pixel away from the shadow's edge is dark (below 64) exactly where expected.
  void expectShadow(const std::vector<Int> &values, const Vec &light, Bool point, const char *what) {
    ASSERT_EQ(values.size(), size_t(S) * S) << what;
    Int wrong = 0;
    XNTest::ShadowRegionVisit(S, light, point, what, [&](Int x, Int y, Bool shadowed) {
      Int v = values[size_t(y) * S + x];
      if ((v < 64) != shadowed && wrong++ < 5) ADD_FAILURE() << what << " pixel " << x << "," << y << " value " << v << " shadowed " << shadowed;
    });
    EXPECT_EQ(wrong, 0) << what;
  }

  XNTest::TempFolder folder_;
  Shader caster_;
  std::unique_ptr<XNTest::SavedView> view_;
  ImageRT pos_, depth_;
};

TEST_F(ShadowGl, DirectionalCascadesDarkenTheBoxShadowOnly) {
  for (Int n : {6, 1, 3}) {
    D.shadowMapNum(n);
    SgShadowCalls = 0;
    Vec dir(0.3f, -1, 0.2f);
    dir.normalize();
    Int cascades = 0;
    EXPECT_EQ(ShadowDir(dir, true, &cascades), UInt(SHADOW_BUFFER | SHADOW_MAPS));
    EXPECT_EQ(cascades, n);
    EXPECT_EQ(SgShadowCalls, n);
    expectShadow(buffer(), dir, false, n == 6 ? "six cascades" : n == 1 ? "one cascade" : "three cascades");
  }
  D.shadowMapNum(6);
  // Without the buffer the renderer's state is back: mode, targets, camera.
  Renderer.set(&Renderer.mainColor, nullptr, nullptr, nullptr, &Renderer.mainDepth, true);
  ShadowDir(Vec(0, -1, 0), false);
  EXPECT_EQ(Renderer.modeGet(), 0);
  EXPECT_EQ(Renderer.curColor[0], &Renderer.mainColor);
  EXPECT_EQ(Dist(CameraMatrix.pos, Vec(0, 7, -7)), 0);
}

TEST_F(ShadowGl, PointLightCubeDarkensTheBoxShadowOnly) {
  // Below the light (the -y face) and beside it (the -x face).
  for (const Vec &light : {Vec(0.4f, 4, 0.3f), Vec(2.6f, 3.5f, 0.2f)}) {
    SgShadowCalls = 0;
    EXPECT_EQ(ShadowPoint(20, light, true), UInt(SHADOW_BUFFER | SHADOW_MAPS));
    EXPECT_EQ(SgShadowCalls, 6);  // inside the view: every face
    expectShadow(buffer(), light, true, light.x > 1 ? "beside" : "below");
  }
}

TEST_F(ShadowGl, ConeLightDarkensTheBoxShadowOnly) {
  const Vec apex(0.3f, 4.5f, 0.2f);
  LightCone cone(20, apex, Vec(0, -1, 0));
  SgShadowCalls = 0;
  EXPECT_EQ(ShadowCone(cone, true), UInt(SHADOW_BUFFER | SHADOW_MAPS));
  EXPECT_EQ(SgShadowCalls, 1);
  expectShadow(buffer(), apex, true, "cone");
}

TEST_F(ShadowGl, PointLightOutsideTheViewSkipsFacesThatMissIt) {
  SgShadowCalls = 0;
  EXPECT_EQ(ShadowPoint(8, Vec(0, 7, -12), false), UInt(SHADOW_MAPS));  // behind the camera, reaching into the view
  EXPECT_GT(SgShadowCalls, 0);
  EXPECT_LT(SgShadowCalls, 6);
  EXPECT_FALSE(Renderer.shadow[0]);  // no buffer without apply
}

TEST_F(ShadowGl, SoftnessMakesAGradientAcrossTheEdge) {
  Vec dir(0.3f, -1, 0.2f);
  dir.normalize();
  auto between = [&](const std::vector<Int> &values) {
    Int n = 0;
    for (Int v : values) n += v > 25 && v < 230;
    return n;
  };
  ShadowDir(dir, true);
  std::vector<Int> hard = buffer();
  EXPECT_EQ(between(hard), 0);
  D.shadowSoft(1);
  ShadowDir(dir, true);
  std::vector<Int> soft = buffer();
  EXPECT_GT(between(soft), 20);
  // Away from the edge the softened buffer keeps the hard one's answer.
  Int changed = 0;
  for (Int y = 0; y < S; y++)
    for (Int x = 0; x < S; x++) {
      Vec p;
      if (!XNTest::ShadowPlanePoint(x, y, S, p) || XNTest::ShadowExpected(p, dir, false, 0.3f) < 0) continue;
      changed += (soft[size_t(y) * S + x] < 128) != (hard[size_t(y) * S + x] < 128);
    }
  EXPECT_EQ(changed, 0);
}

// A cloud layer 15 to 18 units up whose volume is dense over the first half of its width along x
// (repeating every range / shape0 = 10 units): the plane lit under that half keeps
// 1 - shadow (1 - 0.1^(path through the layer)), about 0.2, from the clouds' shadow map; lit
// under the other half it stays lit, and the box's shadow stays dark everywhere.
TEST_F(ShadowGl, VolumetricCloudsShadowThePlaneUnderTheirDensePart) {
  ASSERT_TRUE(Renderer.cloudShadow.hw());
  Image soft, volume;
  ASSERT_TRUE(soft.createTry(8, 2, 2, IMAGE_L8, IMAGE_MODE_MEMORY, 1));
  for (Int z = 0; z < 2; z++)
    for (Int y = 0; y < 2; y++)
      for (Int x = 0; x < 8; x++) soft.setPixel3D(x, y, z, x < 4 ? 255 : 0);
  ASSERT_TRUE(soft.copyTry(volume, -1, -1, -1, IMAGE_L8, IMAGE_MODE_VOLUME, 1));
  VolumetricClouds &c = Clouds.volumetric;
  c.shape0 = 3, c.height = 0.5f, c.shape2 = 0.1f, c.density = 0.9f, c.shadow = 0.8f;
  const Flt range = D.viewApplied.range, middle = (c.height + c.shape2 / 2) * range;
  Vec dir(0.3f, -1, 0.2f);
  dir.normalize();
  // Without a volume, or with no shadow strength, only the box's shadow.
  c.shadow = 0;
  c.volume = &volume;
  EXPECT_EQ(ShadowDir(dir, true), UInt(SHADOW_BUFFER | SHADOW_MAPS));
  expectShadow(buffer(), dir, false, "no cloud shadow");
  c.shadow = 0.8f;
  EXPECT_EQ(ShadowDir(dir, false), UInt(SHADOW_MAPS | SHADOW_CLOUDS));
  EXPECT_EQ(MainShader.shdMap1->image, &Renderer.cloudShadow);
  EXPECT_EQ(ShadowDir(dir, true), UInt(SHADOW_BUFFER | SHADOW_MAPS | SHADOW_CLOUDS));
  const std::vector<Int> values = buffer();
  ASSERT_EQ(values.size(), size_t(S) * S);
  Int under = 0, beside = 0;
  XNTest::ShadowRegionVisit(S, dir, false, "clouds", [&](Int x, Int y, Bool shadowed) {
    Vec p;
    XNTest::ShadowPlanePoint(x, y, S, p);
    // Where the light's way crosses the layer's middle, in the volume's repeating width.
    Flt u = (p.x - dir.x * (middle / -dir.y)) / range * c.shape0, f = u - std::floor(u);
    Int v = values[size_t(y) * S + x];
    if (shadowed) {
      EXPECT_LT(v, 8) << x << "," << y;
    } else if (f > 0.17f && f < 0.33f) {
      under++;
      EXPECT_NEAR(v, 51, 12) << x << "," << y;
    } else if (f > 0.67f && f < 0.83f) {
      beside++;
      EXPECT_GT(v, 245) << x << "," << y;
    }
  });
  EXPECT_GT(under, 500);
  EXPECT_GT(beside, 500);
}
}  // namespace
