// The renderer's frame on the memory image device (no shaders): the render modes a callback
// sees per pipeline and eye, the pipeline requests and fall-back, reflection requests, the
// frame's fog and shadow values, early stops and the end-of-frame checks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/image/MemoryDeviceScope.h"
#include "engine/image/RendererTargetsScope.h"
#include "math/Plane.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderParam.h"
#include "graphics/VR.h"
#include "renderer/RendererParts.h"
#include "image/ImagePtr.h"
#include "shader/MainShader.h"
#include "shader/Shader.h"
#include "shader/ShaderTech.h"
#include "support/ExactText.h"
#include "support/SavedView.h"
#include "support/ShaderFiles.h"

using namespace XN;

namespace {
std::vector<std::pair<Int, Int>> RfSeen;  // (mode, eye) per callback call
void RfRecord() { RfSeen.push_back({Renderer.modeGet(), Renderer.eye}); }

std::vector<Int> RfModes() {
  std::vector<Int> modes;
  for (auto &s : RfSeen) modes.push_back(s.first);
  return modes;
}

class RendererFrame : public ::testing::Test {
 protected:
  static constexpr Int W = 32, H = 24;
  void SetUp() override {
    RfSeen.clear();
    scope_.device.setBackBuffer(W, H, IMAGE_R8G8B8A8);
    ASSERT_TRUE(palette_.createTry(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1));
    D.colorPalette(ImagePtr(&palette_));
    D.colorPalette1(ImagePtr(&palette_));
    D.renderRes = {W, H};
    D.bloomScale(0);  // no effect pass: the passes draw with techniques the memory device lacks
  }
  void TearDown() override {
    D.bloomScale(0.6f);
    Renderer.waterReflectionType = RT_DEFERRED;
    D.colorPalette(nullptr);
    D.colorPalette1(nullptr);
    D.stereo(false);
    Renderer.type(RT_DEFERRED);
    Renderer.showBuffer = SHOW_NONE;
    Renderer.linkedChanges = nullptr;
    D.renderRes = {1, 1};
  }
  // Frames after the targets are made; refused main-depth types first when asked.
  void targets() { ASSERT_TRUE(Renderer.rtCreate()); }

