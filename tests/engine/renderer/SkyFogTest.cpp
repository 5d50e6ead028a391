// The sky's setters and their shader parameters (on parameters of the test's own), its modes
// and skyboxes, the scene's fade parameter; the sun's defaults and rays values; the fog and
// volume clamps and the camera's place against fog shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/Variant.h"
#include "geometry/Box.h"
#include "graphics/Display.h"
#include "renderer/Fog.h"
#include "renderer/Lights.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderParam.h"
#include "renderer/Sky.h"
#include "renderer/Sun.h"
#include "image/ImagePtr.h"
#include "shader/MainShader.h"

using namespace XN;

namespace {
// One defined parameter of 16 register bytes with a clear changed flag.
struct SfParam {
  SfParam() {
    param.define(16, 16, 0);
    *param.changed = 0;
  }
  const Flt *f() const { return reinterpret_cast<const Flt *>(param.data); }
  Bool changed() const { return *param.changed != 0; }
  void unmark() { *param.changed = 0; }
  ShaderParam param;
};

// Points the main shader's sky parameters at the fixture's own and puts the sky back to its
// defaults afterwards.
class SkySetters : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = MainShader;
    MainShader.skyDnsExp = &dns_exp_.param, MainShader.skyDnsMulAdd = &dns_mul_add_.param;
    MainShader.skyHorExp = &hor_exp_.param, MainShader.skyBoxBlend = &box_blend_.param;
    MainShader.skyHorCol = &hor_col_.param, MainShader.skySkyCol = &sky_col_.param;
    MainShader.skyFracMulAdd = &frac_.param;
    MainShader.skyStarOrn = nullptr;
  }
  void TearDown() override {
    SkySettings s = SkyDefaults();
    Sky.clear().stars(nullptr);
    Sky.frac(s.frac).densityExp(s.densityExp).horizonExp(s.horizonExp).boxBlend(s.boxBlend);
    Sky.horizonColor(s.horizonColor).skyColor(s.skyColor).altTechnique(s.altTechnique);
    MainShader = saved_;
  }
  MainShaderClass saved_;
  SfParam dns_exp_, dns_mul_add_, hor_exp_, box_blend_, hor_col_, sky_col_, frac_;
};

TEST_F(SkySetters, ClampAndWriteTheirParameters) {
  const SkySettings d = SkyDefaults();
  EXPECT_TRUE(Sky.isVisible());
  EXPECT_FLOAT_EQ(Sky.fracGet(), d.frac);
  EXPECT_FLOAT_EQ(Sky.horizonExpGet(), 4);
  struct Case {
    Flt frac, want;
  };
  for (Case c : {Case{0, 2e-4f}, Case{5, 1}, Case{-1, 2e-4f}, Case{0.5f, 0.5f}})
    EXPECT_FLOAT_EQ(Sky.frac(c.frac).fracGet(), c.want) << c.frac;

  Sky.densityExp(0.5f);
  EXPECT_FLOAT_EQ(dns_exp_.f()[0], 0.5f);
  EXPECT_FLOAT_EQ(dns_mul_add_.f()[0], -2);
  EXPECT_FLOAT_EQ(dns_mul_add_.f()[1], 2);
  Sky.densityExp(1);
  EXPECT_FLOAT_EQ(dns_exp_.f()[0], 1);
  // (-0, 0): the negated zero keeps its sign bit.
  EXPECT_TRUE(std::signbit(dns_mul_add_.f()[0]) && dns_mul_add_.f()[0] == 0);
  EXPECT_FALSE(std::signbit(dns_mul_add_.f()[1]));
  EXPECT_EQ(Sky.densityExp(0).densityExpGet(), std::numeric_limits<Flt>::min());
  EXPECT_EQ(Sky.densityExp(3).densityExpGet(), 1);
  EXPECT_EQ(Sky.horizonExp(-2).horizonExpGet(), std::numeric_limits<Flt>::min());
  EXPECT_FLOAT_EQ(hor_exp_.f()[0], std::numeric_limits<Flt>::min());
  EXPECT_FLOAT_EQ(Sky.boxBlend(2).boxBlendGet(), 1);
  EXPECT_FLOAT_EQ(box_blend_.f()[0], 1);
  EXPECT_FLOAT_EQ(Sky.boxBlend(-1).boxBlendGet(), 0);

  // The same value is written once.
  const Vec4 col(0.1f, 0.2f, 0.3f, 0.4f);
  hor_col_.unmark();
  Sky.horizonColor(col);
  EXPECT_TRUE(hor_col_.changed());
  EXPECT_FLOAT_EQ(hor_col_.f()[2], 0.3f);
  hor_col_.unmark();
  Sky.horizonColor(col);
  EXPECT_FALSE(hor_col_.changed());
  sky_col_.unmark();
  Sky.skyColor(d.skyColor);
  EXPECT_FALSE(sky_col_.changed());
  dns_exp_.unmark();
  Sky.densityExp(1);
  EXPECT_FALSE(dns_exp_.changed());
}

