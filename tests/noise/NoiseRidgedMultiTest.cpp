#include "NoiseRidgedMulti.h"

#include <gtest/gtest.h>

#include <cmath>

#include "file/File.h"
#include "string/Str.h"
#include "support/BitChecksum.h"
#include "support/NoiseEval.h"
#include "support/StrText.h"

using namespace XN;
using namespace noise;

namespace {
// At the origin every gradient octave's noise is 0, so every signal is offset^2 times the
// weight carried from the octave before: the sums below follow from the weights alone.
Dbl AtOrigin(RidgedMultiModule &m) { return XNTest::Eval2D(m, 0, 0); }

// One ridged octave: offset - |n * scale|, squared, times the weight.
Dbl Signal(Dbl n, Dbl scale, Dbl weight) {
  Dbl s = 1.0 - std::fabs(n * scale);
  return s * s * weight;
}
}  // namespace

TEST(NoiseRidgedMulti, DefaultsAndType) {
  RidgedMultiModule m;
  EXPECT_EQ(m.getType(), MODULE_RIDGED_MULTI);
  EXPECT_EQ(m.getSourceCount(), 0u);
  EXPECT_EQ(m.getFrequency(), 1.0);
  EXPECT_EQ(m.getOctaveCount(), 6);
  EXPECT_EQ(m.getSeed(), 0);
  EXPECT_EQ(m.getQuality(), QUALITY_MEDIUM);
  EXPECT_EQ(m.getLacunarity(), 2.0);
  EXPECT_EQ(m.getExponent(), 1.0);
  EXPECT_EQ(m.getOffset(), 1.0);
  EXPECT_EQ(m.getGain(), 2.0);
  EXPECT_EQ(m.getScale(), 2.12);
}

TEST(NoiseRidgedMulti, NoOctavesGiveMinusOneEverywhere) {
  RidgedMultiModule m;
  m.setOctaveCount(0);
  for (Dbl x : {0.0, 0.37, -5.5, 1e9}) {
    EXPECT_EQ(XNTest::Eval1D(m, x), -1.0);
    EXPECT_EQ(XNTest::Eval2D(m, x, 2.5), -1.0);
    EXPECT_EQ(XNTest::Eval3D(m, x, -0.25, 7), -1.0);
  }
}

TEST(NoiseRidgedMulti, OneOctaveIsTheSquaredRidge) {
  // (1 - |scale n|)^2 * 1.25 - 1 with n the raw noise of octave 0; the value-noise qualities
  // halve the scale, quality 2 does not.
  RidgedMultiModule m;
  m.setOctaveCount(1);
  m.setSeed(5);
  for (Int q = 0; q <= 5; q++) {
    SCOPED_TRACE(q);
    m.setQuality(q);
    Dbl scale = q > 2 ? 1.06 : 2.12;
    for (Dbl x : {0.3, -2.71, 11.5}) {
      Dbl y = x * 0.5 + 0.2, z = 1.9 - x;
      EXPECT_EQ(XNTest::Eval1D(m, x), (0.0 + 1.0 * Signal(CoherentNoise1D(x, 5, q), scale, 1.0)) * 1.25 - 1.0);
      EXPECT_EQ(XNTest::Eval2D(m, x, y), (0.0 + 1.0 * Signal(CoherentNoise2D(x, y, 5, q), scale, 1.0)) * 1.25 - 1.0);
      EXPECT_EQ(XNTest::Eval3D(m, x, y, z),
                (0.0 + 1.0 * Signal(CoherentNoise3D(x, y, z, 5, q), scale, 1.0)) * 1.25 - 1.0);
    }
  }
}