  XNTest::MemoryDeviceScope scope_;
  XNTest::RendererTargetsScope targets_;
  Image palette_;
};

TEST_F(RendererFrame, ModesFollowThePipeline) {
  targets();
  struct Case {
    RENDER_PATH type;
    std::vector<Int> modes;
  };
  // Prepare, solid, overlay (linear depth), ambient lights (deferred), blend, palettes 0 and 1,
  // behind (linear depth); the outline stage waits for its techniques.
  const Case cases[] = {
      {RT_DEFERRED, {16, 2, 5, 4, 9, 14, 15, 7}},
      {RT_FORWARD, {16, 2, 5, 9, 14, 15, 7}},
      {RT_SIMPLE, {16, 2, 5, 9, 14, 15, 7}},
  };
  for (const Case &c : cases) {
    RfSeen.clear();
    Renderer.type(c.type);
    Renderer(RfRecord);
    EXPECT_EQ(RfModes(), c.modes) << c.type;
    EXPECT_EQ(Renderer.typeUsed(), c.type);
    EXPECT_EQ(Renderer.modeGet(), 0);
    for (auto &s : RfSeen) EXPECT_EQ(s.second, 0);
  }
  // Without palette images the palette stages are skipped.
  D.colorPalette(nullptr);
  D.colorPalette1(nullptr);
  RfSeen.clear();
  Renderer(RfRecord);
  EXPECT_EQ(RfModes(), std::vector<Int>({16, 2, 5, 9, 7}));
}

TEST_F(RendererFrame, StereoCallsEveryStageTwiceEyeOneFirst) {
  targets();
  D.stereo(true);
  Renderer.type(RT_DEFERRED);
  Renderer(RfRecord);
  const Int modes[] = {16, 2, 5, 4, 9, 14, 15, 7};
  ASSERT_EQ(RfSeen.size(), 2 * std::size(modes));
  for (size_t i = 0; i < std::size(modes); i++) {
    EXPECT_EQ(RfSeen[2 * i], std::make_pair(modes[i], 1));
    EXPECT_EQ(RfSeen[2 * i + 1], std::make_pair(modes[i], 0));
  }
}

// What "MatrixProj" adds to the projection's x column on the z row (the x shift a point at any
// depth gets), and that row's w, per callback call.
std::vector<std::pair<Flt, Flt>> ProjShiftSeen;
void ProjShiftRecord() {
  Flt zx;
  std::memcpy(&zx, ShaderParams.get(Str8("MatrixProj"))->data + 2 * 4, 4);
  ProjShiftSeen.push_back({zx - ProjMatrix.z.x - ProjMatrix.z.w * ViewportPixelOffset.x, ProjMatrix.z.w});
}

TEST_F(RendererFrame, StereoEyesMoveTheirProjectionByTheirEyeOffset) {
  ShaderParams.get(Str8("MatrixProj"))->define(64, 64, 0);
  targets();
  XNTest::SavedView saved(W, H);
  // A perspective projection (w = z) the frame keeps on this device.
  ProjMatrix.identity();
  ProjMatrix.z.w = 1;
  ProjMatrix.pos.w = 0;
  D.stereo(true);
  ProjMatrixEyeOffset[0] = 0.25f;
  ProjMatrixEyeOffset[1] = -0.25f;
  ProjShiftSeen.clear();
  Renderer.type(RT_FORWARD);
  Renderer(ProjShiftRecord);
  ProjMatrixEyeOffset[0] = ProjMatrixEyeOffset[1] = 0;
  XNTest::ForgetShaderParams({"MatrixProj"});
  ASSERT_GE(ProjShiftSeen.size(), 2u);
  for (size_t i = 0; i < ProjShiftSeen.size(); i++) {
    auto [shift, w] = ProjShiftSeen[i];
    ASSERT_NE(w, 0);
    EXPECT_FLOAT_EQ(shift, w * (i % 2 ? 0.25f : -0.25f)) << i;  // eye 1 first
  }
}

TEST_F(RendererFrame, UnreadableDepthTurnsDeferredForwardRequestIncluded) {
  for (IMAGE_TYPE t : {IMAGE_INTZ, IMAGE_RAWZ, IMAGE_DF24}) scope_.device.refuse(t);
  targets();
  ASSERT_FALSE(Renderer.mainDepth.isDepthTexture());
  Renderer.type(RT_DEFERRED);
  Renderer(RfRecord);
  // No linear depth: no ambient, overlay or behind stage.
  EXPECT_EQ(RfModes(), std::vector<Int>({16, 2, 9, 14, 15}));
  EXPECT_EQ(Renderer.typeUsed(), RT_FORWARD);
  EXPECT_EQ(Renderer.typeRequested, RT_FORWARD);
  // A new request is kept until the next frame falls back again.
  Renderer.type(RT_DEFERRED);
  EXPECT_EQ(Renderer.typeRequested, RT_DEFERRED);
}

TEST_F(RendererFrame, TypeRequestsAreClamped) {
  const Int cases[][2] = {{5, RT_SIMPLE}, {-1, RT_DEFERRED}, {1, RT_FORWARD}, {2, RT_SIMPLE}, {0, RT_DEFERRED}};
  for (auto &c : cases) {
    Renderer.type(RENDER_PATH(c[0]));
    EXPECT_EQ(Renderer.typeRequested, c[1]) << c[0];
  }
}

TEST_F(RendererFrame, FirstOfEqualReflectionRequestsWins) {
  Renderer.reflectionRequested = false;
  Plane a{{0, 1, 0}, {0, 1, 0}}, b{{0, 2, 0}, {0, 1, 0}}, c{{0, 3, 0}, {0, 1, 0}};
  Renderer.requestReflection(a, 1, true, 0);
  Renderer.requestReflection(b, 1, false, 2);
  EXPECT_EQ(Renderer.reflectionPos.y, 1);
  EXPECT_TRUE(Renderer.reflectionKeepShadows);
  Renderer.requestReflection(c, 2, false, 1);  // strictly higher priority
  EXPECT_EQ(Renderer.reflectionPos.y, 3);
  EXPECT_EQ(Renderer.reflectionShift, 1);
  Renderer.requestReflection(a, 0, true, 0);
  EXPECT_EQ(Renderer.reflectionPos.y, 3);
  Renderer.reflectionRequested = false;
}

TEST(RendererFrameValues, ShadowRangeAndVertexFog) {
  struct ShadowCase {
    Flt range, shadow, fade;
    Vec2 mul_add;
  };
  const ShadowCase shadows[] = {
      {100, 100, 1, {0, 0}},                                   // fades at the view's end: off
      {100, 50, 0.5f, {1.0f / (2500 - 625), -625.0f / (2500 - 625)}},
      {100, 40, 0, {1.0f / 1600, 0}},
      {100, 0, 0, {1.0f / 0.0001f, 0}},                        // r at least f + 0.01
  };
  for (const ShadowCase &c : shadows) {
    Vec2 v = RendererClass::ShadowRangeMulAdd(c.range, c.shadow, c.fade);
    EXPECT_FLOAT_EQ(v.x, c.mul_add.x) << c.shadow << " " << c.fade;
    EXPECT_FLOAT_EQ(v.y, c.mul_add.y) << c.shadow << " " << c.fade;
  }
  struct FogCase {
    Flt range, start, end;
    Vec2 mul_add;
  };
  const FogCase fogs[] = {
      {100, 1, 1, {0, 1}},  // start at the view's end: no fog
      {100, 0.8f, 0.97f, {-1 / (9409.0f - 6400.0f), 1 + 6400.0f / (9409.0f - 6400.0f)}},
      {100, 0.5f, 0.2f, {-1 / (50.01f * 50.01f - 2500), 1 + 2500 / (50.01f * 50.01f - 2500)}},  // e at least s + 0.01
  };
  for (const FogCase &c : fogs) {
    Vec2 v = RendererClass::VertexFogMulAdd(c.range, c.start, c.end);
    EXPECT_NEAR(v.x, c.mul_add.x, 1e-6f * std::abs(c.mul_add.x) + 1e-9f) << c.start;
    EXPECT_NEAR(v.y, c.mul_add.y, 1e-4f) << c.start;
  }
}

TEST_F(RendererFrame, ShowBufferStopsEarlyAndStillEndsTheFrame) {
  targets();
  Renderer.type(RT_DEFERRED);
  Renderer.showBuffer = SHOW_NORMAL;  // after overlay
  Renderer(RfRecord);
  EXPECT_EQ(RfModes(), std::vector<Int>({16, 2, 5}));
  EXPECT_EQ(Renderer.modeGet(), 0);
  EXPECT_FALSE(Renderer.paletteMode);
  EXPECT_EQ(Renderer.cullTable[0], CULL_NONE);
  EXPECT_EQ(Renderer.cullTable[1], CULL_CCW);
  EXPECT_EQ(Renderer.callback, nullptr);
  EXPECT_FALSE(Renderer.color);
  EXPECT_FALSE(Renderer.destination);
  EXPECT_EQ(XNTest::RendererTargetsScope::PoolUsers(), 0);
  // The colour buffer with the forward type is no early stop.
  RfSeen.clear();
  Renderer.type(RT_FORWARD);
  Renderer.showBuffer = SHOW_COLOR;
  Renderer(RfRecord);
  EXPECT_EQ(RfModes().size(), 7u);
}

TEST_F(RendererFrame, WarmFramesCreateNoTarget) {
  targets();
  for (RENDER_PATH type : {RT_DEFERRED, RT_FORWARD, RT_SIMPLE}) {
    Renderer.type(type);
    Renderer(RfRecord);
    Int made = Renderer.rtPool().elms();
    Renderer(RfRecord);
    EXPECT_EQ(Renderer.rtPool().elms(), made) << type;
    EXPECT_EQ(XNTest::RendererTargetsScope::PoolUsers(), 0);
  }
}

TEST_F(RendererFrame, ModeSetsSlotCullTableAndPaletteFlag) {
  Renderer.type(RT_FORWARD);
  Renderer.setMode(RM_PALETTE1);
  EXPECT_TRUE(Renderer.paletteMode);
  EXPECT_EQ(Renderer.deferredSlot, 2);
  Renderer.mirror = true;
  Renderer.setMode(RM_SOLID);
  EXPECT_FALSE(Renderer.paletteMode);
  EXPECT_EQ(Renderer.deferredSlot, 3);
  EXPECT_EQ(Renderer.cullTable[1], CULL_CW);  // mirrored: reversed culling
  Renderer.setMode(RM_SHADOW);
  EXPECT_EQ(Renderer.cullTable[1], CULL_CCW);  // but not for shadow maps
  Renderer.mirror = false;
  Renderer.type(RT_SIMPLE);
  Renderer.setMode(RM_NONE);
  EXPECT_EQ(Renderer.deferredSlot, 0);
  Renderer.type(RT_DEFERRED);
  Renderer.setMode(RM_NONE);
}

TEST_F(RendererFrame, OutlineStageRunsLastWithItsTechniques) {
  targets();
  // Techniques count only while the main shader is loaded.
  Shader main;
  MainShader.shader = &main;
  ShaderTech techs[4];
  ShaderTech **slots[] = {&MainShader.outline, &MainShader.outlineDS, &MainShader.outlineClip, &MainShader.outlineApply};
  for (Int i = 0; i < 4; i++) *slots[i] = &techs[i];
  struct Case {
    Int outline_mode;
    ShaderTech **missing;
    Bool runs;
  };
  const Case cases[] = {{1, nullptr, true}, {2, nullptr, true}, {0, nullptr, false}, {1, slots[1], false}, {2, slots[3], false}};
  for (const Case &c : cases) {
    D.outlineMode(c.outline_mode);
    if (c.missing) *c.missing = nullptr;
    RfSeen.clear();
    Renderer.type(RT_DEFERRED);
    Renderer(RfRecord);
    std::vector<Int> want{16, 2, 5, 4, 9, 14, 15, 7};
    if (c.runs) want.push_back(6);
    EXPECT_EQ(RfModes(), want) << c.outline_mode;
    for (Int i = 0; i < 4; i++) *slots[i] = &techs[i];
  }
  for (ShaderTech **slot : slots) *slot = nullptr;
  MainShader.shader = nullptr;
  D.outlineMode(1);
  EXPECT_EQ(XNTest::RendererTargetsScope::PoolUsers(), 0);
}

TEST(RendererReflectionValues, DensityLoweredByTheShift) {
  const Int cases[][3] = {{3, 1, 1}, {0, 2, 0}, {127, 0, 127}, {127, 1, 63}, {255, 2, 63}, {1, 3, 0}, {255, 8, 0}};
  for (auto &c : cases) EXPECT_EQ(RendererClass::ReflectionDensity(Byte(c[0]), c[1]), c[2]) << c[0] << " >> " << c[1];
}

// The water asks for a reflection in the plane y = 1 while it prepares.
struct RfWater : RendererPartCalls {
  Int shift = 1;
  Bool keep = false;
  void waterPrepare() override { Renderer.requestReflection(Plane{{0, 1, 0}, {0, 1, 0}}, 0, keep, shift); }
};
struct RfReflectionSeen {
  Int mode;
  Bool mirror;
  Flt cameraY;
  VecI2 renderRes;
  Int shadowMode;
};
std::vector<RfReflectionSeen> RfReflection;
void RfRecordReflection() {
  RfRecord();
  RfReflection.push_back({Renderer.modeGet(), Renderer.mirror, CameraMatrix.pos.y, D.renderRes, D.shadowMode()});
}

TEST_F(RendererFrame, ReflectionDrawsTheMirroredGeometryFirst) {
  targets();
  Int window_w = D.windowW, window_h = D.windowH;
  Byte density = D.density;
  D.windowW = W, D.windowH = H, D.density = 127;
  RfWater water;
  RendererParts.use(&water);
  SetCamera(Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 3, -5)), true);
  struct Case {
    RENDER_PATH reflection_type;
    std::vector<Int> mirrored;  // the modes drawn mirrored, first
  };
  const Case cases[] = {{RT_DEFERRED, {16, 2, 4}}, {RT_FORWARD, {16, 2}}, {RT_SIMPLE, {16, 2}}};
  for (const Case &c : cases) {
    RfSeen.clear();
    RfReflection.clear();
    Renderer.type(RT_DEFERRED);
    Renderer.waterReflectionType = c.reflection_type;
    Renderer(RfRecordReflection);
    std::vector<Int> want = c.mirrored;
    for (Int m : {16, 2, 5, 4, 9, 14, 15, 7}) want.push_back(m);
    EXPECT_EQ(RfModes(), want) << c.reflection_type;
    for (size_t i = 0; i < RfReflection.size(); i++) {
      const RfReflectionSeen &seen = RfReflection[i];
      Bool mirrored = i < c.mirrored.size();
      EXPECT_EQ(seen.mirror, mirrored) << i;
      // The eye 2 above the plane is seen from 2 below it, at density 63 (half the size), no shadows.
      EXPECT_FLOAT_EQ(seen.cameraY, mirrored ? -1 : 3) << i;
      EXPECT_EQ(seen.renderRes.x, mirrored ? W / 2 : W) << i;
      EXPECT_EQ(seen.renderRes.y, mirrored ? H / 2 : H) << i;
      EXPECT_EQ(seen.shadowMode, mirrored ? 0 : 1) << i;
    }
    EXPECT_EQ(Renderer.typeUsed(), RT_DEFERRED);
    EXPECT_FALSE(Renderer.mirror);
    EXPECT_EQ(D.density, 127);
    EXPECT_EQ(CameraMatrix.pos, Vec(0, 3, -5));
    EXPECT_EQ(XNTest::RendererTargetsScope::PoolUsers(), 0);
  }
  // Shadows kept; the reflection shown instead of the frame ends it after the reflection.
  water.keep = true;
  Renderer.waterReflectionType = RT_DEFERRED;
  Renderer.showBuffer = SHOW_REFLECTION;
  RfSeen.clear();
  RfReflection.clear();
  Renderer(RfRecordReflection);
  EXPECT_EQ(RfModes(), std::vector<Int>({16, 2, 4}));
  for (const RfReflectionSeen &seen : RfReflection) EXPECT_EQ(seen.shadowMode, 1);
  EXPECT_EQ(Renderer.modeGet(), 0);
  EXPECT_EQ(XNTest::RendererTargetsScope::PoolUsers(), 0);
  RendererParts.use(nullptr);
  SetCamera(Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)), true);
  D.windowW = window_w, D.windowH = window_h, D.density = density;
}

