/*
 * Tests the module that shifts the sampled point by noise before asking its source. The expected
 * shift is rebuilt from separate Perlin modules that copy the settings, and a linear source
 * records the point that actually arrives. Since x, y and z each have an inner noise module,
 * several tests check that setters, reading and element creation keep the three in step, with
 * seeds s, s + 1 and s + 2. Record layout, grid checksums and the stop on a missing source
 * complete the checks.
 */
#include "NoiseTurbulence.h"

#include <gtest/gtest.h>

#include <climits>

#include "noise/NoiseTestSources.h"
#include "support/ExactText.h"
#include "support/NoiseEval.h"

using namespace XN;
using namespace noise;
using XNTest::Eval1D;
using XNTest::Eval2D;
using XNTest::Eval3D;
using XNTest::LinearSource;

namespace {
// The settings the three inner modules share, apart from the seed step. Of fills this by position,
// so the field order must match its return list.
struct Inner {
  Dbl frequency;
  Int octaves, seed, quality;
};
Inner Of(const PerlinModule &m) { return {m.getFrequency(), m.getOctaveCount(), m.getSeed(), m.getQuality()}; }
// Takes the seed of the x module; y and z are expected one and two higher.
void ExpectInner(const TurbulenceModule &t, Dbl frequency, Int octaves, Int seed, Int quality) {
  const PerlinModule *inner[3] = {&t.mXDistort, &t.mYDistort, &t.mZDistort};
  for (Int d = 0; d < 3; d++) {
    SCOPED_TRACE(d);
    Inner in = Of(*inner[d]);
    EXPECT_EQ(in.frequency, frequency);
    EXPECT_EQ(in.octaves, octaves);
    // Added as unsigned, so that INT_MAX + 1 wraps to INT_MIN instead of being undefined signed
    // overflow.
    EXPECT_EQ(in.seed, Int(UInt(seed) + UInt(d)));
    EXPECT_EQ(in.quality, quality);
  }
}

// The inner noise of axis d as a module of its own: the Perlin defaults with the Turbulence
// settings and seed + d.
Dbl InnerValue(const TurbulenceModule &t, Int d, const Dbl *at, Int dims) {
  PerlinModule m;
  m.setFrequency(t.getFrequency());
  m.setOctaveCount(t.getRoughness());
  // A plain signed sum, meant for seeds away from INT_MAX; the caller uses 7 and gets 7, 8 and 9.
  m.setSeed(t.getSeed() + d);
  m.setQuality(t.getQuality());
  // Reads the first dims entries of at, so the caller may leave the rest unset.
  return dims == 1 ? Eval1D(m, at[0]) : dims == 2 ? Eval2D(m, at[0], at[1]) : Eval3D(m, at[0], at[1], at[2]);
}
}  // namespace

TEST(NoiseTurbulence, DefaultsAndSettersReachAllThreeInnerModules) {
  TurbulenceModule t;
  EXPECT_EQ(t.getType(), MODULE_TURBULENCE);
  EXPECT_EQ(t.getSourceCount(), 1u);
  EXPECT_EQ(t.getPower(), 1.0);
  ExpectInner(t, 1.0, 3, 0, 1);
  for (const PerlinModule *m : {&t.mXDistort, &t.mYDistort, &t.mZDistort}) {
    EXPECT_EQ(m->getLacunarity(), 2.0);
    EXPECT_EQ(m->getPersistence(), 0.5);
    EXPECT_EQ(m->getScale(), 2.12);
  }
  t.setSeed(10);
  EXPECT_EQ(t.getSeed(), 10);
  ExpectInner(t, 1.0, 3, 10, 1);
  t.setFrequency(0.25);
  // Roughness is the octave count of the inner noise, as ExpectInner confirms below.
  t.setRoughness(5);
  t.setQuality(QUALITY_HIGH);
  t.setPower(-2);
  EXPECT_EQ(t.getFrequency(), 0.25);
  EXPECT_EQ(t.getRoughness(), 5);
  EXPECT_EQ(t.getQuality(), QUALITY_HIGH);
  EXPECT_EQ(t.getPower(), -2.0);
  ExpectInner(t, 0.25, 5, 10, QUALITY_HIGH);
  t.setSeed(INT_MAX);  // plain 32-bit addition
  EXPECT_EQ(t.mYDistort.getSeed(), INT_MIN);
  EXPECT_EQ(t.mZDistort.getSeed(), INT_MIN + 1);
}

