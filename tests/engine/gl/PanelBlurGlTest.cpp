// A panel's blurred background on llvmpipe with the built main shader: 32 x 32 main colour, red
// on the left half and blue on the right (screen units are clip coordinates, y down in the
// read-back), the body the middle 16 x 16 pixels.
#include "gui/PanelBlur.h"

#include <gtest/gtest.h>

#include "geometry/Rect.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/VtxInd.h"
#include "image/ImageRT.h"
#include "math/ColorConstants.h"
#include "support/RendererGlDisplay.h"

using namespace XN;

namespace {
class PanelBlurGl : public XNTest::RendererGlDisplay {
 protected:
  PanelBlurGl() : RendererGlDisplay(32, 32) {}
  static void Halves() {
    D.alpha(ALPHA_NONE);
    VtxInd::rectColor(RED, Rect(Vec2(-1, -1), Vec2(0, 1)));
    VtxInd::rectColor(BLUE, Rect(Vec2(0, -1), Vec2(1, 1)));
    VtxInd::end();
  }
  static Int PoolUsers() {
    Int users = 0;
    for (Int i = 0; i < Renderer.rtPool().elms(); i++) users += Renderer.rtPool()[i].users;
    return users;
  }
  const Rect body_{Vec2(-0.5f, -0.5f), Vec2(0.5f, 0.5f)};
};

TEST_F(PanelBlurGl, BlursWhatLiesBehindTheBodyOnlyAndGivesTheTargetsBack) {
  Halves();
  D.alpha(ALPHA_ADD);  // the mode the caller had: set again at the end
  const Int users = PoolUsers();
  {
    PanelBlur blur(body_);
    EXPECT_EQ(PoolUsers(), users + 2);
    EXPECT_EQ(D.alphaMode, ALPHA_NONE);
    EXPECT_EQ(Renderer.curColor[0], &Renderer.mainColor);  // the targets bound before, again
    blur.draw(WHITE, Color(0, 0, 0, 255));  // the blurred copy itself, opaque
    EXPECT_EQ(D.alphaMode, ALPHA_ADD);
    EXPECT_EQ(PoolUsers(), users);
  }
  const std::vector<Color> pixels = mainPixels();
  ASSERT_EQ(pixels.size(), 32u * 32u);
  for (Int y = 0; y < 32; y++)
    for (Int x = 0; x < 32; x++) {
      const Color &p = pixels[y * 32 + x];
      if (x < 8 || x >= 24 || y < 8 || y >= 24) {
        EXPECT_EQ(p.r, x < 16 ? 255 : 0) << x << " " << y;  // outside the body: as it was
        EXPECT_EQ(p.b, x < 16 ? 0 : 255) << x << " " << y;
      } else if (x == 15 || x == 16) {
        EXPECT_GT(p.r, 40) << x << " " << y;  // the edge between the halves is blurred
        EXPECT_GT(p.b, 40) << x << " " << y;
        EXPECT_EQ(p.a, 255) << x << " " << y;
      }
    }
}

TEST_F(PanelBlurGl, TheBlurColourTintsTheCopyWithItsAlpha) {
  // Added green at alpha 128 over red: red stays, green comes to about half.
  Halves();
  PanelBlur blur(body_);
  blur.draw(WHITE, Color(0, 255, 0, 128));
  const std::vector<Color> pixels = mainPixels();
  ASSERT_EQ(pixels.size(), 32u * 32u);
  const Color &p = pixels[16 * 32 + 9];
  EXPECT_GT(p.r, 200);
  EXPECT_NEAR(p.g, 128, 3);
  const Color &outside = pixels[16 * 32 + 4];
  EXPECT_EQ(outside.g, 0);
}
}  // namespace