// The world's visible areas as the frame asks for them: refreshed for the camera, and around a
// reflection exchanged with the reflection's list, refreshed for the mirrored view and exchanged
// back before the frame's own stages draw from it.
std::vector<std::string> RfAreaEvents;
struct RfWaterAreas : RfWater {
  // The camera's height tells the frame's view (3) from the mirrored one (-1).
  void visibleAreasUpdate() override { RfAreaEvents.push_back("update at " + std::to_string(std::lround(CameraMatrix.pos.y))); }
  void visibleAreasSwap() override { RfAreaEvents.push_back("swap"); }
};
void RfRecordAreaEvents() { RfAreaEvents.push_back(std::to_string(Renderer.modeGet()) + (Renderer.mirror ? " mirrored" : "")); }

TEST_F(RendererFrame, ReflectionDrawsFromItsOwnListOfVisibleAreas) {
  targets();
  Int window_w = D.windowW, window_h = D.windowH;
  D.windowW = W, D.windowH = H;
  RfWaterAreas water;
  RendererParts.use(&water);
  SetCamera(Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 3, -5)), true);
  Renderer.type(RT_DEFERRED);
  Renderer.waterReflectionType = RT_FORWARD;
  RfAreaEvents.clear();
  Renderer(RfRecordAreaEvents);
  const std::vector<std::string> reflected = {"update at 3", "swap", "update at -1", "16 mirrored", "2 mirrored", "swap",
                                              "16", "2", "5", "4", "9", "14", "15", "7"};
  EXPECT_EQ(RfAreaEvents, reflected);
  // Shown instead of the frame, the reflection still puts the frame's list back.
  Renderer.showBuffer = SHOW_REFLECTION;
  RfAreaEvents.clear();
  Renderer(RfRecordAreaEvents);
  EXPECT_EQ(RfAreaEvents, std::vector<std::string>({"update at 3", "swap", "update at -1", "16 mirrored", "2 mirrored", "swap"}));
  Renderer.showBuffer = SHOW_NONE;
  // Without a reflection request the list is only refreshed.
  struct RfNoWaterAreas : RendererPartCalls {
    void visibleAreasUpdate() override { RfAreaEvents.push_back("update"); }
    void visibleAreasSwap() override { RfAreaEvents.push_back("swap"); }
  } plain;
  RendererParts.use(&plain);
  RfAreaEvents.clear();
  Renderer(RfRecordAreaEvents);
  EXPECT_EQ(RfAreaEvents, std::vector<std::string>({"update", "16", "2", "5", "4", "9", "14", "15", "7"}));
  RendererParts.use(nullptr);
  SetCamera(Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)), true);
  D.windowW = window_w, D.windowH = window_h;
}

