#include <gtest/gtest.h>

#include "gl/GlCounter.h"
#include "gl/GlDevice.h"
#include "gl/GlSamplerUnits.h"
#include "support/GlTest.h"

using namespace XN;

namespace {
class GlSamplerUnitsTest : public XNTest::GlTest {
 protected:
  static UInt BoundTo(Int unit) {
    GLint name = 0;
    Gl->ActiveTexture(GL_TEXTURE0 + unit);
    Gl->GetIntegerv(GL_SAMPLER_BINDING, &name);
    Gl->ActiveTexture(GL_TEXTURE0);
    return UInt(name);
  }
  static UInt Sampler(UInt wrap) {
    GlSamplerDesc desc;
    desc.wrap[0] = desc.wrap[1] = desc.wrap[2] = wrap;
    return GlDev.samplers.get(desc);
  }
};
}  // namespace

// A preset asked for before each draw and the default given back after it: bound once, then
// never again while the wishes at the applies stay the same.
TEST_F(GlSamplerUnitsTest, WishesBindOnlyWhereTheUnitHoldsAnother) {
  const UInt preset = Sampler(GL_CLAMP_TO_EDGE), fallback = Sampler(GL_REPEAT);
  GlSamplerUnitBind(1, fallback);
  EXPECT_EQ(BoundTo(1), fallback);
  GlCounter counter;
  for (Int draw = 0; draw < 3; draw++) {
    GlSamplerUnitWant(1, preset);
    GlSamplerUnitsApply();
    EXPECT_EQ(BoundTo(1), preset) << draw;
    GlSamplerUnitWant(1, fallback);  // given back: waits for the next apply
    EXPECT_EQ(BoundTo(1), preset) << draw;
  }
  EXPECT_EQ(counter.calls(GL_FN_BindSampler), 1);
  GlSamplerUnitsApply();
  EXPECT_EQ(BoundTo(1), fallback);
  GlSamplerUnitWant(-1, preset);  // no such unit: ignored
  GlSamplerUnitWant(GlSamplerUnitCount, preset);
  GlSamplerUnitsApply();
  EXPECT_EQ(counter.calls(GL_FN_BindSampler), 2);
}

// Bound behind the layer's back (another program's loop): after a forget the next apply binds
// every wish again; a clear drops the wishes, whose objects may be gone.
TEST_F(GlSamplerUnitsTest, ForgetBindsTheWishesAgainAndClearDropsThem) {
  const UInt preset = Sampler(GL_CLAMP_TO_EDGE);
  GlSamplerUnitWant(2, preset);
  GlSamplerUnitsApply();
  Gl->BindSampler(2, 0);
  GlSamplerUnitsApply();
  EXPECT_EQ(BoundTo(2), 0u);
  GlSamplerUnitsForget();
  GlSamplerUnitsApply();
  EXPECT_EQ(BoundTo(2), preset);
  GlSamplerUnitsClear();
  Gl->BindSampler(2, 0);
  GlSamplerUnitsForget();
  GlSamplerUnitsApply();
  EXPECT_EQ(BoundTo(2), 0u);
}