TEST(NoiseTurbulence, SourceSeesThePointMovedByTheInnerNoise) {
  LinearSource source;
  TurbulenceModule t;
  t.setSourceModule(0, &source);
  t.setSeed(7);
  t.setPower(0.75);
  t.setFrequency(1.3);
  const Dbl p[3] = {0.4, -2.35, 5.1};
  for (Int dims = 1; dims <= 3; dims++) {
    SCOPED_TRACE(dims);
    source.last[0] = source.last[1] = source.last[2] = 99;
    // The returned values are dropped on purpose: what matters is the point recorded in
    // source.last.
    dims == 1 ? Eval1D(t, p[0]) : dims == 2 ? Eval2D(t, p[0], p[1]) : Eval3D(t, p[0], p[1], p[2]);
    for (Int d = 0; d < 3; d++) {
      if (d >= dims) {
        EXPECT_EQ(source.last[d], 99);
        continue;
      }
      Dbl at[3];  // every inner module samples the unmoved point plus its offsets
      // Row d belongs to the inner module, column k to the coordinate.
      for (Int k = 0; k < dims; k++) at[k] = p[k] + TurbulenceOffsets[d][k];
      // The offsets serve for sampling alone and are not part of the shift. Lacking a coordinate,
      // the lower dimensions use fewer inner modules.
      Dbl moved = p[d] + InnerValue(t, d, at, dims) * 0.75;
      EXPECT_EQ(source.last[d], moved) << d;
      // Guards against noise that happens to be 0, which would let the check above pass without
      // any movement.
      EXPECT_NE(source.last[d], p[d]);
    }
  }
  // One entry from each row is pinned, since the loop above reads the same table as the module and
  // would not notice a change in it.
  EXPECT_EQ(TurbulenceOffsets[0][0], 0.189422607421875);
  EXPECT_EQ(TurbulenceOffsets[1][2], 0.9230499267578125);
  EXPECT_EQ(TurbulenceOffsets[2][1], 0.1710968017578125);
}

TEST(NoiseTurbulence, NoPowerOrNoOctavesLeaveThePointAlone) {
  PerlinModule perlin;
  perlin.setSeed(3);
  TurbulenceModule t;
  t.setSourceModule(0, &perlin);
  // The shift is noise * 0, so the point stays bit for bit the same and exact equality is fair.
  t.setPower(0);
  const Dbl points[][3] = {{0.3, 0.7, -1.1}, {12.5, -3.25, 0.01}, {-0.5, 0, 4}};
  for (const auto &p : points) {
    EXPECT_EQ(Eval1D(t, p[0]), Eval1D(perlin, p[0]));
    EXPECT_EQ(Eval2D(t, p[0], p[1]), Eval2D(perlin, p[0], p[1]));
    EXPECT_EQ(Eval3D(t, p[0], p[1], p[2]), Eval3D(perlin, p[0], p[1], p[2]));
  }
  t.setPower(3);
  // With no octaves the inner noise is 0, and even power 3 moves nothing.
  t.setRoughness(0);
  for (const auto &p : points) EXPECT_EQ(Eval3D(t, p[0], p[1], p[2]), Eval3D(perlin, p[0], p[1], p[2]));
  t.setRoughness(3);
  // With the octaves back the result must differ, which shows that the equal results above were
  // not trivial.
  EXPECT_NE(Eval3D(t, 0.3, 0.7, -1.1), Eval3D(perlin, 0.3, 0.7, -1.1));
}

TEST(NoiseTurbulence, InnerModulesAreElementsOfTheirOwn) {
  LinearSource source;
  TurbulenceModule t, u;
  t.setSourceModule(0, &source);
  u.setSourceModule(0, &source);
  {
    Pipeline1D pipe;
    EXPECT_EQ(t.createElement1D(pipe), 2u);  // source, x noise, turbulence
    EXPECT_NE(dynamic_cast<PerlinElement1D *>(pipe.getElement(1)), nullptr);
  }
  {
    Pipeline2D pipe;
    // Source 0, x noise 1, y noise 2, turbulence 3.
    EXPECT_EQ(t.createElement2D(pipe), 3u);
  }
  Pipeline3D pipe;
  EXPECT_EQ(t.createElement3D(pipe), 4u);
  // The first call used ids 0 to 4. The source is found again as 0, u's noise takes 5 to 7 and its
  // turbulence 8, hence nine elements in all.
  EXPECT_EQ(u.createElement3D(pipe), 8u);  // the shared source again, then u's three
  EXPECT_EQ(pipe.elements(), 9u);
  Int inner = 0;
  // Counts the Perlin elements by their type: three from t and three from u, while the linear
  // source adds none.
  for (ULong id = 0; id < pipe.elements(); id++) inner += dynamic_cast<PerlinElement3D *>(pipe.getElement(id)) != nullptr;
  EXPECT_EQ(inner, 6);
  // The id that t's y noise received earlier, after the source (0) and the x noise (1). Asking
  // again makes no second element.
  EXPECT_EQ(t.mYDistort.createElement3D(pipe), 2u);  // registered under the inner module itself
}

