// The sky and the global fog over a frame of 4 samples on llvmpipe (multi-sampled colour and
// sampleable depth targets): a slanted edge of geometry over the sky, seen by a camera looking
// level along +z. Every pixel is a mix of the geometry's and the background's one-sample
// colours by the share of its samples the geometry covers (each sample drawn with its own
// depth), and equals the one-sample frame away from the edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "gl/GlDevice.h"
#include "gl/GlStart.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "renderer/Fog.h"
#include "graphics/Renderer.h"
#include "renderer/Sky.h"
#include "graphics/VtxInd.h"
#include "shader/MainShader.h"
#include "support/RendererGlDisplay.h"
#include "support/SavedView.h"

using namespace XN;

namespace {
const Color SfsAlbedo(200, 100, 60, 255), SfsClear(255, 0, 255, 0);

// Geometry at distance 3: above a slanted line across the view (so that sample 0, the top one,
// is among the samples it covers first), over the whole view, or none.
enum SfsScene { SFS_SLANT, SFS_FULL, SFS_NONE };
SfsScene SfsDrawn = SFS_NONE;
void SfsGeometry() {
  if (Renderer.modeGet() != RM_SOLID || SfsDrawn == SFS_NONE) return;
  Flt left = SfsDrawn == SFS_FULL ? -8 : -2.8f, right = SfsDrawn == SFS_FULL ? -8 : 3.6f;
  VtxInd::shader(MainShader.draw3DCol);
  VtxInd::quad3DColor(SfsAlbedo, Vec(-8, 8, 3), Vec(8, 8, 3), Vec(8, right, 3), Vec(-8, left, 3));
  VtxInd::end();
}

// A view of s x s pixels, 1 radian wide and 50 deep, from the origin along +z.
void SfsLevelView(Int s) {
  const Vec2 fov(1.0f, 1.0f);
  D.setView(RectI({0, 0}, {s, s}), 0.1f, 50, &fov, FOV_Y);
  Camera().setFromAt(Vec(0, 0, 0), Vec(0, 0, 1)).set();
}

class SkyFogSamplesGl : public XNTest::RendererGlDisplay {
 protected:
  static constexpr Int S = 64;
  SkyFogSamplesGl() : RendererGlDisplay(S, S) {}
  void SetUp() override {
    RendererGlDisplay::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    view_ = XNTest::FrameView(S, S);
    SfsLevelView(S);
    Renderer.clearColor = SfsClear;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      view_.reset();
      D.samples = 1;
      Fog = FogClass();
      Sky.clear();
      Sky.frac(SkyDefaults().frac);
      Renderer.type(RT_DEFERRED);
      Renderer.clearColor = Color(0, 0, 0, 0);
    }
    RendererGlDisplay::TearDown();
  }
  // A frame of the scene with samples per pixel (set after the type, which keeps the deferred
  // type at one sample on GL's shader model).
  std::vector<Color> frame(RENDER_PATH type, Int samples, SfsScene scene) {
    Renderer.type(type);
    D.samples = Byte(samples);
    SfsDrawn = scene;
    Renderer(SfsGeometry);
    return mainPixels();
  }

  std::unique_ptr<XNTest::SavedView> view_;
};

Int SfsDiff(const Color &a, const Color &b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}
// The share (0 to 4 quarters) of geometry g in c = mix(background b, g); -1 when no quarter's
// mix is within tolerance of c.
Int SfsQuarters(const Color &c, const Color &g, const Color &b, Int tolerance) {
  for (Int k = 0; k <= 4; k++) {
    auto mix = [&](Byte Color::*ch) { return Int(std::lround((g.*ch * k + b.*ch * (4 - k)) / 4.0)); };
    Color m(Byte(mix(&Color::r)), Byte(mix(&Color::g)), Byte(mix(&Color::b)), 255);
    if (SfsDiff(c, m) <= tolerance) return k;
  }
  return -1;
}

TEST_F(SkyFogSamplesGl, EdgePixelsMixGeometryAndBackgroundPerSample) {
  if (GlDev.caps.maxSamples < 4) GTEST_SKIP() << "no 4-sample targets";
  ASSERT_TRUE(MainShader.skyA[0][0][0][1] && MainShader.skyA[0][0][0][2] && MainShader.fogN && MainShader.fogM);
  struct Case {
    Flt frac;
    Bool fog, affectSky;
  } cases[] = {{0.8f, false, false}, {1.0f, false, false}, {0.8f, true, true}, {0.8f, true, false}};
  for (RENDER_PATH type : {RT_SIMPLE, RT_FORWARD, RT_DEFERRED})
    for (const Case &c : cases) {
      SCOPED_TRACE(testing::Message() << "type " << type << " frac " << c.frac << " fog " << c.fog << " affecting the sky " << c.affectSky);
      Sky.frac(c.frac);
      Fog.draw = c.fog;
      Fog.affectSky = c.affectSky;
      Fog.density = 0.2f;
      Fog.color = Vec(0.2f, 0.9f, 0.3f);
      const std::vector<Color> geometry = frame(type, 1, SFS_FULL), background = frame(type, 1, SFS_NONE),
                               one = frame(type, 1, SFS_SLANT);
      // The multi-sampled colour target of the frame holds the clear colour where nothing is
      // drawn over it: the sky leaves it on no sample.
      Sky.hide();
      frame(type, 4, SFS_SLANT);
      Sky.clear();
      const std::vector<Color> multi = frame(type, 4, SFS_SLANT);
      ASSERT_EQ(multi.size(), size_t(S) * S);
      Int mixed = 0, wrong = 0, differing = 0;
      for (Int y = 0; y < S; y++)
        for (Int x = 0; x < S; x++) {
          size_t i = size_t(y) * S + x;
          Int k = SfsQuarters(multi[i], geometry[i], background[i], 4);
          wrong += k < 0;
          mixed += k > 0 && k < 4;
          // Away from the edge (the one-sample frame's 3 x 3 neighbours all geometry or all
          // background) the frame is the one-sample frame.
          Bool inside = true, outside = true;
          for (Int dy = -1; dy <= 1; dy++)
            for (Int dx = -1; dx <= 1; dx++) {
              Int nx = std::clamp(x + dx, 0, S - 1), ny = std::clamp(y + dy, 0, S - 1);
              size_t n = size_t(ny) * S + nx;
              inside &= SfsDiff(one[n], geometry[n]) <= 1;
              outside &= SfsDiff(one[n], background[n]) <= 1;
            }
          if ((inside || outside) && SfsDiff(multi[i], one[i]) > 2) differing++;
        }
      EXPECT_EQ(wrong, 0);
      EXPECT_EQ(differing, 0);
      EXPECT_GE(mixed, S / 2);  // the edge crosses every column
      Int clear = 0;
      for (const Color &p : multi) clear += SfsDiff(p, SfsClear) <= 8;
      EXPECT_EQ(clear, 0);
    }
}
}  // namespace