TEST(NoiseRidgedMulti, SpectralWeightsFollowLacunarityAndExponent) {
  // With the default gain 2 and offset 1 the weight stays clamped at 1 at the origin: the sum
  // is the sum of the spectral weights.
  const Dbl third = std::pow(3.0, -1.0), ninth = std::pow(9.0, -1.0);
  struct Case {
    Int octaves;
    Dbl lacunarity, exponent, weights;
  } cases[] = {
      {1, 2.0, 1.0, 1.0},
      {2, 2.0, 1.0, 1.5},
      {3, 2.0, 1.0, 1.75},  // weights 1, 0.5, 0.25
      {6, 2.0, 1.0, 1.96875},
      {4, 2.0, 0.0, 4.0},  // exponent 0: every weight is 1
      {3, 2.0, 2.0, 1.3125},
      {3, 3.0, 1.0, 1.0 + third + ninth},
  };
  for (Int q = 0; q <= 2; q++) {
    for (const Case &c : cases) {
      SCOPED_TRACE(testing::Message() << "quality " << q << " octaves " << c.octaves << " lacunarity " << c.lacunarity
                                      << " exponent " << c.exponent);
      RidgedMultiModule m;
      m.setQuality(q);
      m.setOctaveCount(c.octaves);
      m.setLacunarity(c.lacunarity);
      m.setExponent(c.exponent);
      EXPECT_EQ(AtOrigin(m), c.weights * 1.25 - 1.0);
    }
  }
}

TEST(NoiseRidgedMulti, WeightIsClampedToPlusMinusOne) {
  struct Case {
    Int octaves;
    Dbl gain, offset, value;
  } cases[] = {
      // gain 10: the weight 10 is cut to 1, so the octaves add 1, 0.5, 0.25
      {3, 10.0, 1.0, 1.75 * 1.25 - 1.0},
      // gain -4: weights -1, 1, -1 after clamping: 1 - 0.5 + 0.25 - 0.125
      {4, -4.0, 1.0, 0.625 * 1.25 - 1.0},
      // gain -0.5 stays inside: weights -0.5, then 0.25: 1 - 0.25 + 0.0625
      {3, -0.5, 1.0, 0.8125 * 1.25 - 1.0},
      // offset 0.5: signal 0.25, weight 0.5, then signal 0.125
      {2, 2.0, 0.5, 0.3125 * 1.25 - 1.0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "gain " << c.gain << " offset " << c.offset);
    RidgedMultiModule m;
    m.setOctaveCount(c.octaves);
    m.setGain(c.gain);
    m.setOffset(c.offset);
    EXPECT_EQ(AtOrigin(m), c.value);
  }
}

TEST(NoiseRidgedMulti, OctaveSeedsClearBit31) {
  // Seed -1 gives octave 0 the seed 2147483647 and octave 1 the seed 0, as seed 2147483647 does.
  RidgedMultiModule m, wrapped;
  m.setOctaveCount(2);
  m.setSeed(-1);
  wrapped.setOctaveCount(2);
  wrapped.setSeed(2147483647);
  const Dbl x = 0.4, y = -1.3;
  Dbl s0 = Signal(CoherentNoise2D(x, y, 2147483647, QUALITY_MEDIUM), 2.12, 1.0);
  Dbl weight = std::fmin(2.0 * s0, 1.0);
  Dbl s1 = Signal(CoherentNoise2D(x * 2.0, y * 2.0, 0, QUALITY_MEDIUM), 2.12, weight);
  Dbl expect = ((0.0 + 1.0 * s0) + 0.5 * s1) * 1.25 - 1.0;
  EXPECT_EQ(XNTest::Eval2D(m, x, y), expect);
  EXPECT_EQ(XNTest::Eval2D(wrapped, x, y), expect);
  m.setSeed(0);
  EXPECT_NE(XNTest::Eval2D(m, x, y), expect);
}

TEST(NoiseRidgedMulti, ElementCopiesParametersAtBuildTime) {
  RidgedMultiModule m;
  Pipeline2D pipe;
  ULong id = m.createElement2D(pipe);
  EXPECT_EQ(m.createElement2D(pipe), id);  // one element per module and pipeline
  Dbl before = XNTest::Eval2D(m, 0.7, 0.2);
  m.setOctaveCount(0);
  CacheHolder cache(pipe.createCache());
  const Dbl p[2] = {0.7, 0.2};
  EXPECT_EQ(pipe.getElement(id)->getValue(p, cache.get()), before);
  EXPECT_EQ(XNTest::Eval2D(m, 0.7, 0.2), -1.0);
}

