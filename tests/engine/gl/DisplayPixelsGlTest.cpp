// The display's clears, the screen fade and a camera's view on llvmpipe, read back from the
// renderer's 8 x 8 main colour and depth-stencil targets with D created on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "services/Time.h"
#include "geometry/Tri.h"
#include "gl/GlCalls.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/ScreenProjection.h"
#include "math/ColorConstants.h"
#include "support/ColorWord.h"
#include "support/RendererGlDisplay.h"
#include "support/SavedView.h"

using namespace XN;
using XNTest::Rgba;

namespace {
class DisplayPixelsGl : public XNTest::RendererGlDisplay {
 protected:
  // The depth (24 bits, 0xFFFFFF is 1) and stencil of pixel (x, y) of the bound depth-stencil
  // target, as one word depth << 8 | stencil.
  static UInt DepthStencil(Int x, Int y) {
    GLuint v = 0;
    Gl->ReadPixels(x, y, 1, 1, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, &v);
    return v;
  }
  // Sets depth and stencil of the whole bound target to other values than the clears give.
  static void Scribble(Flt depth, Int stencil) { Gl->ClearBufferfi(GL_DEPTH_STENCIL, 0, depth, stencil); }
};

TEST_F(DisplayPixelsGl, ClearsReachTheBoundTargets) {
  const UInt half = 0x80000000u;  // depth 0.5 (24 bits), stencil 0
  Scribble(0.5f, 6);
  D.clear(Color(10, 20, 30, 40));
  for (const Color &c : mainPixels()) EXPECT_EQ(Rgba(c), Rgba(Color(10, 20, 30, 40)));
  EXPECT_EQ(DepthStencil(3, 3), 0xFFFFFF00u);  // depth 1, stencil 0
  Scribble(0.5f, 6);
  D.clearStencil(9);
  EXPECT_EQ(DepthStencil(5, 1), half | 9);  // the depth kept
  D.clearDepth();
  EXPECT_EQ(DepthStencil(5, 1), 0xFFFFFF09u);  // the stencil kept
  Scribble(0.5f, 6);
  D.clearDepthStencil(3);
  EXPECT_EQ(DepthStencil(0, 7), 0xFFFFFF03u);
  D.clearCol(Color(1, 2, 3, 4));
  EXPECT_EQ(Rgba(mainPixels()[9]), Rgba(Color(1, 2, 3, 4)));
  EXPECT_EQ(DepthStencil(0, 7), 0xFFFFFF03u);  // colour only
}

TEST_F(DisplayPixelsGl, FadeDrawsTheCapturedFrameAtOneMinusProgress) {
  Byte alpha_before = D.alpha(ALPHA_BLEND);
  D.clearCol(Color(255, 0, 0, 255));
  D.setFade(2, true);
  ASSERT_TRUE(D.fading());
  Time.delta = 0.5;
  D.fadeUpdate();  // progress 0.25: the red frame drawn at 0.75 over the new one
  Time.delta = 0;
  D.clearCol(Color(0, 0, 255, 255));
  D.fadeDraw();
  for (const Color &c : mainPixels()) {
    EXPECT_LE(std::abs(c.r - 191), 1);
    EXPECT_EQ(c.g, 0);
    EXPECT_LE(std::abs(c.b - 64), 1);
  }
  D.setFade(0, false);
  D.alpha(alpha_before);
}

TEST_F(DisplayPixelsGl, TriangleUnderACameraLandsWhereWorldToScreenPredicts) {
  XNTest::SavedView saved(W, H);
  const Vec2 fov(1.2f, 1.2f);
  D.setView(RectI({2, 1}, {8, 7}), 0.1f, 50, &fov, FOV_Y);  // a 6 x 6 viewport at (2, 1)
  Camera cam;
  cam.setFromAt(Vec(0.8f, 2.4f, -4.8f), Vec(0, 0, 0)).set();
  D.clear(BLACK);
  Tri tri;
  tri.set(Vec(-3, -2, 0), Vec(0, 3.5f, 1), Vec(3, -1.5f, -1));
  Vec2 screen[3];
  Vec2 corner[3];
  for (Int i = 0; i < 3; i++) {
    ASSERT_TRUE(WorldToScreen(tri.p[i], screen[i]));
    corner[i] = D.screenToPixel(screen[i]);
  }
  // Both windings, whatever the culling.
  tri.draw(RED, true);
  Tri back;
  back.set(tri.p[0], tri.p[2], tri.p[1]);
  back.draw(RED, true);
  // In the viewport, pixel centres clearly inside the predicted triangle are red, those clearly
  // outside black.
  // The signed pixel distance of p from the edge from corner i to the next.
  auto edge = [&](Int i, const Vec2 &p) {
    const Vec2 &a = corner[i], &b = corner[(i + 1) % 3];
    Vec2 d = b - a;
    return (d.x * (p.y - a.y) - d.y * (p.x - a.x)) / std::sqrt(d.x * d.x + d.y * d.y);
  };
  Flt winding = edge(0, corner[2]) > 0 ? 1 : -1;  // positive inside
  std::vector<Color> pixels = mainPixels();
  Int inside_count = 0;
  for (Int y = 1; y < 7; y++)
    for (Int x = 2; x < 8; x++) {
      Vec2 centre(x + 0.5f, y + 0.5f);
      Flt least = std::min({edge(0, centre) * winding, edge(1, centre) * winding, edge(2, centre) * winding});
      if (std::fabs(least) < 0.5f) continue;  // near an edge
      Bool inside = least > 0;
      inside_count += inside;
      EXPECT_EQ(Rgba(pixels[size_t(y) * W + x]), Rgba(inside ? RED : BLACK)) << x << " " << y;
    }
  EXPECT_GE(inside_count, 4);
}
}  // namespace