using RendererFrameDeathTest = RendererFrame;
TEST_F(RendererFrameDeathTest, LinkedChangesAtFrameEndStop) {
  targets();
  static ShaderParamChanges *const rf_changes = reinterpret_cast<ShaderParamChanges *>(&RfSeen);
  EXPECT_EXIT(
      {
        Renderer.linkedChanges = rf_changes;
        Renderer(nullptr);
      },
      testing::ExitedWithCode(255), XNTest::ExactText("'LinkShaderParamChanges' was called without 'UnlinkShaderParamChanges'."));
}
}  // namespace

namespace {
// A light list of kinds for the forward first-pass choice.
struct RfLights : RendererPartCalls {
  std::vector<RendererLightInfo> lights;
  Int lightCount() override { return Int(lights.size()); }
  RendererLightInfo lightInfo(Int i) override { return lights[size_t(i)]; }
};

TEST(RendererForwardChoice, FirstPassLightByKindAndShadows) {
  const RendererLightInfo dir{true, false}, dir_shd{true, true}, pnt{false, false}, pnt_shd{false, true};
  struct Case {
    Int shadow_mode;
    std::vector<RendererLightInfo> lights;
    Int first;
  };
  const Case cases[] = {
      {1, {}, -1},
      {1, {pnt, dir, pnt, dir}, 3},             // the last directional light
      {1, {pnt, pnt_shd}, -1},                  // none directional
      {1, {dir_shd, dir, dir_shd, pnt}, 2},     // the last shadowed directional one among the others
      {1, {dir_shd, dir, pnt}, 0},              // the first itself
      {1, {dir_shd, dir, pnt_shd}, -1},         // unless another light casts shadows
      {2, {dir_shd, dir, pnt, dir_shd}, 1},     // stencil shadows: the last unshadowed directional one
      {2, {dir_shd, pnt}, -1},
  };
  RfLights lights;
  RendererParts.use(&lights);
  for (const Case &c : cases) {
    lights.lights = c.lights;
    D.shadowMode(c.shadow_mode);
    EXPECT_EQ(Renderer.forwardFirstLight(), c.first) << c.shadow_mode << " " << c.lights.size();
  }
  RendererParts.use(nullptr);
  D.shadowMode(1);
}
}  // namespace