TEST(NoiseTurbulence, ReadSynchronisesTheInnerModules) {
  TurbulenceModule t;
  t.setPower(0.3);
  t.setSeed(-4);
  t.setFrequency(2.5);
  t.setQuality(QUALITY_FAST_HIGH);
  t.setRoughness(4);
  // Puts y and z out of step before writing. If either leaked into the record, the values read
  // back would differ.
  t.mYDistort.setOctaveCount(9);  // only the x module is saved
  t.mZDistort.setSeed(100);
  TurbulenceModule back;
  // The target starts out of step as well, so reading has to overwrite y and z, not just x.
  back.mYDistort.setFrequency(8);
  back.mZDistort.setQuality(0);
  back.mXDistort.setLacunarity(3);  // not part of the record: stays
  XNTest::RoundTrip(t, back);
  EXPECT_EQ(back.getPower(), XNTest::F32(0.3));
  ExpectInner(back, 2.5, 4, -4, QUALITY_FAST_HIGH);
  EXPECT_EQ(back.mXDistort.getLacunarity(), 3.0);

  // The record: common part, version 0, f32 power, i32 roughness, i32 seed, f32 frequency,
  // i32 quality.
  File f;
  ASSERT_TRUE(f.writeMem());
  t.write(f);
  // The common part of an unnamed module without sources takes 9 bytes, and six 4-byte fields
  // follow: 33 in total.
  EXPECT_EQ(f.pos(), 4 + 1 + 4 + 4 + 4 + 4 + 4 + 4 + 4);
  // Skips those 9 bytes to land on the version number.
  f.pos(9);
  EXPECT_EQ(f.getInt(), 0);
  Flt power;
  f.get(power);
  EXPECT_EQ(power, 0.3f);
  EXPECT_EQ(f.getInt(), 4);
  EXPECT_EQ(f.getInt(), -4);
  Flt frequency;
  f.get(frequency);
  EXPECT_EQ(frequency, 2.5f);
  EXPECT_EQ(f.getInt(), QUALITY_FAST_HIGH);
}

TEST(NoiseTurbulence, GoldenGrids) {
  PerlinModule perlin;
  TurbulenceModule t;
  t.setSourceModule(0, &perlin);
  EXPECT_EQ(XNTest::GridChecksums(t), (XNTest::GridSums{0x1e1146f130304a90ull, 0x6c0cc7da02255aa9ull, 0xa1a9041fcb2b36aeull}));
  // The second run changes all five settings away from their defaults.
  t.setSeed(42);
  t.setPower(0.4);
  t.setFrequency(2);
  t.setRoughness(5);
  t.setQuality(QUALITY_FAST_MEDIUM);
  EXPECT_EQ(XNTest::GridChecksums(t), (XNTest::GridSums{0x739df15323303f7ull, 0xe5ca881caac08a3cull, 0x91b5e6a42bec605eull}));
}

using NoiseTurbulenceDeathTest = ::testing::Test;

TEST(NoiseTurbulenceDeathTest, MissingSourceStops) {
  // The inner noise is complete; just source slot 0 is empty.
  TurbulenceModule t;
  std::string text = XNTest::ExactText("Module(unknown)\nFile: \"noise/Source/NoiseTurbulence\"\nLine: ");
  EXPECT_EXIT(Eval1D(t, 0), ::testing::ExitedWithCode(255), text);
  EXPECT_EXIT(Eval2D(t, 0, 0), ::testing::ExitedWithCode(255), text);
  EXPECT_EXIT(Eval3D(t, 0, 0, 0), ::testing::ExitedWithCode(255), text);
}