TEST_F(SkySetters, ModesAndSkyboxes) {
  Image a, b;
  ImagePtr pa(&a), pb(&b);
  struct Case {
    const char *what;
    void (*set)(const ImagePtr &, const ImagePtr &);
    Bool visible;
    Int first, second;  // 0 none, 1 a, 2 b
  };
  const Case cases[] = {
      {"hide", [](const ImagePtr &, const ImagePtr &) { Sky.hide(); }, false, 0, 0},
      {"clear after hide", [](const ImagePtr &, const ImagePtr &) { Sky.hide().clear(); }, true, 0, 0},
      {"one", [](const ImagePtr &x, const ImagePtr &) { Sky.skybox(x); }, true, 1, 0},
      {"one null", [](const ImagePtr &, const ImagePtr &) { Sky.skybox(nullptr); }, false, 0, 0},
      {"two", [](const ImagePtr &x, const ImagePtr &y) { Sky.skybox(x, y); }, true, 1, 2},
      {"null first", [](const ImagePtr &, const ImagePtr &y) { Sky.skybox(nullptr, y); }, true, 2, 0},
      {"null second", [](const ImagePtr &x, const ImagePtr &) { Sky.skybox(x, nullptr); }, true, 1, 0},
      {"both null", [](const ImagePtr &, const ImagePtr &) { Sky.skybox(nullptr, nullptr); }, false, 0, 0},
      {"clear releases", [](const ImagePtr &x, const ImagePtr &y) { Sky.skybox(x, y).clear(); }, true, 0, 0},
  };
  const Image *images[] = {nullptr, &a, &b};
  for (const Case &c : cases) {
    Sky.clear();
    c.set(pa, pb);
    EXPECT_EQ(Sky.isVisible(), c.visible) << c.what;
    EXPECT_EQ(Sky.skyboxGet(0).get(), images[c.first]) << c.what;
    EXPECT_EQ(Sky.skyboxGet(1).get(), images[c.second]) << c.what;
  }
  Sky.clear();
}

TEST_F(SkySetters, SceneFadeFollowsTheViewRangeAndProjection) {
  RenderViewport saved = D.viewApplied;
  D.viewApplied.range = 100;
  // Outside a frame there is no linear depth: the fade starts at 0.9998 of the far depth, the
  // range as the projection's rounded values have it.
  const Flt a = SkyClass::FracFlat, far = D.viewApplied.farDepth();
  EXPECT_NEAR(far / 100, 1, 1e-3f);
  Sky.frac(0.5f).setFracParam();
  EXPECT_FLOAT_EQ(frac_.f()[0], 1 / ((a - 1) * far));
  EXPECT_FLOAT_EQ(frac_.f()[1], a / (1 - a) + 1);
  // Hidden, or seen through an orthographic view: no fade and no sky.
  for (Int orthographic : {0, 1}) {
    if (orthographic)
      D.viewApplied.fovMode = FOV_ORTHO_Y;
    else
      Sky.hide();
    Sky.setFracParam();
    EXPECT_FLOAT_EQ(frac_.f()[0], 0) << orthographic;
    EXPECT_FLOAT_EQ(frac_.f()[1], 1) << orthographic;
    EXPECT_FALSE(Sky.covers()) << orthographic;
    Sky.clear();
  }
  D.viewApplied = saved;
  EXPECT_TRUE(Sky.covers());
}

