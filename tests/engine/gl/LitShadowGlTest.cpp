// Shadows in whole lit frames on llvmpipe at 128 x 128: a plane and a box above it, one mesh of
// one material drawn through the material shader files and the draw lists, the box casting
// through the shadow lists, under one light added with shadow in the light-gathering mode. Each
// plane pixel's shadow is found by casting a ray from its point towards the light against the
// box (pixels near the shadow's edge left out): a shadowed pixel has the ambient light alone, a
// lit one the colour of the same frame without shadows. Shadow maps in deferred and forward
// frames, stencil shadows (the box's edge-fin form as volumes) in deferred ones; simple frames
// have no shadows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "geometry/Box.h"
#include "graphics/Camera.h"
#include "renderer/Clouds.h"
#include "graphics/Display.h"
#include "renderer/Fog.h"
#include "renderer/Light.h"
#include "graphics/Renderer.h"
#include "renderer/RendererParts.h"
#include "renderer/Sun.h"
#include "graphics/ShaderImage.h"
#include "graphics/VR.h"
#include "image/Image.h"
#include "math/VecGeometry.h"
#include "mesh/Material.h"
#include "mesh/Mesh.h"
#include "shader/MainShader.h"
#include "shader/ShaderSets.h"
#include "support/RedSun.h"
#include "support/RendererGlDisplay.h"
#include "support/SavedView.h"
#include "support/ShadowScene.h"
#include "support/UpPlane.h"

using namespace XN;