TEST(NoiseRidgedMulti, GoldenGrids) {
  // Frozen values: 9 x 9 (x 3) points of a module with every parameter away from its default.
  const std::uint64_t golden[6][3] = {
      {7206658971144334613ull, 1625710074803814752ull, 12143353009377556673ull},
      {9673744669186828825ull, 9249759387475505265ull, 11294892702060726227ull},
      {18009487393354319819ull, 9028662525966480761ull, 13358576930610154151ull},
      {11519201638763495774ull, 17166626552320432505ull, 8162501986756149136ull},
      {10087631330643028645ull, 2190209595401007307ull, 12472008351692011744ull},
      {15464701286427657508ull, 2979856530108316426ull, 10079987677306369565ull},
  };
  RidgedMultiModule m;
  m.setFrequency(1.3);
  m.setOctaveCount(5);
  m.setSeed(-17);
  m.setLacunarity(2.1);
  m.setExponent(0.9);
  m.setOffset(1.1);
  m.setGain(1.7);
  m.setScale(2.0);
  for (Int q = 0; q <= 5; q++) {
    SCOPED_TRACE(q);
    m.setQuality(q);
    XNTest::BitChecksum c1, c2, c3;
    for (Int j = 0; j < 9; j++) {
      for (Int i = 0; i < 9; i++) {
        Dbl x = -2.3 + i * 0.61, y = -1.7 + j * 0.53;
        if (j == 0) c1.add(XNTest::Eval1D(m, x));
        c2.add(XNTest::Eval2D(m, x, y));
        for (Int k = 0; k < 3; k++) c3.add(XNTest::Eval3D(m, x, y, 0.35 + k * 0.77));
      }
    }
    EXPECT_EQ(c1.h, golden[q][0]);
    EXPECT_EQ(c2.h, golden[q][1]);
    EXPECT_EQ(c3.h, golden[q][2]);
  }
}

TEST(NoiseRidgedMulti, PayloadHoldsParametersInSinglePrecision) {
  RidgedMultiModule m;
  m.mName = "ridges";
  m.setFrequency(0.1);
  m.setOctaveCount(9);
  m.setSeed(-3);
  m.setQuality(QUALITY_FAST_HIGH);
  m.setLacunarity(2.5);
  m.setExponent(0.75);
  m.setOffset(1.2);
  m.setGain(3.0);
  File f;
  f.writeMem();
  m.write(f);

  // The common part, then version 0 and the fields in order.
  f.pos(0);
  EXPECT_EQ(f.getInt(), 0);
  EXPECT_EQ(XNTest::Chars(f.getStr()), u"ridges");
  EXPECT_EQ(f.getInt(), 0);
  EXPECT_EQ(f.getInt(), 0);
  Flt v = 0;
  f.get(v);
  EXPECT_EQ(v, 0.1f);
  EXPECT_EQ(f.getInt(), 9);
  EXPECT_EQ(f.getInt(), -3);
  EXPECT_EQ(f.getInt(), QUALITY_FAST_HIGH);
  for (Flt expect : {2.5f, 0.75f, 1.2f, 3.0f, 2.12f}) {
    f.get(v);
    EXPECT_EQ(v, expect);
  }
  EXPECT_TRUE(f.end());

  f.pos(0);
  RidgedMultiModule back;
  back.read(f);
  EXPECT_TRUE(f.end());
  EXPECT_EQ(XNTest::Chars(back.mName), u"ridges");
  EXPECT_EQ(back.getFrequency(), 0.10000000149011612);
  EXPECT_EQ(back.getOctaveCount(), 9);
  EXPECT_EQ(back.getSeed(), -3);
  EXPECT_EQ(back.getQuality(), QUALITY_FAST_HIGH);
  EXPECT_EQ(back.getLacunarity(), 2.5);
  EXPECT_EQ(back.getExponent(), 0.75);
  EXPECT_EQ(back.getOffset(), Dbl(1.2f));
  EXPECT_EQ(back.getGain(), 3.0);
  EXPECT_EQ(back.getScale(), 2.119999885559082);
}

TEST(NoiseRidgedMulti, OtherPayloadVersionKeepsDefaults) {
  File f;
  f.writeMem();
  f.putInt(0).putStr(Str("ridges")).putInt(0);
  f.putInt(1).putInt(12345);
  f.pos(0);
  RidgedMultiModule m;
  m.read(f);
  EXPECT_EQ(XNTest::Chars(m.mName), u"ridges");
  EXPECT_EQ(m.getOctaveCount(), 6);
  EXPECT_EQ(m.getFrequency(), 1.0);
  EXPECT_EQ(f.getInt(), 12345);  // nothing of the payload after its version was read
}
