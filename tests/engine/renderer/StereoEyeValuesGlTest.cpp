// The view's values for each stereo eye of a frame's eye loop (seen in its depth pass) on llvmpipe at 64 x 32: "Coords" maps
// display coordinates about the eye's centre into its half, zoomed by 1 / the stereo scale and
// moved by the eye's lens offset (ProjMatrixEyeOffset); "Viewport" takes the offset in its eye
// term (value 14). After the eyes the whole view's values are back.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderParam.h"
#include "graphics/VR.h"
#include "support/RendererGlDisplay.h"

using namespace XN;

namespace {
constexpr Int EyesW = 64, EyesH = 32;

Vec4 CoordsNow() {
  Vec4 v;
  std::memcpy(&v, FindShaderParam("Coords")->data, sizeof(v));
  return v;
}
Flt ViewportValue14() {
  Flt v;
  std::memcpy(&v, FindShaderParam("Viewport")->data + 14 * 4, 4);
  return v;
}
std::vector<std::pair<Vec4, Flt>> EyeValuesSeen;  // per callback call of the frame's depth pass
void EyeValuesRecord() {
  if (Renderer.modeGet() == RM_PREPARE) EyeValuesSeen.push_back({CoordsNow(), ViewportValue14()});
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
  const Flt whole14 = ViewportValue14(), tan_x = D.viewApplied.tanHalf.x;
  const Flt su = Flt(D.viewApplied.rect.max.x - D.viewApplied.rect.min.x) / D.resolution().x;
  ProjMatrixEyeOffset[0] = 0.25f;
  ProjMatrixEyeOffset[1] = -0.25f;
  EyeValuesSeen.clear();
  Renderer(EyeValuesRecord);
  EXPECT_FLOAT_EQ(whole.x, 1 / D.w);
  EXPECT_FLOAT_EQ(whole.z, -1.0f / EyesW);
  ASSERT_GE(EyeValuesSeen.size(), 2u);
  for (size_t i = 0; i < EyeValuesSeen.size(); i++) {
    auto [coords, v14] = EyeValuesSeen[i];
    Flt offset = i % 2 ? 0.25f : -0.25f;  // eye 1 first
    EXPECT_FLOAT_EQ(coords.x, 2 / (D.w * 0.8f)) << i;
    EXPECT_FLOAT_EQ(coords.y, 1 / (D.h * 0.8f)) << i;
    EXPECT_FLOAT_EQ(coords.z, offset - 2.0f / EyesW) << i;
    EXPECT_FLOAT_EQ(coords.w, 1.0f / EyesH) << i;
    EXPECT_FLOAT_EQ(v14, whole14 - (2 * tan_x / su) * offset * 0.25f) << i;
  }
  const Vec4 after = CoordsNow();
  EXPECT_FLOAT_EQ(after.x, whole.x);
  EXPECT_FLOAT_EQ(after.y, whole.y);
  EXPECT_FLOAT_EQ(after.z, whole.z);
  EXPECT_FLOAT_EQ(after.w, whole.w);
  EXPECT_FLOAT_EQ(ViewportValue14(), whole14);
}
}  // namespace