namespace {
// What the frame's callback adds: the scene, and the one light of kind LitShadowKind.
enum LitShadowKind { LS_DIR, LS_POINT, LS_CONE, LS_NONE };
struct LitShadowScene {
  Mesh *mesh = nullptr, *volumes = nullptr;  // volumes: the box's edge-fin form
  LitShadowKind kind = LS_NONE;
  Vec dir, pos, color;
  Flt power = 0;
  Flt vol = 0, volMax = 0.5f;  // the light's volumetric strength, and its most (point)
  Bool shadow = true;
};
LitShadowScene LitShadowNow;

void LitShadowDraw() {
  const Matrix identity(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0));
  const LitShadowScene &s = LitShadowNow;
  switch (Renderer.modeGet()) {
    case RM_PREPARE:
      s.mesh->draw(identity);
      if (Renderer.eye != 0) break;  // stereo: the lights once, with the last eye
      if (s.kind == LS_DIR) LightDir(s.dir, s.color, s.vol, 1, 0).add(s.shadow);
      if (s.kind == LS_POINT) LightPoint(s.power, s.pos, s.color, s.vol, s.volMax).add(s.shadow ? 1 : 0);
      if (s.kind == LS_CONE) LightCone(8, s.pos, Vec(0, -1, 0), s.color, s.vol, s.volMax).add(s.shadow ? 1 : 0);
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
  LitShadowGl(Int w, Int h) : RendererGlDisplay(w, h) {}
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
    XNTest::UpPlane(plane, h);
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
      Clouds.volumetric = VolumetricClouds();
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
  // A frame in the pipeline with the shadow mode (0 none, 1 shadow maps, 2 stencil shadows):
  // its pixels.
  std::vector<Color> frame(RENDER_PATH type, Int shadow_mode) {
    D.shadowMode(shadow_mode);
    Renderer.type(type);
    mesh_.parts[0].setMaterial(MaterialPtr(&material_));
    mesh_.parts[1].setMaterial(MaterialPtr(&boxMaterial_));
    Renderer(LitShadowDraw);
    EXPECT_EQ(Renderer.typeUsed(), type);
    if (!D.stereo()) return mainPixels();
    // A stereo frame stays in the frame's colour for the stereo output, released here.
    std::vector<Color> pixels = Renderer.color ? targetPixels(*Renderer.color) : std::vector<Color>();
    Renderer.color.clear();
    return pixels;
  }
  // Every plane pixel away from the shadow's edge: within 2/255 of the ambient frame where the
  // light's shadow falls, of the unshadowed frame elsewhere. The light: its direction of
  // travel, or its position when point.
  void expectShadowOf(const Vec &light, Bool point, RENDER_PATH type, const char *what, Int shadow_mode = 1) {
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

  // The scene's light: directional, travelling along LitShadowDirection with colour; its
  // direction.
  static Vec directionalLight(const Vec &colour);

  // A dense cloud layer 15 to 18 units up (volume: its uniform volume) whose shadow is shadow.
  static Bool denseClouds(Image &volume, Flt shadow) {
    Image soft;
    if (!soft.createTry(2, 2, 2, IMAGE_L8, IMAGE_MODE_MEMORY, 1)) return false;
    for (Int i = 0; i < 8; i++) soft.setPixel3D(i & 1, (i >> 1) & 1, i >> 2, 255);
    if (!soft.copyTry(volume, -1, -1, -1, IMAGE_L8, IMAGE_MODE_VOLUME, 1)) return false;
    VolumetricClouds &c = Clouds.volumetric;
    c.volume = &volume;
    c.height = 0.5f, c.shape2 = 0.1f, c.density = 0.9f, c.shadow = shadow;
    return true;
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

Vec LitShadowGl::directionalLight(const Vec &colour) {
  LitShadowNow.kind = LS_DIR;
  LitShadowNow.dir = LitShadowDirection();
  LitShadowNow.color = colour;
  return LitShadowNow.dir;
}
}  // namespace

TEST_F(LitShadowGl, DirectionalShadowLeavesTheAmbientLightExactlyWhereTheBoxShadows) {
  const Vec colour(0.5f, 0.6f, 0.7f), dir = directionalLight(colour);
  for (RENDER_PATH type : {RT_DEFERRED, RT_FORWARD}) {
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

// Under a dense cloud layer 15 to 18 units up whose shadow is 0.6, the deferred frame's plane
// keeps 0.4 of the directional light, the box's shadow the ambient light alone.
TEST_F(LitShadowGl, VolumetricCloudsDimTheDirectionalLightUnderThem) {
  Image volume;
  ASSERT_TRUE(denseClouds(volume, 0.6f));
  const Vec dir = LitShadowDirection(), colour(0.5f, 0.6f, 0.7f);
  LitShadowNow.kind = LS_DIR;
  LitShadowNow.dir = dir;
  LitShadowNow.color = colour;
  const std::vector<Color> pixels = frame(RT_DEFERRED, 1);
  const Vec lit = LitShadowAlbedo * (LitShadowAmbient + colour * (-dir.y * 0.4f)) * 255, dark = LitShadowAlbedo * LitShadowAmbient * 255;
  Int wrong = 0;
  XNTest::ShadowRegionVisit(S, dir, false, "clouds", [&](Int x, Int y, Bool in_shadow) {
    const Color &got = pixels[size_t(y) * S + x];
    const Vec &want = in_shadow ? dark : lit;
    if ((std::abs(got.r - want.x) > 2.5f || std::abs(got.g - want.y) > 2.5f || std::abs(got.b - want.z) > 2.5f) && wrong++ < 5)
      ADD_FAILURE() << "pixel " << x << "," << y << " (" << Int(got.r) << "," << Int(got.g) << "," << Int(got.b) << ") shadowed " << in_shadow;
  });
  EXPECT_EQ(wrong, 0);
}

TEST_F(LitShadowGl, BlendedObjectsAreShadowedByTheDirectionalLight) {
  // The plane drawn opaque by the blend stage, lit by the first directional light.
  material_.technique = MT_BLEND_LIGHT;
  material_.validate();
  LitShadowNow.kind = LS_DIR;
  LitShadowNow.dir = LitShadowDirection();
  LitShadowNow.color = Vec(0.5f, 0.6f, 0.7f);
  for (RENDER_PATH type : {RT_DEFERRED, RT_FORWARD}) expectShadowOf(LitShadowNow.dir, false, type, type == RT_DEFERRED ? "deferred" : "forward");
}

TEST_F(LitShadowGl, PointLightCubeShadowLeavesTheAmbientLightExactlyWhereTheBoxShadows) {
  // Beside the box, so that its shadow falls on the plane in view; reaching 7.
  LitShadowNow.kind = LS_POINT;
  LitShadowNow.pos = Vec(2.6f, 3.5f, 0.2f);
  LitShadowNow.power = 1.6f;
  LitShadowNow.color = Vec(0.6f, 0.5f, 0.4f);
  for (RENDER_PATH type : {RT_DEFERRED, RT_FORWARD}) expectShadowOf(LitShadowNow.pos, true, type, type == RT_DEFERRED ? "deferred" : "forward");
}

TEST_F(LitShadowGl, ConeLightShadowLeavesTheAmbientLightExactlyWhereTheBoxShadows) {
  // Above the box, pointing down.
  LitShadowNow.kind = LS_CONE;
  LitShadowNow.pos = Vec(0.3f, 4.5f, 0.2f);
  LitShadowNow.color = Vec(0.6f, 0.5f, 0.4f);
  for (RENDER_PATH type : {RT_DEFERRED, RT_FORWARD}) expectShadowOf(LitShadowNow.pos, true, type, type == RT_DEFERRED ? "deferred" : "forward");
}

TEST_F(LitShadowGl, StencilShadowVolumesLeaveTheAmbientLightExactlyWhereTheBoxShadows) {
  // The volumes of the box's edge-fin form counted into the stencil; deferred, and forward (the
  // first pass carries the ambient light alone, the light's own pass tests the stencil).
  for (RENDER_PATH type : {RT_DEFERRED, RT_FORWARD}) {
    const Bool deferred = type == RT_DEFERRED;
    LitShadowNow.color = Vec(0.5f, 0.6f, 0.7f);
    LitShadowNow.kind = LS_DIR;
    LitShadowNow.dir = LitShadowDirection();
    expectShadowOf(LitShadowNow.dir, false, type, deferred ? "deferred directional" : "forward directional", 2);
    LitShadowNow.kind = LS_POINT;
    LitShadowNow.pos = Vec(2.6f, 3.5f, 0.2f);
    LitShadowNow.power = 1.6f;
    expectShadowOf(LitShadowNow.pos, true, type, deferred ? "deferred point" : "forward point", 2);
  }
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
    RENDER_PATH type;
    Int mode;
    const char *what;
  };
  for (const Case &c : {Case{RT_DEFERRED, 1, "deferred"}, Case{RT_FORWARD, 1, "forward"}, Case{RT_DEFERRED, 2, "stencil"}}) {
    const RENDER_PATH type = c.type;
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

// Volumetric lights in the same scene: the light the air scatters along each view ray, added
// onto the frame (the display's volAdd) or blended into it. The expected light of a pixel comes
// from marching its ray on the processor, each point lit unless the box or the plane stands
// between it and the light.
namespace {
class VolumetricLightGl : public LitShadowGl {
 protected:
  void SetUp() override {
    LitShadowGl::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    D.volLight = true;
    D.volAdd = true;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      D.volLight = false;
      D.volAdd = false;
      D.volMax(1);
    }
    LitShadowGl::TearDown();
  }
  // The frame of the current light with the volumetric strength vol.
  std::vector<Color> frameVol(RENDER_PATH type, Flt vol) {
    LitShadowNow.vol = vol;
    return frame(type, 1);
  }
};

// Whether the light (its direction of travel, or its position when point) reaches q: neither the
// box nor the plane (y = 0 within the scene's half size) is in the way.
Bool VolLightReaches(const Vec &q, const Vec &light, Bool point) {
  Vec to = point ? light - q : -light;
  Flt t = XNTest::ShadowBoxHit(q, to, XNTest::ShadowCasterBox);
  if (t >= 0 && (!point || t < 1)) return false;
  if (q.y < 0 && to.y > 0) {
    Flt s = -q.y / to.y;
    Vec c = q + to * s;
    if ((!point || s < 1) && std::abs(c.x) < XNTest::ShadowPlaneHalf && std::abs(c.z) < XNTest::ShadowPlaneHalf) return false;
  }
  return true;
}

// The plane point of pixel (x, y) when every pixel within 6 of it sees the plane too (the
// target is a quarter of the size, read back filtered), with the camera's ray to it.
Bool VolPlanePixel(Int x, Int y, Int s, Vec &p) {
  for (Int dy = -6; dy <= 6; dy += 3)
    for (Int dx = -6; dx <= 6; dx += 3)
      if (!XNTest::ShadowPlanePoint(std::clamp(x + dx, 0, s - 1), std::clamp(y + dy, 0, s - 1), s, p)) return false;
  return XNTest::ShadowPlanePoint(x, y, s, p);
}

// Which pixels of an s x s view VolPlanePixel takes, row by row from the top.
std::vector<Bool> VolPlanePixels(Int s) {
  std::vector<Bool> taken(size_t(s) * s);
  Vec p;
  for (Int y = 0; y < s; y++)
    for (Int x = 0; x < s; x++) taken[size_t(y) * s + x] = VolPlanePixel(x, y, s, p);
  return taken;
}

// The camera's ray to p marched in steps of n: the integral of weight(q) over the points q the
// light reaches, and without shadows.
template <typename Weight> Vec2 VolMarch(const Vec &p, const Vec &light, Bool point, Flt from, Flt to, Weight weight) {
  const Vec cam = CenterCameraMatrix.pos;
  Vec u = p - cam;
  u.normalize();
  const Int n = 400;
  Flt step = (to - from) / n;
  Vec2 sum(0, 0);
  for (Int i = 0; i < n; i++) {
    Vec q = cam + u * (from + (i + 0.5f) * step);
    Flt w = weight(q) * step;
    sum.y += w;
    if (VolLightReaches(q, light, point)) sum.x += w;
  }
  return sum;
}
}  // namespace

TEST_F(VolumetricLightGl, DirectionalLightBrightensTheAirLessWhereItsRayIsInShadow) {
  // Each plane pixel gains colour x vol x (its ray's lit length / the shadow range), in deferred
  // and forward frames; rays through the box's shadow gain less.
  const Vec dir = LitShadowDirection(), colour(0.5f, 0.6f, 0.7f);
  const Flt vol = 0.8f, range = D.viewApplied.range * D.shadowFrac();
  LitShadowNow.kind = LS_DIR;
  LitShadowNow.dir = dir;
  LitShadowNow.color = colour;
  // Each checked pixel's marched ray, the same for both paths: marched once, after the first
  // path's frames.
  std::vector<Vec2> marched;
  std::vector<Bool> checks;
  for (RENDER_PATH type : {RT_DEFERRED, RT_FORWARD}) {
    const char *what = type == RT_DEFERRED ? "deferred" : "forward";
    std::vector<Color> base = frameVol(type, 0), lit = frameVol(type, vol);
    ASSERT_EQ(lit.size(), size_t(S) * S) << what;
    if (marched.empty()) {
      marched.resize(size_t(S) * S);
      checks = VolPlanePixels(S);
      for (Int y = 0; y < S; y++)
        for (Int x = 0; x < S; x++) {
          Vec p;
          if (!checks[size_t(y) * S + x] || !XNTest::ShadowPlanePoint(x, y, S, p)) continue;
          Flt len = Dist(p, CenterCameraMatrix.pos);
          marched[size_t(y) * S + x] = VolMarch(p, dir, false, 0, std::min(len, range), [](const Vec &) { return 1.0f; });
        }
    }
    Int checked = 0, shaded = 0, wrong = 0;
    for (Int y = 0; y < S; y++)
      for (Int x = 0; x < S; x++) {
        if (!checks[size_t(y) * S + x]) continue;
        Vec2 m = marched[size_t(y) * S + x];
        Flt f = m.x / range, got = Flt(lit[size_t(y) * S + x].g - base[size_t(y) * S + x].g), want = colour.y * vol * f * 255;
        checked++;
        // Where a share of the ray lies in shadow the pixel must show it.
        if (m.x < m.y - 0.5f) shaded++;
        if (std::abs(got - want) > 4 && wrong++ < 5) ADD_FAILURE() << what << " pixel " << x << "," << y << " gains " << got << " for " << want;
      }
    EXPECT_EQ(wrong, 0) << what;
    EXPECT_GT(checked, 2000) << what;
    EXPECT_GT(shaded, 100) << what;
  }
}

// Under a dense cloud layer whose shadow is 0.5 the directional light's air brightens the frame
// half as much, in deferred and forward frames.
TEST_F(VolumetricLightGl, DirectionalLightUnderCloudsBrightensTheAirByWhatTheyLetThrough) {
  LitShadowNow.kind = LS_DIR;
  LitShadowNow.dir = LitShadowDirection();
  LitShadowNow.color = Vec(0.5f, 0.6f, 0.7f);
  Image volume;
  std::vector<Bool> taken;
  for (RENDER_PATH type : {RT_DEFERRED, RT_FORWARD}) {
    Long gain[2] = {};
    for (Int clouds : {0, 1}) {
      Clouds.volumetric = VolumetricClouds();
      if (clouds) { ASSERT_TRUE(denseClouds(volume, 0.5f)); }
      std::vector<Color> base = frameVol(type, 0), lit = frameVol(type, 0.8f);
      if (taken.empty()) taken = VolPlanePixels(S);
      for (Int y = 0; y < S; y++)
        for (Int x = 0; x < S; x++)
          if (taken[size_t(y) * S + x]) gain[clouds] += lit[size_t(y) * S + x].g - base[size_t(y) * S + x].g;
    }
    EXPECT_GT(gain[0], 2000 * 20) << type;
    EXPECT_NEAR(Flt(gain[1]) / gain[0], 0.5f, 0.05f) << type;
  }
}

TEST_F(VolumetricLightGl, PointAndConeLightsBrightenTheAirWithinTheirReachLessWhereTheRayIsInShadow) {
  // The light's fall integrated over the ray's lit part within its reach, over the reach, times
  // vol, at most volMax. The point light beside the box, the cone above it pointing down (its
  // edge fall: falloff 0.5, opening scale 1, length 8).
  LitShadowNow.color = Vec(0.6f, 0.5f, 0.4f);
  LitShadowNow.volMax = 1;
  LitShadowNow.power = 1.6f;
  const Flt vol = 6, power = LitShadowNow.power, cut = 1 / 31.875f;
  const Vec point(2.6f, 3.5f, 0.2f), apex(0.3f, 4.5f, 0.2f);
  auto point_fall = [&](const Vec &q) { return std::max(std::min(power / std::max(Dist2(q, point), 1e-8f), 1.0f) - cut, 0.0f) / (1 - cut); };
  auto cone_fall = [&](const Vec &q) {
    Flt z = apex.y - q.y, r = std::hypot(q.x - apex.x, q.z - apex.z) / std::max(z, 1e-6f);
    return z <= 0 ? 0.0f : std::clamp(2 - 2 * r, 0.0f, 1.0f) * std::clamp(1 - z / 8, 0.0f, 1.0f);
  };
  struct Case {
    LitShadowKind kind;
    Vec light;
    Flt reach;
    std::function<Flt(const Vec &)> fall;
    const char *what;
  };
  for (const Case &c : {Case{LS_POINT, point, std::sqrt(power * PointLightRangeFactor), point_fall, "point"}, Case{LS_CONE, apex, 8, cone_fall, "cone"}}) {
    // Each plane pixel's light, and how much the shadow takes from it: the same for both paths,
    // marched once, after the first path's frames.
    std::vector<Flt> want, loss;
    std::vector<Bool> taken;
    for (RENDER_PATH type : {RT_DEFERRED, RT_FORWARD}) {
      std::string what = std::string(c.what) + (type == RT_DEFERRED ? " deferred" : " forward");
      LitShadowNow.kind = c.kind;
      LitShadowNow.pos = c.light;
      std::vector<Color> base = frameVol(type, 0), lit = frameVol(type, vol);
      ASSERT_EQ(lit.size(), size_t(S) * S) << what;
      if (want.empty()) {
        taken = VolPlanePixels(S);
        want.assign(size_t(S) * S, -1);
        loss.assign(size_t(S) * S, 0);
        for (Int y = 0; y < S; y++)
          for (Int x = 0; x < S; x++) {
            Vec p;
            if (!XNTest::ShadowPlanePoint(x, y, S, p)) continue;
            Vec2 m = VolMarch(p, c.light, true, 0, Dist(p, CenterCameraMatrix.pos), c.fall);
            want[size_t(y) * S + x] = LitShadowNow.color.x * std::min(vol * m.x / c.reach, LitShadowNow.volMax) * 255;
            loss[size_t(y) * S + x] = vol * (m.y - m.x) / c.reach * LitShadowNow.color.x * 255;
          }
      }
      // Drawn at a quarter of the size and read back filtered, a pixel's light lies between those
      // of the pixels within 4 of it (the shader takes 32 points along the ray: the light's peak
      // near it is sampled coarsely).
      Int checked = 0, shaded = 0, wrong = 0;
      for (Int y = 0; y < S; y++)
        for (Int x = 0; x < S; x++) {
          if (!taken[size_t(y) * S + x]) continue;
          Flt lo = 1e9f, hi = -1e9f;
          for (Int dy = -4; dy <= 4; dy++)
            for (Int dx = -4; dx <= 4; dx++) {
              Flt w = want[size_t(std::clamp(y + dy, 0, S - 1)) * S + std::clamp(x + dx, 0, S - 1)];
              if (w >= 0) lo = std::min(lo, w), hi = std::max(hi, w);
            }
          Flt got = Flt(lit[size_t(y) * S + x].r - base[size_t(y) * S + x].r);
          checked++;
          shaded += loss[size_t(y) * S + x] > 6;
          if ((got < lo * 0.95f - 4 || got > hi * 1.05f + 4) && wrong++ < 5)
            ADD_FAILURE() << what << " pixel " << x << "," << y << " gains " << got << " for " << lo << " to " << hi;
        }
      EXPECT_EQ(wrong, 0) << what;
      EXPECT_GT(checked, 2000) << what;
      EXPECT_GT(shaded, 50) << what;
    }
  }
}

TEST_F(VolumetricLightGl, NothingWithoutVolumeShadowMapsOrTheDisplaysSwitch) {
  // No strength, no shadow (no shadow maps: no volumetric light), or the display's switch off:
  // the frame is the one without volumetric light.
  LitShadowNow.kind = LS_DIR;
  LitShadowNow.dir = LitShadowDirection();
  LitShadowNow.color = Vec(0.5f, 0.6f, 0.7f);
  for (RENDER_PATH type : {RT_DEFERRED, RT_FORWARD}) {
    std::vector<Color> base = frameVol(type, 0);
    EXPECT_FALSE(Renderer.volumetric);
    LitShadowNow.shadow = false;
    std::vector<Color> plain = frameVol(type, 0), no_shadow = frameVol(type, 0.8f);
    LitShadowNow.shadow = true;
    D.volLight = false;
    std::vector<Color> off = frameVol(type, 0.8f);
    D.volLight = true;
    Int differ = 0;
    for (size_t i = 0; i < base.size(); i++) differ += no_shadow[i] != plain[i] || off[i] != base[i];
    EXPECT_EQ(differ, 0) << type;
  }
}

TEST_F(VolumetricLightGl, BlendedOntoTheSceneAtMostVolMax) {
  // Blended (volAdd off): the air's light v and the scene c give v + c x (1 - max(v)); v at
  // most the display's volMax, added or blended.
  LitShadowNow.kind = LS_DIR;
  LitShadowNow.dir = LitShadowDirection();
  LitShadowNow.color = Vec(0.5f, 0.6f, 0.7f);
  std::vector<Color> base = frameVol(RT_DEFERRED, 0), added = frameVol(RT_DEFERRED, 0.8f);
  D.volAdd = false;
  std::vector<Color> blended = frameVol(RT_DEFERRED, 0.8f);
  D.volMax(0.1f);
  std::vector<Color> capped = frameVol(RT_DEFERRED, 0.8f);
  Int wrong = 0, brighter = 0;
  for (size_t i = 0; i < base.size(); i++) {
    Vec c(base[i].r, base[i].g, base[i].b), v = Vec(added[i].r, added[i].g, added[i].b) - c;
    Flt keep = 1 - std::max(v.x, std::max(v.y, v.z)) / 255;
    Vec want = v + c * keep, got(blended[i].r, blended[i].g, blended[i].b);
    // v is known where the added frame did not saturate.
    Bool known = std::max(added[i].r, std::max(added[i].g, added[i].b)) < 250;
    Bool bad = known && (std::abs(got.x - want.x) > 3 || std::abs(got.y - want.y) > 3 || std::abs(got.z - want.z) > 3);
    brighter += known && v.z > 20;
    bad |= capped[i].b > base[i].b + 0.1f * 255 + 2;
    if (bad && wrong++ < 5) ADD_FAILURE() << "pixel " << i << " scene " << c.x << "," << c.y << "," << c.z << " light " << v.x << "," << v.y << "," << v.z;
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(brighter, 4000);
}

// The same scene in stereo at 256 x 128: each eye draws its 128 x 128 half from its own camera
// (half the eye distance beside the head's, EyeMatrix) through its projection moved by its lens
// offset (ProjMatrixEyeOffset: an offset t moves the eye's picture by t x 64 pixels). The box is
// green, the plane keeps its albedo. Where each pixel of each eye sees the box or the plane, and
// whether that plane point lies in the box's shadow, come from casting the eye's rays.
namespace {
class LitShadowStereoGl : public LitShadowGl {
 protected:
  LitShadowStereoGl() : LitShadowGl(2 * S, S) {}
  void SetUp() override {
    LitShadowGl::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    boxMaterial_.color = Vec4(StereoBoxAlbedo, 1);
    boxMaterial_.validate();
    D.renderRes = {2 * S, S};
    D.windowW = 2 * S;
    D.stereo(true);
    look(Vec(0, 7, -7), Vec(0, 0, 0));
  }
  void TearDown() override {
    if (!IsSkipped()) {
      ProjMatrixEyeOffset[0] = ProjMatrixEyeOffset[1] = 0;
      D.eyeDistance(0.064f);
      D.stereo(false);
      Sun = SunClass();
      Fog = FogClass();
      sun_image_.del();
      if (MainShader.col) MainShader.col->image = nullptr;  // the sun's image stays bound otherwise
    }
    LitShadowGl::TearDown();
  }
  // The whole target as the view (vertical field of view 1, from 0.1 to 30), each eye square;
  // the camera at from looking at at, its eyes EyeMatrix at the display's eye distance.
  void look(const Vec &from, const Vec &at) {
    const Vec2 fov(1.0f, 1.0f);
    D.setView(RectI({0, 0}, {2 * S, S}), 0.1f, 30, &fov, FOV_Y);
    Camera cam;
    cam.setFromAt(from, at).set();
  }
  // The ray of eye e through the point (x, y) of its half (pixels, 0..S).
  static Vec eyeRay(Int e, Flt x, Flt y) {
    const Matrix &cam = EyeMatrix[e];
    Flt nx = x / S * 2 - 1 - ProjMatrixEyeOffset[e], ny = 1 - y / S * 2;
    return cam.z + cam.x * (nx * D.viewApplied.tanHalf.x) + cam.y * (ny * D.viewApplied.tanHalf.y);
  }
  // What eye e sees through its pixel (x, y): 1 the box, 2 the plane (p its point, away from
  // its outer 0.2), 0 none of them or not the same at the pixel's corners (an outline).
  static Int eyeSees(Int e, Int x, Int y, Vec &p) {
    Int seen = -1;
    for (Flt d : {0.0f, 0.45f, -0.45f})
      for (Flt dy : {0.0f, 0.45f, -0.45f}) {
        const Vec o = EyeMatrix[e].pos, dir = eyeRay(e, x + 0.5f + d, y + 0.5f + dy);
        Flt plane = dir.y < 0 ? -o.y / dir.y : -1, box = XNTest::ShadowBoxHit(o, dir, XNTest::ShadowCasterBox);
        Int what = 0;
        if (box >= 0 && (plane < 0 || box < plane)) {
          what = 1;
        } else if (plane >= 0) {
          Vec q = o + dir * plane;
          if (std::abs(q.x) < XNTest::ShadowPlaneHalf - 0.2f && std::abs(q.z) < XNTest::ShadowPlaneHalf - 0.2f) what = 2;
          if (d == 0 && dy == 0) p = q;
        }
        if (seen >= 0 && seen != what) return 0;
        seen = what;
      }
    return seen;
  }
  static inline const Vec StereoBoxAlbedo{0.1f, 0.9f, 0.1f};
  Image sun_image_;
};
}  // namespace

// With the eyes 0.8 apart each half shows the scene from its own eye: the near box where that
// eye's rays meet it (so it sits at different places in the two halves), and the plane lit or in
// the box's shadow exactly where the eye's rays and the light say, in deferred frames (the shadow
// buffer filled from each eye's depth) and forward ones (the maps read per eye), with the lenses
// centred and moved (offsets 0.2 and -0.2).
TEST_F(LitShadowStereoGl, EachEyeSeesTheBoxAndItsShadowFromItsOwnPlace) {
  const Vec colour(0.5f, 0.6f, 0.7f), dir = directionalLight(colour);
  D.eyeDistance(0.8f);
  look(Vec(0, 7, -7), Vec(0, 0, 0));
  const Vec lit = LitShadowAlbedo * (LitShadowAmbient + colour * -dir.y) * 255, dark = LitShadowAlbedo * LitShadowAmbient * 255;
  for (Flt offset : {0.0f, 0.2f})
    for (RENDER_PATH type : {RT_DEFERRED, RT_FORWARD}) {
      ProjMatrixEyeOffset[0] = offset;
      ProjMatrixEyeOffset[1] = -offset;
      const std::string what = std::string(type == RT_DEFERRED ? "deferred" : "forward") + " offset " + std::to_string(offset);
      const std::vector<Color> pixels = frame(type, 1);
      ASSERT_EQ(pixels.size(), size_t(2 * S) * S);
      Int wrong = 0, box[2] = {}, shadowed = 0, one_eye = 0;
      Flt box_x[2] = {};
      for (Int y = 0; y < S; y++)
        for (Int x = 0; x < S; x++) {
          Vec p[2];
          const Int sees[2] = {eyeSees(0, x, y, p[0]), eyeSees(1, x, y, p[1])};
          one_eye += sees[0] && sees[1] && (sees[0] == 1) != (sees[1] == 1);
          for (Int e = 0; e < 2; e++) {
            if (!sees[e]) continue;
            const Color &got = pixels[size_t(y) * 2 * S + e * S + x];
            Bool ok;
            if (sees[e] == 1) {
              ok = got.g > got.r + 10 && got.g > got.b + 10;
              box[e]++, box_x[e] += x;
            } else {
              Int in = XNTest::ShadowExpected(p[e], dir, false, 0.2f);
              if (in < 0) continue;
              shadowed += in;
              const Vec &want = in ? dark : lit;
              ok = std::abs(got.r - want.x) <= 2.5f && std::abs(got.g - want.y) <= 2.5f && std::abs(got.b - want.z) <= 2.5f;
            }
            if (!ok && wrong++ < 5)
              ADD_FAILURE() << what << " eye " << e << " pixel " << x << "," << y << " (" << Int(got.r) << "," << Int(got.g) << ","
                            << Int(got.b) << ") sees " << sees[e];
          }
        }
      EXPECT_EQ(wrong, 0) << what;
      EXPECT_GT(shadowed, 300) << what;
      // The box stands at different places in the two halves: many pixels see it with one eye
      // only, and its mean column differs as its centre's place through the two eyes.
      ASSERT_GT(box[0], 200) << what;
      ASSERT_GT(box[1], 200) << what;
      EXPECT_GT(one_eye, 100) << what;
      Flt centre_x[2];
      for (Int e = 0; e < 2; e++) {
        const Matrix &cam = EyeMatrix[e];
        const Vec c = (XNTest::ShadowCasterBox.min + XNTest::ShadowCasterBox.max) * 0.5f - cam.pos;
        centre_x[e] = (Dot(c, cam.x) / (Dot(c, cam.z) * D.viewApplied.tanHalf.x) + ProjMatrixEyeOffset[e] + 1) * S / 2;
      }
      EXPECT_GT(centre_x[0] - centre_x[1], 8 + offset * S) << what;
      EXPECT_NEAR(box_x[0] / box[0] - box_x[1] / box[1], centre_x[0] - centre_x[1], 1.5f) << what;
    }
}

// A lens offset t moves everything an eye shows by t x 64 pixels: the lit and shadowed plane,
// the box, the sky, the sun's image and the fog, in deferred and forward frames. Each half of a
// frame with offsets 0.25 and -0.25 equals the same half with both offsets 0, moved 16 pixels
// right (eye 0) and left (eye 1), except the 16 columns that come in at the side.
TEST_F(LitShadowStereoGl, ALensOffsetMovesTheSkySunFogAndShadowsOfItsEye) {
  ASSERT_TRUE(XNTest::RedSunSet(sun_image_));
  Fog.draw = true;
  Fog.density = 0.03f;
  Fog.color = Vec(0.3f, 0.4f, 0.9f);
  directionalLight(Vec(0.5f, 0.6f, 0.7f));
  // Low over the plane, so the sky and the sun show above it.
  look(Vec(0, 2.5f, -9), Vec(0, 1.6f, 0));
  constexpr Flt t = 0.25f;
  constexpr Int shift = 16;  // t x S / 2
  for (RENDER_PATH type : {RT_DEFERRED, RT_FORWARD}) {
    const char *what = type == RT_DEFERRED ? "deferred" : "forward";
    ProjMatrixEyeOffset[0] = ProjMatrixEyeOffset[1] = 0;
    const std::vector<Color> centred = frame(type, 1);
    ProjMatrixEyeOffset[0] = t;
    ProjMatrixEyeOffset[1] = -t;
    const std::vector<Color> moved = frame(type, 1);
    ASSERT_EQ(moved.size(), size_t(2 * S) * S);
    Int wrong = 0, sun[2] = {};
    Flt sun_x[2][2] = {};  // per eye: centred, moved
    for (Int e = 0; e < 2; e++) {
      const Int by = e ? -shift : shift;
      for (Int y = 0; y < S; y++)
        for (Int x = 0; x < S; x++) {
          const Color &a = centred[size_t(y) * 2 * S + e * S + x];
          if (a.r > 200 && a.g < 40 && a.b < 40) sun[e]++, sun_x[e][0] += x;
          const Color &b = moved[size_t(y) * 2 * S + e * S + x];
          if (b.r > 200 && b.g < 40 && b.b < 40) sun_x[e][1] += x;
          if (x + by < 1 || x + by >= S - 1 || x < 1 || x >= S - 1) continue;
          const Color &c = moved[size_t(y) * 2 * S + e * S + x + by];
          if ((std::abs(c.r - a.r) > 2 || std::abs(c.g - a.g) > 2 || std::abs(c.b - a.b) > 2) && wrong++ < 5)
            ADD_FAILURE() << what << " eye " << e << " pixel " << x << "," << y << " (" << Int(a.r) << "," << Int(a.g) << "," << Int(a.b)
                          << ") moved to (" << Int(c.r) << "," << Int(c.g) << "," << Int(c.b) << ")";
        }
    }
    EXPECT_EQ(wrong, 0) << what;
    EXPECT_GT(centred[0].r + centred[0].g + centred[0].b, 60) << what << ": the sky";
    // The sun's image shows in both halves and moves by the same 16 pixels.
    for (Int e = 0; e < 2; e++) {
      ASSERT_GT(sun[e], 20) << what << " eye " << e;
      EXPECT_NEAR((sun_x[e][1] - sun_x[e][0]) / sun[e], e ? -shift : shift, 0.5f) << what << " eye " << e;
    }
  }
}
