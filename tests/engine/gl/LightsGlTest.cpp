// Lights in whole renderer frames on llvmpipe at 128 x 128: a plane of known albedo, drawn
// through the material shader files and the draw lists, under directional lights added in the
// light-gathering mode, in the simple, forward and deferred pipelines.
#include <gtest/gtest.h>

#include <memory>

#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "renderer/Lights.h"
#include "graphics/Renderer.h"
#include "renderer/RendererPartsEngine.h"
#include "mesh/Material.h"
#include "mesh/Mesh.h"
#include "shader/ShaderSets.h"
#include "support/RendererGlDisplay.h"
#include "support/SavedView.h"

using namespace XN;

namespace {
// What the frame's callback adds: the plane and the lights.
struct LgScene {
  Mesh *plane = nullptr;
  std::vector<LightDir> lights;
  std::vector<LightPoint> points;
  std::vector<LightCone> cones;
};
LgScene LgNow;

void LgDraw() {
  if (Renderer.modeGet() != RM_PREPARE) return;
  LgNow.plane->draw(Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)));
  for (const LightDir &l : LgNow.lights) l.add(false);
  for (const LightPoint &l : LgNow.points) l.add(0);
  for (const LightCone &l : LgNow.cones) l.add(0);
}

class LightsGl : public XNTest::RendererGlDisplay {
 protected:
  static constexpr Int S = 128;
  LightsGl() : RendererGlDisplay(S, S) {}
  void SetUp() override {
    RendererGlDisplay::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    view_ = XNTest::FrameViewAt(S, S, Vec(0, 0, -3));
    D.ambColor(Vec(0.2f, 0.1f, 0.3f));
    D.shadowMode(0);
    // A plane at z = 0 facing the camera (normal -z), wider than the view, of one colour.
    material_.color = Vec4(0.8f, 0.6f, 0.4f, 1);
    material_.validate();
    MeshPart &p = plane_.New();
    p.base.create(4, 0, 0, 1, VERTEX_POSITION | VERTEX_NORMAL);
    const Vec corners[4] = {Vec(-4, 4, 0), Vec(4, 4, 0), Vec(4, -4, 0), Vec(-4, -4, 0)};
    for (Int i = 0; i < 4; i++) {
      p.base.position[i] = corners[i];
      p.base.normal[i] = Vec(0, 0, -1);
    }
    p.base.quadVertices[0] = VecI4(0, 1, 2, 3);
    p.setRender();
    LgNow.plane = &plane_;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      LgNow = LgScene();
      plane_.del();
      material_.del();
      ForwardShaders.del();
      BlendLightShaders.del();
      view_.reset();
      Renderer.type(RT_DEFERRED);
      D.ambColor(Vec(0.4f, 0.4f, 0.4f));
      D.shadowMode(1);
    }
    RendererGlDisplay::TearDown();
  }
  // A frame in the pipeline, the plane's techniques chosen for it.
  std::vector<Color> frame(RENDER_PATH type) {
    Renderer.type(type);
    plane_.parts[0].setMaterial(MaterialPtr(&material_));
    Renderer(LgDraw);
    EXPECT_EQ(Renderer.typeUsed(), type);
    return mainPixels();
  }
  void expectPixel(const std::vector<Color> &pixels, Int x, Int y, const Vec &rgb, const char *what) {
    ASSERT_EQ(pixels.size(), size_t(S) * S);
    const Color &c = pixels[size_t(y) * S + x];
    EXPECT_NEAR(c.r, rgb.x * 255, 2.5f) << what << " " << x << "," << y;
    EXPECT_NEAR(c.g, rgb.y * 255, 2.5f) << what << " " << x << "," << y;
    EXPECT_NEAR(c.b, rgb.z * 255, 2.5f) << what << " " << x << "," << y;
  }
  // Every pixel of the centre's 64 x 64 within 2/255 of rgb.
  void expectCentre(const std::vector<Color> &pixels, const Vec &rgb, const char *what) {
    ASSERT_EQ(pixels.size(), size_t(S) * S);
    Int bad = 0;
    for (Int y = S / 4; y < S * 3 / 4; y++)
      for (Int x = S / 4; x < S * 3 / 4; x++) {
        const Color &c = pixels[size_t(y) * S + x];
        const Int got[3] = {c.r, c.g, c.b};
        const Flt want[3] = {rgb.x, rgb.y, rgb.z};
        for (Int k = 0; k < 3; k++)
          if (std::abs(got[k] - Int(std::lround(want[k] * 255))) > 2 && bad++ < 5)
            ADD_FAILURE() << what << " at " << x << "," << y << " channel " << k << ": " << got[k] << " for " << want[k] * 255;
      }
    EXPECT_EQ(bad, 0) << what;
  }

  Material material_;
  Mesh plane_;
  std::unique_ptr<XNTest::SavedView> view_;
};

