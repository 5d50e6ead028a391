// The colour-matrix presets and the hue rotation, and the texture-space matrix of the wave
// effect, computed without a device.
#include <gtest/gtest.h>

#include "math/Matrix.h"
#include "renderer/ColorMatrix.h"
#include "renderer/ScreenDistort.h"

using namespace XN;

namespace {
// r x + g y + b z + pos, as the colour passes apply the matrix.
Vec Apply(const Matrix &m, const Vec &c) { return m.x * c.x + m.y * c.y + m.z * c.z + m.pos; }

void ExpectNear(const Vec &a, const Vec &b, Flt eps = 1e-6f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(ColorMatrix, PresetsMapAKnownColourAsTheirNamesSay) {
  struct Case {
    ColorMatrix &(ColorMatrix::*set)();
    Vec out;
  };
  const Vec c(0.1f, 0.2f, 0.3f);
  const Flt mean = (0.1f + 0.2f + 0.3f) / 3;
  const Case cases[] = {
      {&ColorMatrix::setRGB, {0.1f, 0.2f, 0.3f}}, {&ColorMatrix::setBGR, {0.3f, 0.2f, 0.1f}}, {&ColorMatrix::setGBR, {0.2f, 0.3f, 0.1f}},
      {&ColorMatrix::setBRG, {0.3f, 0.1f, 0.2f}}, {&ColorMatrix::setGRB, {0.2f, 0.1f, 0.3f}}, {&ColorMatrix::setRBG, {0.1f, 0.3f, 0.2f}},
      {&ColorMatrix::setMonochrome, {mean, mean, mean}},
  };
  for (const Case &k : cases) {
    ColorMatrix m;
    m.x = m.y = m.z = m.pos = Vec(9, 9, 9);  // every float is set
    (m.*k.set)();
    ExpectNear(Apply(m, c), k.out);
    EXPECT_EQ(m.pos, Vec(0, 0, 0));
  }
}

TEST(ColorMatrix, HueTurnsWrapAndAThirdPermutesTheChannels) {
  ColorMatrix a, b, c, identity, third, two_thirds, brg, gbr;
  a.setHue(1.25f);
  b.setHue(0.25f);
  c.setHue(-0.75f);
  for (const ColorMatrix *m : {&a, &c}) {
    ExpectNear(m->x, b.x);
    ExpectNear(m->y, b.y);
    ExpectNear(m->z, b.z);
    EXPECT_EQ(m->pos, Vec(0, 0, 0));
  }
  identity.setHue(0);
  ExpectNear(Apply(identity, Vec(0.1f, 0.2f, 0.3f)), Vec(0.1f, 0.2f, 0.3f));
  third.setHue(1.0f / 3);  // red to green, green to blue, blue to red
  ExpectNear(Apply(third, Vec(1, 0, 0)), Vec(0, 1, 0));
  ExpectNear(Apply(third, Vec(0, 1, 0)), Vec(0, 0, 1));
  ExpectNear(Apply(third, Vec(0, 0, 1)), Vec(1, 0, 0));
  brg.setBRG();
  ExpectNear(Apply(third, Vec(0.1f, 0.2f, 0.3f)), Apply(brg, Vec(0.1f, 0.2f, 0.3f)));
  two_thirds.setHue(2.0f / 3);  // red to blue
  gbr.setGBR();
  ExpectNear(Apply(two_thirds, Vec(0.1f, 0.2f, 0.3f)), Apply(gbr, Vec(0.1f, 0.2f, 0.3f)));
  // Between the thirds the weights still sum to one per output channel.
  ExpectNear(Apply(b, Vec(1, 1, 1)), Vec(1, 1, 1));
}

TEST(ColorMatrix, WaveSqueezesAlongItsDirectionAboutTheTextureCentre) {
  Matrix m = WaveMatrix(0, 0.5f);
  ExpectNear(m.x, Vec(0.5f, 0, 0));
  ExpectNear(m.y, Vec(0, 1, 0));
  ExpectNear(m.pos, Vec(0.25f, 0, 0));
  // Along y the squeeze acts on y alone, and the centre stays where it is.
  Matrix v = WaveMatrix(1.5707964f, 0.25f);
  ExpectNear(Apply(v, Vec(0.5f, 0.5f, 0)), Vec(0.5f, 0.5f, 0));
  EXPECT_NEAR(v.y.y, 0.25f, 1e-6f);
  EXPECT_NEAR(v.x.x, 1, 1e-6f);
}
}  // namespace
