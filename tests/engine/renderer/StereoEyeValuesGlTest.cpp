// The view's values for each stereo eye of a frame's eye loop (seen in its depth pass) on
// llvmpipe at 64 x 32: "Coords" maps display coordinates about the eye's centre into its half,
// zoomed by 1 / the stereo scale and moved by the eye's lens offset (ProjMatrixEyeOffset);
// "Viewport" describes the eye's half and takes the offset in its eye term (value 14). After the
// eyes the whole view's values are back. Every eye loop that runs the callback (solid, the
// forward light loop, stencil shadow volumes, clouds) moves the projection by the eye's offset.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "graphics/Display.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderParam.h"
#include "graphics/VR.h"
#include "renderer/Light.h"
#include "support/RendererGlDisplay.h"

using namespace XN;

namespace {
constexpr Int EyesW = 64, EyesH = 32;

Vec4 CoordsNow() {
  Vec4 v;
  std::memcpy(&v, FindShaderParam("Coords")->data, sizeof(v));
  return v;
}
struct ViewportFloats {
  Flt v[24];
};
ViewportFloats ViewportNow() {
  ViewportFloats f;
  std::memcpy(f.v, FindShaderParam("Viewport")->data, sizeof(f.v));
  return f;
}
std::vector<std::pair<Vec4, ViewportFloats>> EyeValuesSeen;  // per callback call of the frame's depth pass
void EyeValuesRecord() {
  if (Renderer.modeGet() == RM_PREPARE) EyeValuesSeen.push_back({CoordsNow(), ViewportNow()});
}

class StereoEyeValuesGl : public XNTest::RendererGlDisplay {
 protected:
  StereoEyeValuesGl() : RendererGlDisplay(EyesW, EyesH) {}
  void TearDown() override {
    if (!IsSkipped()) {
      ProjMatrixEyeOffset[0] = ProjMatrixEyeOffset[1] = 0;
      D.stereoFovScale(1);
      D.stereo(false);
    }
    RendererGlDisplay::TearDown();
  }
};

TEST_F(StereoEyeValuesGl, EachEyeWritesItsCoordsAndViewportWithItsLensOffset) {
  ASSERT_TRUE(FindShaderParam("Coords") && FindShaderParam("Viewport"));
  D.stereo(true);
  D.stereoFovScale(0.8f);
  D.viewRect(nullptr);
  const Vec4 whole = CoordsNow();
  const ViewportFloats whole_viewport = ViewportNow();
  const Flt tan_x = D.viewApplied.tanHalf.x;
  ProjMatrixEyeOffset[0] = 0.25f;
  ProjMatrixEyeOffset[1] = -0.25f;
  EyeValuesSeen.clear();
  Renderer(EyeValuesRecord);
  EXPECT_FLOAT_EQ(whole.x, 1 / D.w);
  EXPECT_FLOAT_EQ(whole.z, -1.0f / EyesW);
  ASSERT_GE(EyeValuesSeen.size(), 2u);
  for (size_t i = 0; i < EyeValuesSeen.size(); i++) {
    auto [coords, viewport] = EyeValuesSeen[i];
    const Int eye = i % 2 ? 0 : 1;  // eye 1 first
    const Flt offset = eye ? -0.25f : 0.25f, x0 = eye ? 0.5f : 0.0f;
    EXPECT_FLOAT_EQ(coords.x, 2 / (D.w * 0.8f)) << i;
    EXPECT_FLOAT_EQ(coords.y, 1 / (D.h * 0.8f)) << i;
    EXPECT_FLOAT_EQ(coords.z, offset - 2.0f / EyesW) << i;
    EXPECT_FLOAT_EQ(coords.w, 1.0f / EyesH) << i;
    // "Viewport" of the eye's half: its first and last pixel centres, its centre and size in
    // texture units; the eye term moves the view rays by the offset x tan(fov.x / 2).
    const Flt half_pixel_x = 0.5f / EyesW, half_pixel_y = 0.5f / EyesH;
    const Flt want[] = {x0 + half_pixel_x, half_pixel_y, x0 + 0.5f - half_pixel_x, 1 - half_pixel_y, x0 + 0.25f, 0.5f, 0.5f, 1};
    for (Int k = 0; k < 8; k++) EXPECT_FLOAT_EQ(viewport.v[2 + k], want[k]) << i << " value " << 2 + k;
    EXPECT_FLOAT_EQ(viewport.v[14], -tan_x * (1 + offset)) << i;
    EXPECT_NEAR(viewport.v[22], x0 + 0.25f + half_pixel_x, 1e-6f) << i;
  }
  const Vec4 after = CoordsNow();
  EXPECT_FLOAT_EQ(after.x, whole.x);
  EXPECT_FLOAT_EQ(after.y, whole.y);
  EXPECT_FLOAT_EQ(after.z, whole.z);
  EXPECT_FLOAT_EQ(after.w, whole.w);
  const ViewportFloats after_viewport = ViewportNow();
  for (Int k = 0; k < 24; k++) EXPECT_FLOAT_EQ(after_viewport.v[k], whole_viewport.v[k]) << k;
}

// Per callback call: its mode and eye, and what "MatrixProj" adds to the projection's x column
// on the z row (the x shift a point at any depth gets) over that row's w. The light-gathering
// calls add a directional light casting shadows.
struct EyeShift {
  Int mode, eye;
  Flt shift;
};
std::vector<EyeShift> EyeShiftSeen;
void EyeShiftRecord() {
  Flt zx;
  std::memcpy(&zx, FindShaderParam("MatrixProj")->data + 2 * 4, 4);
  Flt shift = (zx - ProjMatrix.z.x - ProjMatrix.z.w * ViewportPixelOffset.x) / ProjMatrix.z.w;
  EyeShiftSeen.push_back({Renderer.modeGet(), Renderer.eye, shift});
  if (Renderer.modeGet() == RM_PREPARE && Renderer.eye == 0) LightDir(Vec(0, -1, 0), Vec(1, 1, 1)).add(true);
}

// A forward frame with stencil shadows runs the callback in the solid eye loop, the forward
// light's loop, the shadow volumes' loop and the clouds' loop. An eye loop calls it for eye 1 and
// then eye 0 in one mode: each call sees the projection moved by its eye's offset. The calls made
// once for the whole view (the water's, the forward light's gathering) see none.
TEST_F(StereoEyeValuesGl, EveryEyeLoopOfTheCallbackMovesTheProjectionByTheEyesOffset) {
  ASSERT_TRUE(FindShaderParam("MatrixProj"));
  D.stereo(true);
  D.viewRect(nullptr);
  const Flt offsets[2] = {0.25f, -0.125f};
  ProjMatrixEyeOffset[0] = offsets[0];
  ProjMatrixEyeOffset[1] = offsets[1];
  const Int shadow_mode = D.shadowMode();
  D.shadowMode(2);  // stencil shadow volumes
  Renderer.type(RT_FORWARD);
  EyeShiftSeen.clear();
  Renderer(EyeShiftRecord);
  Renderer.type(RT_DEFERRED);
  D.shadowMode(shadow_mode);
  std::multiset<Int> loops;  // the mode of each eye loop
  const std::vector<EyeShift> &seen = EyeShiftSeen;
  for (size_t i = 0; i < seen.size(); i++) {
    if (i + 1 < seen.size() && seen[i].eye == 1 && seen[i + 1].eye == 0 && seen[i].mode == seen[i + 1].mode) {
      loops.insert(seen[i].mode);
      EXPECT_NEAR(seen[i].shift, offsets[1], 1e-5f) << "mode " << seen[i].mode;
      EXPECT_NEAR(seen[i + 1].shift, offsets[0], 1e-5f) << "mode " << seen[i].mode;
      i++;
    } else {
      EXPECT_NEAR(seen[i].shift, 0, 1e-5f) << "mode " << seen[i].mode << " eye " << seen[i].eye;
    }
  }
  // Prepare and solid twice: the frame's and the forward light's (with its stencil shadows).
  EXPECT_EQ(loops, std::multiset<Int>({RM_PREPARE, RM_SOLID, RM_STENCIL_SHADOW, RM_SOLID, RM_OVERLAY, RM_CLOUD, RM_BLEND,
                                       RM_BEHIND, RM_OUTLINE}));
}
}  // namespace