TEST(FogShapes, ClampsAndCameraPlaces) {
  struct DensityCase {
    Flt in, fog, volume;
  };
  const DensityCase densities[] = {{1, 0.9999f, 0.9998f}, {-1, 0, 2e-4f}, {0.5f, 0.5f, 0.5f}, {0, 0, 2e-4f},
                                   {std::numeric_limits<Flt>::quiet_NaN(), 0, 2e-4f}};
  for (const DensityCase &c : densities) {
    EXPECT_FLOAT_EQ(FogDensityClamp(c.in), c.fog) << c.in;
    EXPECT_FLOAT_EQ(VolumeDensityClamp(c.in), c.volume) << c.in;
  }
  struct SampleCase {
    Int samples, max, want, want_max;
  };
  const SampleCase samples[] = {{1, 1, 2, 2},     {600, 0, 512, 512},  {600, 600, 512, 512},
                                {10, 5, 10, 10}, {10, 100, 10, 100}, {10, 512, 10, 512}};
  for (const SampleCase &c : samples) {
    VecI2 n = VolumeSampleCounts(c.samples, c.max);
    EXPECT_EQ(n.x, c.want) << c.samples << " " << c.max;
    EXPECT_EQ(n.y, c.want_max) << c.samples << " " << c.max;
  }
  // A ball of radius 10, margin 0.5: on its surface (d = r) the camera is at the boundary.
  struct BallCase {
    Flt d;
    Int inside;
  };
  for (BallCase c : {BallCase{10, 1}, BallCase{10.5f, 1}, BallCase{10.6f, 0}, BallCase{9.5f, 2}, BallCase{9.6f, 1}, BallCase{0, 2}})
    EXPECT_EQ(FogInsideBall(c.d, 10, 0.5f), c.inside) << c.d;
  struct BoxCase {
    Vec c;
    Int inside;
  };
  const Vec half(2, 3, 4);
  const BoxCase boxes[] = {{{0, 0, 0}, 2},    {{2, 0, 0}, 1},          {{0, -3.5f, 0}, 1},
                           {{0, 0, 4.6f}, 0}, {{1.4f, 2.4f, 3.4f}, 2}, {{1.6f, 0, 0}, 1}};
  for (const BoxCase &c : boxes)
    EXPECT_EQ(FogInsideBox(c.c, half, 0.5f), c.inside) << c.c.x << " " << c.c.y << " " << c.c.z;
  // The camera in a turned box's axes.
  OBox box;
  box.box = Box(Vec(0, 0, 0), Vec(2, 4, 6));
  box.matrix = Matrix(Vec(0, 0, 1), Vec(0, 1, 0), Vec(-1, 0, 0), Vec(10, 0, 0));
  Vec local = FogBoxLocal(box, box.center() + Vec(0, 1, 2));
  EXPECT_NEAR(local.x, 2, 1e-5f);
  EXPECT_NEAR(local.y, 1, 1e-5f);
  EXPECT_NEAR(local.z, 0, 1e-5f);
}
TEST(SunValues, DefaultsAndRaysValues) {
  EXPECT_EQ(Sun.glow, 128);
  EXPECT_FLOAT_EQ(Sun.lightColor.x, 0.7f);
  EXPECT_EQ(Sun.raysResolution, 2);
  EXPECT_FALSE(Sun.shows());  // no image
  Astro a;
  a.glow = 9, a.on = false, a.size = 3;
  a.reset();
  EXPECT_EQ(a.glow, 0);
  EXPECT_TRUE(a.on);
  EXPECT_FLOAT_EQ(a.size, 0.15f);
  SunClass sun;
  struct ResolutionCase {
    Byte set, used;
  };
  for (ResolutionCase c : {ResolutionCase{0, 0}, ResolutionCase{1, 1}, ResolutionCase{2, 2}, ResolutionCase{7, 2}}) {
    sun.raysResolution = c.set;
    EXPECT_EQ(sun.raysResolutionUsed(), c.used) << Int(c.set);
  }
  // The rays fade out as the sun nears the view plane: z 0.09 halves them, z 0 or less ends them.
  struct FadeCase {
    Flt z, scale;
  };
  sun.raysColor = Vec(0.2f, 0.4f, 0.8f);
  for (FadeCase c : {FadeCase{0.09f, 0.5f}, FadeCase{0.18f, 1}, FadeCase{1, 1}, FadeCase{0, 0}, FadeCase{-1, 0}}) {
    Vec v = sun.raysColorAt(c.z);
    EXPECT_NEAR(v.x, 0.2f * c.scale, 1e-6f) << c.z;
    EXPECT_NEAR(v.z, 0.8f * c.scale, 1e-6f) << c.z;
  }
  // A global fog that affects the sky lets (1 - density)^range of them through.
  RenderViewport saved = D.viewApplied;
  D.viewApplied.range = 2;
  Fog.draw = Fog.affectSky = true;
  Fog.density = 0.5f;
  EXPECT_NEAR(sun.raysColorAt(1).x, 0.2f * 0.25f, 1e-6f);
  Fog = FogClass();
  D.viewApplied = saved;
}