const Vec LgAlbedo(0.8f, 0.6f, 0.4f), LgAmbient(0.2f, 0.1f, 0.3f);
}  // namespace

TEST_F(LightsGl, PlaneUnderADirectionalLightIsAlbedoTimesAmbientPlusLight) {
  // Travelling along (0.6, 0, 0.8): N.L = 0.8 on the plane facing -z.
  const Vec colour(0.5f, 0.6f, 0.7f);
  LgNow.lights = {LightDir(Vec(0.6f, 0, 0.8f), colour)};
  const Vec lit = LgAlbedo * (LgAmbient + colour * 0.8f);
  expectCentre(frame(RT_SIMPLE), lit, "simple");
  expectCentre(frame(RT_FORWARD), lit, "forward");
  expectCentre(frame(RT_DEFERRED), lit, "deferred");
  // Without lights: the ambient light alone.
  LgNow.lights.clear();
  for (RENDER_PATH type : {RT_SIMPLE, RT_FORWARD, RT_DEFERRED}) expectCentre(frame(type), LgAlbedo * LgAmbient, "ambient");
}

TEST_F(LightsGl, EveryLightAddsItsPass) {
  // Forward draws the first light with the plane's first pass and the second as an additive pass
  // of a re-run callback; deferred adds both into the light buffer. A light from behind the
  // plane adds nothing.
  const Vec a(0.3f, 0.2f, 0.1f), b(0.1f, 0.3f, 0.2f);
  LgNow.lights = {LightDir(Vec(0, 0, 1), a), LightDir(Vec(0, -0.6f, 0.8f), b), LightDir(Vec(0, 0, -1), Vec(1, 1, 1))};
  const Vec lit = LgAlbedo * (LgAmbient + a + b * 0.8f);
  expectCentre(frame(RT_FORWARD), lit, "forward");
  expectCentre(frame(RT_DEFERRED), lit, "deferred");
  EXPECT_EQ(Lights.elms(), 0);  // emptied at the frame's end
}

TEST_F(LightsGl, PointAndConeLightsReachTheirRangeAlike) {
  // A point light 1 in front of the plane's centre reaching sqrt(0.05 x 31.875) = 1.26: the
  // centre gets power / 1 less the cut, the corners (2.5 away) nothing; a cone from the same
  // place down the view axis lights the centre and not the corners outside its opening.
  const Vec colour(0.6f, 0.5f, 0.4f);
  LgNow.points = {LightPoint(0.05f, Vec(0, 0, -1), colour)};
  const Flt cut = 1 / 31.875f, fall = (0.05f - cut) / (1 - cut);
  for (RENDER_PATH type : {RT_FORWARD, RT_DEFERRED}) {
    std::vector<Color> pixels = frame(type);
    expectPixel(pixels, S / 2, S / 2, LgAlbedo * (LgAmbient + colour * fall), "point centre");
    for (auto [x, y] : {std::pair{0, 0}, {S - 1, 0}, {0, S - 1}, {S - 1, S - 1}}) expectPixel(pixels, x, y, LgAlbedo * LgAmbient, "point corner");
  }
  LgNow.points.clear();
  LgNow.cones = {LightCone(2, Vec(0, 0, -1), Vec(0, 0, 1), colour)};
  std::vector<Color> forward = frame(RT_FORWARD), deferred = frame(RT_DEFERRED);
  // On the axis: N.L 1, the edge term 1, half the length left.
  expectPixel(forward, S / 2, S / 2, LgAlbedo * (LgAmbient + colour * 0.5f), "cone centre");
  expectPixel(deferred, S / 2, S / 2, LgAlbedo * (LgAmbient + colour * 0.5f), "cone centre");
  for (const auto *pixels : {&forward, &deferred}) expectPixel(*pixels, 0, 0, LgAlbedo * LgAmbient, "cone corner");
  Int differ = 0;
  for (size_t i = 0; i < forward.size(); i++) differ += std::abs(forward[i].g - deferred[i].g) > 2;
  EXPECT_EQ(differ, 0);
}

namespace {
// The engine's parts, counting the deferred lights offered to water.
struct LgWaterLights : RendererPartsEngine {
  Int calls = 0;
  void waterLightDraw(Bool shadowed) override {
    EXPECT_FALSE(shadowed);
    calls++;
  }
};
}  // namespace

TEST_F(LightsGl, EveryDeferredLightIsOfferedToWater) {
  LgWaterLights parts;
  RendererParts.use(&parts);
  LgNow.lights = {LightDir(Vec(0, 0, 1), Vec(0.2f, 0.2f, 0.2f)), LightDir(Vec(0, -0.6f, 0.8f), Vec(0.1f, 0.1f, 0.1f))};
  frame(RT_DEFERRED);
  EXPECT_EQ(parts.calls, 2);
  frame(RT_FORWARD);
  EXPECT_EQ(parts.calls, 2);
  RendererParts.use(&EngineRendererParts);
}
