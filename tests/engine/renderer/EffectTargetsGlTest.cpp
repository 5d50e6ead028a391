// The targets each screen-effect pass takes at a display and render resolution of 640 x 360
// (the passes draw into a 128 x 128 main colour), with the half and quarter settings: sizes,
// how many, one sample each, and all of them free once the pass returns (the AO slot aside).
#include <gtest/gtest.h>

#include <functional>

#include "support/EffectPassGl.h"

using namespace XN;

namespace {
class EffectTargetsGl : public XNTest::EffectPassGl {
 protected:
  void SetUp() override {
    EffectPassGl::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    D.windowW = 640, D.windowH = 360;
    D.renderRes = {640, 360};
  }
  void TearDown() override {
    Renderer.linearDepth.clear();
    Renderer.ambientOcclusion.clear();
    D.renderRes = {S, S};
    D.bloomHalf = D.dofHalf = 1;
    D.dofMode(0);
    D.ambientMode(0);
    D.ambientRes(1);
    EffectPassGl::TearDown();
  }
  // Runs pass on a fresh pool with a source and a linear depth of the main colour's size; the
  // pool's entries of size w x h (and whether all but held are free) afterwards.
  static Int takes(const std::function<void(ImageRT *)> &pass, Int w, Int h, Int held = 0) {
    Renderer.linearDepth.clear();
    Renderer.ambientOcclusion.clear();
    Renderer.rtDel();
    if (!Renderer.rtCreate()) return -1;
    ClearRenderTargetPool(1);
    ImageRTPtr src = source(Vec4(0.5f, 0.5f, 0.5f, 1));
    Renderer.linearDepth = source(Vec4(0, 0, 0, 0), RT_F32);
    const Int users = poolUsers();
    pass(src.data());
    EXPECT_EQ(poolUsers(), users + held) << w << "x" << h;
    Int n = 0;
    for (Int i = 0; i < Renderer.rtPool().elms(); i++) {
      const ImageRT &t = Renderer.rtPool()[i];
      if (t.size().x == w && t.size().y == h) {
        n++;
        EXPECT_EQ(t.samples(), 1);
      }
    }
    return n;
  }
};

TEST_F(EffectTargetsGl, EachPassTakesItsReducedTargets) {
  ImageRT *dst = &Renderer.mainColor;
  // Eye adaptation: s = 90, levels of 64, 16, 4 and 1.
  auto eye = [&](ImageRT *src) { Renderer.eyeAdapt(src, dst); };
  for (Int side : {64, 16, 4, 1}) EXPECT_EQ(takes(eye, side, side), 1) << side;
  EXPECT_EQ(takes(eye, 256, 256), 0);
  // Bloom and depth of field: the blur pair at half or quarter size (depth of field in mode 2
  // with a third target).
  struct Case {
    Byte half;
    Int w, h;
  };
  for (const Case c : {Case{1, 320, 180}, Case{0, 160, 90}}) {
    D.bloomHalf = D.dofHalf = c.half;
    EXPECT_EQ(takes([&](ImageRT *src) { Renderer.bloom(src, dst, false); }, c.w, c.h), 2) << c.w;
    D.dofMode(1);
    EXPECT_EQ(takes([&](ImageRT *src) { Renderer.depthOfField(src, dst, false); }, c.w, c.h), 2) << c.w;
    D.dofMode(2);
    EXPECT_EQ(takes([&](ImageRT *src) { Renderer.depthOfField(src, dst, false); }, c.w, c.h), 3) << c.w;
  }
  // Motion blur: the quarter-size pair.
  EXPECT_EQ(takes([&](ImageRT *src) { Renderer.motionBlur(src, dst, false); }, 160, 90), 2);
  // Ambient occlusion: the render size shifted by ambientRes; the slot held, with its blur's
  // target beside it.
  D.ambientMode(1);
  for (Int res : {0, 1, 2}) {
    D.ambientRes(res);
    EXPECT_EQ(takes([](ImageRT *) { Renderer.ambientOcclusionPass(); }, 640 >> res, 360 >> res, 1), 2) << res;
    EXPECT_EQ(Renderer.ambientOcclusion->size().x, 640 >> res);
  }
}
}  // namespace