// The sun and the astros light the scene while gathering lights: each drawn one with an image
// adds a directional light along -pos with its colour, volumetric values and itself as id.
TEST(SunValues, AstrosAddTheirLightsWithAnImageOnly) {
  Renderer.mode = RM_PREPARE;
  Renderer.phase = RT_DEFERRED;
  LightsClear();
  Image image;
  Astro lit, unlit, off;
  lit.image = off.image = &image;
  lit.pos = Vec(0, 0.6f, 0.8f);
  lit.lightColor = Vec(0.2f, 0.3f, 0.4f);
  lit.lightVol = 0.5f;
  off.on = false;
  off.lightColor = unlit.lightColor = Vec(1, 1, 1);
  Astros.add(unlit);
  Astros.add(lit);
  Astros.add(off);
  struct Case {
    Bool enabled, sunImage;
    Int lights;
  };
  for (Case c : {Case{true, false, 1}, Case{true, true, 2}, Case{false, true, 0}}) {
    AstrosEnabled = c.enabled;
    Sun.image = c.sunImage ? &image : nullptr;
    AstrosLights();
    ASSERT_EQ(Lights.elms(), c.lights) << c.enabled << c.sunImage;
    if (c.lights) {
      const LightRecord &l = Lights[c.lights - 1];  // the sun first, then the astros
      EXPECT_EQ(l.type, LIGHT_DIR);
      EXPECT_EQ(l.id, &Astros[1]);
      EXPECT_FLOAT_EQ(l.dir.dir.y, -0.6f);
      EXPECT_FLOAT_EQ(l.dir.color.z, 0.4f);
      EXPECT_FLOAT_EQ(l.dir.vol, 0.5f);
    }
    if (c.lights == 2) { EXPECT_EQ(Lights[0].id, &Sun); }
    LightsClear();
  }
  AstrosEnabled = true;
  Sun.image = nullptr;
  Astros.clear();
  Renderer.mode = RM_NONE;
  Renderer.phase = RT_DEFERRED;
}
}  // namespace

// A new sky starts from the program's defaults: the editor's horizon exponent 3.5 and its own
// colours, the tutorial's 4; the rest is shared.
TEST(SkyVariants, NewSkyStartsFromTheProgramsDefaults) {
  SkyClass sky;
  const Bool editor = EditorBuild();
  EXPECT_EQ(sky.horizonExpGet(), editor ? 3.5f : 4.0f);
  const Vec4 horizon = editor ? Vec4(0.32f, 0.46f, 0.58f, 1.0f) : Vec4(0.4f, 0.48f, 0.64f, 1.0f);
  const Vec4 zenith = editor ? Vec4(0.16f, 0.36f, 0.54f, 0.9f) : Vec4(0.27f, 0.34f, 0.49f, 0.9f);
  auto same = [](const Vec4 &a, const Vec4 &b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; };
  EXPECT_TRUE(same(sky.horizonColorGet(), horizon));
  EXPECT_TRUE(same(sky.skyColorGet(), zenith));
  EXPECT_EQ(sky.fracGet(), 0.8f);
  EXPECT_EQ(sky.densityExpGet(), 1.0f);
  EXPECT_EQ(sky.boxBlendGet(), 0.5f);
}
