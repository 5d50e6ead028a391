// The separable blur techniques of "Main" on llvmpipe: a lone opaque red texel amid transparent
// green ones, 32 x 32, blurred by each form alone, and along x then y.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderImage.h"
#include "image/Image.h"
#include "image/ImageRT.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"
#include "support/RendererGlDisplay.h"

using namespace XN;

namespace {
constexpr Int BlurS = 32, BlurLoneX = 15, BlurLoneY = 16;

class BlurGl : public XNTest::RendererGlDisplay {
 protected:
  BlurGl() : RendererGlDisplay(BlurS, BlurS) {}
  void SetUp() override {
    RendererGlDisplay::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Image soft;
    ASSERT_TRUE(soft.createTry(BlurS, BlurS, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1));
    for (Int y = 0; y < BlurS; y++)
      for (Int x = 0; x < BlurS; x++) soft.setColor(x, y, x == BlurLoneX && y == BlurLoneY ? Color(255, 0, 0, 255) : Color(0, 255, 0, 0));
    ASSERT_TRUE(soft.copyTry(lone_, -1, -1, -1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1));
    for (ImageRT &t : targets_) ASSERT_TRUE(t.createEx(BlurS, BlurS, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1, 1, 0));
  }
  void TearDown() override {
    if (!IsSkipped()) {
      if (MainShader.col) MainShader.col->image = nullptr;  // not past the pictures' life
      Renderer.set(&Renderer.mainColor, nullptr, nullptr, nullptr, &Renderer.mainDepth, true);
      for (ImageRT &t : targets_) t.del();
      lone_.del();
    }
    RendererGlDisplay::TearDown();
  }
  // tech drawn from src over the whole of target i, without blending.
  void pass(ShaderTech &tech, const Image &src, Int i) {
    Renderer.set(&targets_[i], nullptr, nullptr, nullptr, nullptr, false);
    D.alpha(ALPHA_NONE);
    tech.draw(&src);
  }
  // Target i read back, row by row from the top.
  std::vector<Color> pixels(Int i) {
    Image read;
    std::vector<Color> out;
    if (!read.capture(targets_[i]) || !read.lockRead()) return out;
    for (Int y = 0; y < BlurS; y++)
      for (Int x = 0; x < BlurS; x++) out.push_back(read.color(x, y));
    read.unlockRead();
    return out;
  }
  static const Color &at(const std::vector<Color> &p, Int x, Int y) { return p[size_t(y) * BlurS + x]; }

  Image lone_;
  ImageRT targets_[2];
};

// Each form spreads the texel along its axis only, alike on both sides, falling off to nothing
// past its reach, with a lower peak and the same total alpha (within the rounding of the taps).
// The plain forms blur every channel alike (the transparent texels' green comes in as the red
// and alpha go out); the alpha-weighted one keeps the colour of the only opaque texel.
TEST_F(BlurGl, ALoneTexelSpreadsAlongTheAxisAlikeOnBothSidesKeepingItsTotal) {
  struct BlurCase {
    ShaderTech *tech;
    Bool y;
    Int reach;
    Bool weighted;
  };
  const MainShaderClass &m = MainShader;
  const BlurCase cases[] = {{m.blurX[0], false, 2, false}, {m.blurY[0], true, 2, false},  {m.blurX[1], false, 4, false},
                            {m.blurY[1], true, 4, false},  {m.blurX_X, false, 8, false}, {m.blurY_X, true, 8, false},
                            {m.blurX_W, false, 2, true},   {m.blurY_W, true, 2, true}};
  for (Int i = 0; i < Int(std::size(cases)); i++) {
    const BlurCase &c = cases[i];
    ASSERT_NE(c.tech, nullptr) << i;
    pass(*c.tech, lone_, 0);
    const std::vector<Color> p = pixels(0);
    ASSERT_EQ(p.size(), size_t(BlurS * BlurS)) << i;
    Int total = 0, peak = 0;
    for (Int y = 0; y < BlurS; y++)
      for (Int x = 0; x < BlurS; x++) {
        const Color &q = at(p, x, y);
        Int k = c.y ? y - BlurLoneY : x - BlurLoneX;
        Bool on_axis = c.y ? x == BlurLoneX : y == BlurLoneY;
        if (!on_axis || std::abs(k) > c.reach) {
          EXPECT_EQ(q.a, 0) << i << " " << x << " " << y;
          EXPECT_EQ(q.r, 0) << i << " " << x << " " << y;
          continue;
        }
        EXPECT_GT(q.a, 0) << i << " " << k;
        const Color &mirror = c.y ? at(p, x, BlurLoneY - k) : at(p, BlurLoneX - k, y);
        EXPECT_NEAR(q.a, mirror.a, 1) << i << " " << k;
        if (k) {
          const Color &inner = c.y ? at(p, x, y - (k > 0 ? 1 : -1)) : at(p, x - (k > 0 ? 1 : -1), y);
          EXPECT_LT(q.a, inner.a) << i << " " << k;
        }
        if (c.weighted) {
          EXPECT_EQ(q.r, 255) << i << " " << k;
          EXPECT_EQ(q.g, 0) << i << " " << k;
        } else {
          EXPECT_NEAR(q.r, q.a, 1) << i << " " << k;
          EXPECT_NEAR(q.g + q.a, 255, 1) << i << " " << k;
        }
        total += q.a, peak = std::max<Int>(peak, q.a);
      }
    EXPECT_NEAR(total, 255, c.reach) << i;
    EXPECT_LT(peak * 2, 255) << i;
  }
}

// Along x, then along y: a round spot, the same across both axes, each pixel the product of the
// two passes' Gaussian weights (exp(-k^2 / (2 s^2)), s half the reach, summing to 1) as the 8-bit
// targets round them; the total within that rounding, which drops the faintest corners.
TEST_F(BlurGl, AlongXThenYSpreadsAlikeInBothDirections) {
  for (Int h : {0, 1}) {
    const Int reach = h ? 4 : 2;
    std::vector<Flt> w;
    Flt sum = 0;
    for (Int k = -reach; k <= reach; k++) sum += w.emplace_back(std::exp(-Flt(k * k) / (reach * reach * 0.5f)));
    pass(*MainShader.blurX[h], lone_, 0);
    pass(*MainShader.blurY[h], targets_[0], 1);
    const std::vector<Color> p = pixels(1);
    ASSERT_EQ(p.size(), size_t(BlurS * BlurS)) << h;
    Int total = 0;
    for (Int y = 0; y < BlurS; y++)
      for (Int x = 0; x < BlurS; x++) {
        Int a = at(p, x, y).a, i = x - BlurLoneX, j = y - BlurLoneY;
        total += a;
        if (std::abs(i) > reach || std::abs(j) > reach) {
          EXPECT_EQ(a, 0) << h << " " << i << " " << j;
          continue;
        }
        Flt first = std::round(255 * w[i + reach] / sum);
        EXPECT_NEAR(a, first * w[j + reach] / sum, 1) << h << " " << i << " " << j;
        EXPECT_NEAR(a, at(p, BlurLoneX + j, BlurLoneY + i).a, 1) << h << " " << i << " " << j;
      }
    EXPECT_NEAR(total, 255, 255 * 0.05f) << h;
  }
}
}  // namespace
