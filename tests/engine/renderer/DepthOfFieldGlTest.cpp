// Depth of field on llvmpipe at 128 x 128 over vertical stripes 2 pixels wide: focused on the
// left half (depth 2), its stripes stay sharp while the far right half (depth 20) is blurred to
// grey, in both modes and at half and quarter size; the targets are free after the pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "support/EffectPassGl.h"

using namespace XN;

namespace {
class DepthOfFieldGl : public XNTest::EffectPassGl {
 protected:
  void SetUp() override {
    EffectPassGl::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    depth_ = source(Vec4(0, 0, 0, 0), RT_F32);
    paint(*depth_, Rect(Vec2(-1, -1), Vec2(0, 1)), Vec4(2, 2, 2, 2));
    paint(*depth_, Rect(Vec2(0, -1), Vec2(1, 1)), Vec4(20, 20, 20, 20));
    Renderer.linearDepth = depth_;
    D.dofZ(2);
    D.dofRange(5);
    D.dofPower(1);
  }
  void TearDown() override {
    D.dofZ(0);
    D.dofRange(30);
    D.dofMode(0);
    D.dofHalf = 1;
    Renderer.linearDepth.clear();
    depth_.clear();
    EffectPassGl::TearDown();
  }
  static ImageRTPtr stripes() {
    ImageRTPtr src = source(Vec4(0, 0, 0, 1));
    for (Int k = 0; k < S / 4; k++) {
      Flt x = -1 + 4.0f * k * 2 / S;
      paint(*src, Rect(Vec2(x, -1), Vec2(x + 2.0f * 2 / S, 1)), Vec4(1, 1, 1, 1));
    }
    return src;
  }
  // The largest difference between neighbouring pixels of row 64 from x0 to x1.
  static Int contrast(const std::vector<Color> &pixels, Int x0, Int x1) {
    Int most = 0;
    for (Int x = x0; x < x1; x++) most = std::max(most, std::abs(Int(at(pixels, x + 1, 64).r) - Int(at(pixels, x, 64).r)));
    return most;
  }
  ImageRTPtr depth_;
};

TEST_F(DepthOfFieldGl, TheFocusStaysSharpAndTheFarSideBlurs) {
  for (Int mode : {1, 2})
    for (Byte half : {Byte(1), Byte(0)}) {
      D.dofMode(mode);
      D.dofHalf = half;
      ImageRTPtr src = stripes();
      const Int users = poolUsers();
      Renderer.depthOfField(src.data(), &Renderer.mainColor, false);
      EXPECT_EQ(poolUsers(), users);
      std::vector<Color> out = mainPixels();
      EXPECT_GE(contrast(out, 8, 56), 250) << mode << " " << Int(half);
      EXPECT_LE(contrast(out, 72, 120), 60) << mode << " " << Int(half);
      EXPECT_NEAR(at(out, 100, 64).r, 128, 40) << mode << " " << Int(half);
      EXPECT_NE(pooled(S >> (half ? 1 : 2), S >> (half ? 1 : 2)), nullptr);
    }
}
}  // namespace
