/*
 * Exercises the noise modules that wrap other modules: they rescale a value, move the sampled
 * point, choose between sources or bend a value into terraces. A rig links plain linear sources
 * into a module, the Eval helpers build and run its element, and the result is compared with
 * numbers worked out by hand. Further tests write a module to a memory file and read it back, or
 * compose a record field by field to reach states the setters do not give. Faulty setups are run
 * as death tests, which expect exit code 255 and a given message. Checksums over sampled grids
 * close the set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "NoisePerlin.h"
#include "NoiseScaleBias.h"
#include "NoiseScalePoint.h"
#include "NoiseSelect.h"
#include "NoiseTerrace.h"
#include "NoiseTranslatePoint.h"
#include "noise/NoiseTestSources.h"
#include "support/ExactText.h"
#include "support/NoiseEval.h"
#include "support/NonFinite.h"
#include "support/StrText.h"

using namespace XN;
using namespace noise;
using XNTest::DblInf;
using XNTest::DblNaN;
using XNTest::Eval1D;
using XNTest::Eval2D;
using XNTest::Eval3D;
using XNTest::LinearSource;

namespace {
// A Select over the constants 10 (slot 0) and 20 (slot 1), controlled by the x coordinate.
struct SelectRig {
  // The select is linked to these members by address, and tests reset and read their counters
  // through the rig, so a rig has to stay where it was built.
  LinearSource s0{10}, s1{20}, control{0, 1};
  SelectModule select;
  SelectRig() {
    select.setSourceModule(0, &s0);
    select.setSourceModule(1, &s1);
    select.setSourceModule(2, &control);
  }
};

// A Terrace over a source that gives the x coordinate.
struct TerraceRig {
  // Offset 0 and x factor 1, so the value fed to the terrace is the x passed to Eval.
  LinearSource source{0, 1};
  TerraceModule terrace;
  // Points go in one at a time in the given order, so an unsorted list exercises the sorting. An
  // empty list is allowed and leaves the terrace without points.
  TerraceRig(std::initializer_list<Dbl> points) {
    terrace.setSourceModule(0, &source);
    for (Dbl p : points) terrace.addControlPoint(p);
  }
};

// A memory file holding the common part of a module's record, to add a payload by hand.
void CommonPart(File &f) {
  // A failed ASSERT leaves just this helper; the calling test goes on.
  ASSERT_TRUE(f.writeMem());
  // The qualified call bypasses virtual dispatch, so the terrace's own payload is not written.
  // Callers continue with the version number, then the fields.
  TerraceModule().Module::write(f);
}

// Copies the points into a vector, so one comparison covers count, order and duplicates.
std::vector<Dbl> Points(const TerraceModule &m) {
  std::vector<Dbl> out;
  for (Int i = 0; i < m.getControlPoints().elms(); i++) out.push_back(m.getControlPoints()[i]);
  return out;
}
}  // namespace

TEST(NoiseScaleBias, MapsTheSourceLinearlyInEveryDimension) {
  // The value is 0.25 + x + 10y + 100z. At (0.5, -1, 2) that is 0.25 + 0.5 - 10 + 200 = 190.75, so
  // a lost or swapped coordinate changes the result.
  LinearSource source(0.25, 1, 10, 100);
  ScaleBiasModule m;
  m.setSourceModule(0, &source);
  EXPECT_EQ(m.getType(), MODULE_SCALE_BIAS);
  EXPECT_EQ(m.getScale(), 1.0);
  EXPECT_EQ(m.getBias(), 0.0);
  EXPECT_EQ(Eval1D(m, 0.5), 0.75);  // the defaults give the source unchanged
  EXPECT_EQ(Eval2D(m, 0.5, -1), -9.25);
  EXPECT_EQ(Eval3D(m, 0.5, -1, 2), 190.75);
  // The bias is added after scaling: 0.75 * -2 + 3 = 1.5. The inputs are exact in binary, which is
  // why plain equality holds.
  m.setScale(-2);
  m.setBias(3);
  EXPECT_EQ(Eval1D(m, 0.5), 0.75 * -2 + 3);
  EXPECT_EQ(Eval2D(m, 0.5, -1), -9.25 * -2 + 3);
  EXPECT_EQ(Eval3D(m, 0.5, -1, 2), 190.75 * -2 + 3);
  // With scale 0 just the bias of 3 is left, whatever the source gives.
  m.setScale(0);
  for (Dbl x : {-7.0, 0.0, 3.5}) EXPECT_EQ(Eval3D(m, x, x, x), 3.0);
}

TEST(NoisePointMove, SourceSeesTheScaledOrTranslatedPoint) {
  LinearSource source;
  ScalePointModule scale;
  TranslatePointModule translate;
  scale.setSourceModule(0, &source);
  translate.setSourceModule(0, &source);
  EXPECT_EQ(scale.getType(), MODULE_SCALE_POINT);
  EXPECT_EQ(translate.getType(), MODULE_TRANSLATE_POINT);
  EXPECT_EQ(scale.getScale().x, 1.0);
  EXPECT_EQ(scale.getScale().z, 1.0);
  EXPECT_EQ(translate.getTranslation().y, 0.0);
  // Each axis gets a different factor and a different shift, so mixed-up axes would show.
  scale.setScale(2, -0.5, 0);
  translate.setTranslation(0.25, -3, 8);
  EXPECT_EQ(scale.getScale().y, -0.5);
  EXPECT_EQ(translate.getTranslation().z, 8.0);

  struct Case {
    Module *m;
    // Scaling gives 1.5 * 2, 3 * -0.5 and -7 * 0; translating gives 1.5 + 0.25, 3 - 3 and -7 + 8.
    Dbl expect[3];  // the point the source sees for (1.5, 3, -7)
  } cases[] = {{&scale, {3, -1.5, -0.0}}, {&translate, {1.75, 0, 1}}};
  for (const Case &k : cases) {
    SCOPED_TRACE(k.m->getType());
    // 99 is a marker that no expected coordinate equals. It is set again for each module, because
    // the previous 3-D evaluation overwrote it.
    source.last[1] = source.last[2] = 99;
    Eval1D(*k.m, 1.5);
    EXPECT_EQ(source.last[0], k.expect[0]);
    EXPECT_EQ(source.last[1], 99);  // a 1-D element uses only the x component
    Eval2D(*k.m, 1.5, 3);
    EXPECT_EQ(source.last[0], k.expect[0]);
    EXPECT_EQ(source.last[1], k.expect[1]);
    EXPECT_EQ(source.last[2], 99);
    Eval3D(*k.m, 1.5, 3, -7);
    EXPECT_EQ(source.last[0], k.expect[0]);
    EXPECT_EQ(source.last[1], k.expect[1]);
    EXPECT_EQ(source.last[2], k.expect[2]);
  }
  // The translate case ran last and left 1 in last[2], so the scaled point has to be evaluated
  // again.
  Eval3D(scale, 1.5, 3, -7);
  // EXPECT_EQ holds for 0.0 against -0.0, so the sign needs a check of its own.
  EXPECT_TRUE(std::signbit(source.last[2]));  // -7 * 0: the plane z = 0, as the product gives it
}

TEST(NoiseSelect, BoundsAndFalloffRules) {
  // Bounds are kept in single precision, the falloff in double. For (0.5, 0.5) with falloff 0.2
  // the lower bound becomes 0.6, half the range is (0.5 - 0.6) / 2 = -0.05, and as this is below
  // 0.2 it is what gets stored.
  struct Case {
    Dbl lower, upper, falloff;
    Flt stored_lower, stored_upper;
    Dbl stored_falloff;
  } cases[] = {
      {-1, 1, 0, -1, 1, 0},
      {-1, 1, 5, -1, 1, 1.0},                                // half the range at most
      {-1, 1, 0.25, -1, 1, 0.25},
      {0.5, 0.5, 0.2, 0.6f, 0.5f, (0.5 - (0.5 + 0.1)) * 0.5},  // pulled apart, not reordered: hard
      {0.2, 0.20015, 0, Flt(0.2 + 0.1), Flt(0.20015), (0.20015 - (0.2 + 0.1)) * 0.5},  // within 0.0002
      {0.2, 0.2002, 0, 0.2f, 0.2002f, 0},  // 0.0002 in double is just beyond the single-precision limit
      {1, -1, 0.3, 1, -1, -1},  // reversed bounds keep their order; the falloff limit is negative
      {-1, 1, DblNaN, -1, 1, DblNaN},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(testing::Message() << k.lower << ", " << k.upper << ", " << k.falloff);
    SelectModule m;
    // The bounds go first, because the falloff is limited by half their distance: 5 becomes 1 for
    // (-1, 1).
    m.setBounds(k.lower, k.upper);
    m.setEdgeFalloff(k.falloff);
    EXPECT_EQ(m.getBounds().x, k.stored_lower);
    EXPECT_EQ(m.getBounds().y, k.stored_upper);
    // NaN compares unequal to itself, so equality cannot be used for that row.
    if (std::isnan(k.stored_falloff)) {
      EXPECT_TRUE(std::isnan(m.getEdgeFalloff()));
    } else {
      EXPECT_EQ(m.getEdgeFalloff(), k.stored_falloff);
    }
  }
  SelectModule m;
  EXPECT_EQ(m.getType(), MODULE_SELECT);
  EXPECT_EQ(m.getBounds().x, -1.0f);
  EXPECT_EQ(m.getBounds().y, 1.0f);
  EXPECT_EQ(m.getEdgeFalloff(), 0.0);
  EXPECT_EQ(XNTest::Chars(m.mControlModuleName), u"");
}

TEST(NoiseSelect, ChoosesByControlValue) {
  // Inside a blend the position t runs from 0 to 1 and is smoothed as 3t² - 2t³. Control -0.625 in
  // [-0.75, -0.25] has t = 0.25, which gives 0.15625 and so 11.5625. Control 0.625 in [0.25, 0.75]
  // has t = 0.75, which gives 0.84375 on the way back from 20 to 10, again 11.5625.
  struct Case {
    Dbl lower, upper, falloff, control, expect;
  } cases[] = {
      // Hard selection: both bounds belong to source 1.
      {-0.5, 0.5, 0, -0.5, 20},
      {-0.5, 0.5, 0, 0.5, 20},
      {-0.5, 0.5, 0, -0.5000001, 10},
      {-0.5, 0.5, 0, 0.5000001, 10},
      {0.5, -0.5, 0, 0, 20},  // reversed bounds are sorted by the element
      {0.5, -0.5, 0, 0.7, 10},
      // (0.5, 0.5) becomes 0.6 / 0.5: source 1 from 0.5 to 0.6 inclusive, also with a falloff.
      {0.5, 0.5, 0, 0.5, 20},
      {0.5, 0.5, 0, 0.6, 20},
      {0.5, 0.5, 0, 0.4999, 10},
      {0.5, 0.5, 0, 0.6001, 10},
      {0.5, 0.5, 0.2, 0.55, 20},
      {0.5, 0.5, 0.2, 0.45, 10},
      // Falloff 0.25 on (-0.5, 0.5): blends over [-0.75, -0.25] and [0.25, 0.75].
      {-0.5, 0.5, 0.25, -1, 10},
      {-0.5, 0.5, 0.25, -0.75, 10},
      {-0.5, 0.5, 0.25, -0.625, 10 + 0.15625 * 10},
      {-0.5, 0.5, 0.25, -0.5, 15},
      {-0.5, 0.5, 0.25, -0.25, 20},
      {-0.5, 0.5, 0.25, 0, 20},
      {-0.5, 0.5, 0.25, 0.5, 15},
      {-0.5, 0.5, 0.25, 0.625, 20 - 0.84375 * 10},
      {-0.5, 0.5, 0.25, 0.75, 10},
      {-0.5, 0.5, 0.25, 3, 10},
      // The falloff limited to half the range: the two blends meet in the middle.
      {-1, 1, 5, 0, 20},
      {-1, 1, 5, -2, 10},
      {-1, 1, 5, -1, 15},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(testing::Message() << k.lower << ", " << k.upper << ", " << k.falloff << " at " << k.control);
    SelectRig rig;
    rig.select.setBounds(k.lower, k.upper);
    rig.select.setEdgeFalloff(k.falloff);
    EXPECT_EQ(Eval1D(rig.select, k.control), k.expect);
    // The control follows x alone, so the 4 and -4 on the other axes must not alter the choice.
    EXPECT_EQ(Eval2D(rig.select, k.control, 4), k.expect);
    EXPECT_EQ(Eval3D(rig.select, k.control, 4, -4), k.expect);
  }
}

TEST(NoiseSelect, EvaluatesOnlyTheChosenSources) {
  SelectRig rig;
  // On the default bounds (-1, 1) this blends over [-1.25, -0.75] and [0.75, 1.25].
  rig.select.setEdgeFalloff(0.25);
  // Controls -1 and 1 lie in the middle of a blend and need both sources; 0 needs source 1 alone,
  // -2 and 2 source 0 alone.
  struct Case {
    Dbl control;
    Int s0, s1;
  } cases[] = {{-2, 1, 0}, {-1, 1, 1}, {0, 0, 1}, {1, 1, 1}, {2, 1, 0}};
  for (const Case &k : cases) {
    // The rig is shared by the cases, so the counts would otherwise add up.
    rig.s0.evaluations = rig.s1.evaluations = 0;
    Eval2D(rig.select, k.control, 0);
    EXPECT_EQ(rig.s0.evaluations, k.s0) << k.control;
    EXPECT_EQ(rig.s1.evaluations, k.s1) << k.control;
  }
}

TEST(NoiseTerrace, PointsStaySortedAndMapValues) {
  TerraceRig rig({1, -1, 0});
  EXPECT_EQ(rig.terrace.getType(), MODULE_TERRACE);
  EXPECT_EQ(Points(rig.terrace), (std::vector<Dbl>{-1, 0, 1}));
  rig.terrace.addControlPoint(0);  // duplicates are kept
  EXPECT_EQ(Points(rig.terrace), (std::vector<Dbl>{-1, 0, 0, 1}));

  // Between two points the position t is squared, so the curve leaves the lower point flat: 5 in
  // (2, 6) has t = 0.75 and gives 2 + 0.5625 * 4 = 4.25. Inverted, it is measured from the upper
  // point: 6 - 0.0625 * 4 = 5.75. Values outside the points give the nearest end point.
  struct Case {
    std::initializer_list<Dbl> points;
    Bool invert;
    Dbl value, expect;
  } cases[] = {
      {{0, 1}, false, 0.5, 0.25}, {{0, 1}, true, 0.5, 0.75}, {{0, 1}, false, -3, 0},     {{0, 1}, true, -3, 0},
      {{0, 1}, false, 7, 1},      {{0, 1}, true, 7, 1},      {{0, 1}, false, 1, 1},      {{0, 1}, false, 0, 0},
      {{0, 1}, false, DblNaN, 1},  // not a number is above every point
      {{1, -1, 0}, false, -0.5, -0.75},
      {{1, -1, 0}, true, -0.5, -0.25},
      {{1, -1, 0}, false, 0, 0},
      {{1, -1, 0}, false, 0.25, 0.0625},
      {{-2, 2, 6}, false, 5, 2 + 0.75 * 0.75 * 4},
      {{-2, 2, 6}, true, 5, 6 + 0.25 * 0.25 * -4},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(testing::Message() << k.value << (k.invert ? " inverted" : ""));
    TerraceRig r(k.points);
    r.terrace.invertTerraces(k.invert);
    EXPECT_EQ(r.terrace.isTerracesInverted(), k.invert);
    EXPECT_EQ(Eval1D(r.terrace, k.value), k.expect);
    EXPECT_EQ(Eval2D(r.terrace, k.value, 9), k.expect);
    EXPECT_EQ(Eval3D(r.terrace, k.value, 9, 9), k.expect);
  }
}

TEST(NoiseTransforms, ElementsKeepTheParametersTheyWereBuiltWith) {
  TerraceRig rig({0, 1});
  Pipeline2D pipe;
  // The element is made before the module is changed. What follows must not reach it.
  ULong id = rig.terrace.createElement2D(pipe);
  rig.terrace.addControlPoint(0.5);
  rig.terrace.invertTerraces();
  // Writes past the sorting of addControlPoint, yet -1, 0.5, 1 is still in order. An element that
  // followed the module would now give 0.5 at x = 0.5; the one built from {0, 1} gives 0.5² =
  // 0.25.
  rig.terrace.getControlPoints()[0] = -1;
  CacheHolder cache(pipe.createCache());
  const Dbl p[2] = {0.5, 0};
  EXPECT_EQ(getElementValue2D(pipe.getElement(id), id, p, cache.get()), 0.25);

  SelectRig select;
  Pipeline1D line;
  ULong sid = select.select.createElement1D(line);
  // Control 0 lies outside (5, 6) and would choose 10. The element keeps the default bounds (-1,
  // 1) and gives 20.
  select.select.setBounds(5, 6);
  CacheHolder c1(line.createCache());
  EXPECT_EQ(getElementValue1D(line.getElement(sid), sid, 0, c1.get()), 20);
}

TEST(NoiseTransforms, PayloadsRoundTrip) {
  ScaleBiasModule sb, sb2;
  sb.setScale(0.1);
  sb.setBias(-7.3);
  XNTest::RoundTrip(sb, sb2);
  // The record holds single precision, so 0.1 comes back as its nearest float. Numbers such as 0.5
  // or -2 survive exactly and are compared directly.
  EXPECT_EQ(sb2.getScale(), XNTest::F32(0.1));
  EXPECT_EQ(sb2.getBias(), XNTest::F32(-7.3));

  ScalePointModule sp, sp2;
  sp.setScale(0.5, -2, 1e-3);
  XNTest::RoundTrip(sp, sp2);
  EXPECT_EQ(sp2.getScale().x, 0.5);
  EXPECT_EQ(sp2.getScale().y, -2.0);
  EXPECT_EQ(sp2.getScale().z, XNTest::F32(1e-3));

  TranslatePointModule tp, tp2;
  tp.setTranslation(0.1, 2, -3);
  tp.mName = "Shift";
  tp.mSourceNames.New() = "Base";
  XNTest::RoundTrip(tp, tp2);
  EXPECT_EQ(tp2.getTranslation().x, XNTest::F32(0.1));
  EXPECT_EQ(tp2.getTranslation().z, -3.0);
  EXPECT_EQ(XNTest::Chars(tp2.mName), u"Shift");
  ASSERT_EQ(tp2.mSourceNames.elms(), 1);

  TerraceModule t, t2;
  // Added out of order, so the record and the reading are checked against the sorted list.
  for (Dbl p : {0.3, -1.0, 2.0}) t.addControlPoint(p);
  t.invertTerraces();
  t2.addControlPoint(9);  // replaced by the saved points
  XNTest::RoundTrip(t, t2);
  EXPECT_TRUE(t2.isTerracesInverted());
  EXPECT_EQ(Points(t2), (std::vector<Dbl>{-1, XNTest::F32(0.3), 2}));
}

TEST(NoiseSelect, PayloadNamesTheLinkedControlAndReappliesTheRules) {
  SelectRig rig;
  rig.control.mName = "Ctrl";
  rig.select.mControlModuleName = "Stale";
  // The falloff of 0.1 set next is below half the range, 0.5, so the limit leaves it alone and the
  // round trip shows just the rounding to float.
  rig.select.setBounds(-0.25, 0.75);
  rig.select.setEdgeFalloff(0.1);
  SelectModule back;
  XNTest::RoundTrip(rig.select, back);
  EXPECT_EQ(XNTest::Chars(back.mControlModuleName), u"Ctrl");  // the linked module's name, not the stored one
  EXPECT_EQ(back.getBounds().x, -0.25f);
  EXPECT_EQ(back.getBounds().y, 0.75f);
  EXPECT_EQ(back.getEdgeFalloff(), XNTest::F32(0.1));
  EXPECT_EQ(back.getSourceModule(2), nullptr);  // linking is the graph reader's work

  SelectModule unlinked, back2;
  back2.mControlModuleName = "Old";
  XNTest::RoundTrip(unlinked, back2);
  EXPECT_EQ(XNTest::Chars(back2.mControlModuleName), u"");  // an empty slot 2 saves an empty name

  // A saved record with equal bounds and a wide falloff: the bounds rule, then the falloff limit.
  File f;
  CommonPart(f);
  // Version 0, then the payload in the order the reader takes it: control name, both bounds as one
  // text, falloff as a float.
  f.putInt(0);
  f.putStr("C");
  f.putStr("0.5, 0.5");
  f.put(Flt(0.2f));
  // Writing left the position at the end, so it goes back to the start before reading.
  f.pos(0);
  SelectModule read;
  read.read(f);
  EXPECT_EQ(read.getBounds().x, 0.6f);
  EXPECT_EQ(read.getBounds().y, 0.5f);
  // Same result as with the setters: lower moves to 0.6, and half of 0.5 - 0.6 replaces the saved
  // 0.2. The tolerance absorbs rounding in that subtraction.
  EXPECT_NEAR(read.getEdgeFalloff(), -0.05, 1e-12);
}

using NoiseTransformsDeathTest = ::testing::Test;

TEST(NoiseTransformsDeathTest, MissingSourceNamesTheModuleFile) {
  LinearSource source;
  ScaleBiasModule scale_bias;
  ScalePointModule scale_point;
  TranslatePointModule translate_point;
  TerraceModule terrace;
  SelectModule select;
  // With fewer than two points the terrace would stop on its point count rather than on the
  // missing source.
  terrace.addControlPoint(0);
  terrace.addControlPoint(1);
  select.setSourceModule(0, &source);
  select.setSourceModule(1, &source);  // slot 2 stays empty
  struct Case {
    Module *m;
    const char *file;
  } cases[] = {{&scale_bias, "NoiseScaleBias"},
               {&scale_point, "NoiseScalePoint"},
               {&translate_point, "NoiseTranslatePoint"},
               {&terrace, "NoiseTerrace"},
               {&select, "NoiseSelect"}};
  for (const Case &k : cases) {
    // The pattern stops after "Line: ", so the line number may change freely. Message and module
    // file must match.
    std::string text = XNTest::ExactText(std::string("Module(unknown)\nFile: \"noise/Source/") + k.file + "\"\nLine: ");
    EXPECT_EXIT(Eval1D(*k.m, 0), ::testing::ExitedWithCode(255), text);
    EXPECT_EXIT(Eval2D(*k.m, 0, 0), ::testing::ExitedWithCode(255), text);
    EXPECT_EXIT(Eval3D(*k.m, 0, 0, 0), ::testing::ExitedWithCode(255), text);
  }
}

TEST(NoiseTransformsDeathTest, TerraceNeedsTwoPoints) {
  std::string text = XNTest::ExactText("count is below two\nFile: \"noise/Source/NoiseTerrace\"\nLine: ");
  // Both rigs have a source, so the point count is the one thing missing.
  TerraceRig none({}), one({0.5});
  EXPECT_EXIT(Eval2D(none.terrace, 0, 0), ::testing::ExitedWithCode(255), text);
  EXPECT_EXIT(Eval1D(one.terrace, 0), ::testing::ExitedWithCode(255), text);
  EXPECT_EXIT(Eval3D(one.terrace, 0, 0, 0), ::testing::ExitedWithCode(255), text);

  // The element's own checks, reached only when an element is made without the module.
  Pipeline2D pipe;
  // Gives the elements built by hand below a valid source id in the pipeline.
  ULong id = none.source.createElement2D(pipe);
  EXPECT_EXIT(TerraceElementBase<PipelineElement2D>(pipe, id, nullptr, 2, false), ::testing::ExitedWithCode(255),
              XNTest::ExactText("points are NULL, illegal operation\nFile: \"noise/Source/NoiseTerrace\"\nLine: "));
  // A real array with one entry passes the null check and reaches the count check.
  EXPECT_EXIT(TerraceElementBase<PipelineElement2D>(pipe, id, std::unique_ptr<Dbl[]>(new Dbl[1]{0}), 1, false),
              ::testing::ExitedWithCode(255),
              XNTest::ExactText("cound is below 2, illegal operation\nFile: \"noise/Source/NoiseTerrace\"\nLine: "));
}

TEST(NoiseTransformsDeathTest, SelectBoundsThatStayEqual) {
  std::string text = XNTest::ExactText("lowerbound is higher than Upperbound\nFile: \"noise/Source/NoiseSelect\"\nLine: ");
  // Equal bounds are normally pulled apart by 0.1, but 1e20 + 0.1 rounds back to 1e20 and infinity
  // stays infinity. With NaN every ordered comparison is false.
  struct Case {
    Dbl lower, upper;
  } cases[] = {{1e20, 1e20}, {DblNaN, 1}, {0, DblNaN}, {DblInf, DblInf}, {-DblInf, -DblInf}};
  for (const Case &k : cases) {
    SCOPED_TRACE(testing::Message() << k.lower << ", " << k.upper);
    SelectRig rig;
    // Setting such bounds is accepted; the stop comes when the element is built or run.
    rig.select.setBounds(k.lower, k.upper);
    EXPECT_EXIT(Eval1D(rig.select, 0), ::testing::ExitedWithCode(255), text);
    EXPECT_EXIT(Eval3D(rig.select, 0, 0, 0), ::testing::ExitedWithCode(255), text);
  }
  SelectRig wide;  // infinite but different bounds are fine
  wide.select.setBounds(-DblInf, DblInf);
  EXPECT_EQ(Eval1D(wide.select, 1e300), 20);
}

TEST(NoiseTransformsDeathTest, DamagedTerraceCountStopsTheReading) {
  // One count is negative, the other is larger than the data that follows.
  for (Int count : {-1, 3}) {
    File f;
    CommonPart(f);
    f.putInt(0);
    // The inverted flag, off here.
    f.putByte(0);
    f.putInt(count);
    f.put(Flt(1));  // one point where more are announced
    f.pos(0);
    TerraceModule t;
    EXPECT_EXIT(t.read(f), ::testing::ExitedWithCode(255),
                XNTest::ExactText("Input file is damaged\nFile: \"noise/Source/NoiseTerrace\"\nLine: "));
  }
}

TEST(NoiseTransforms, TerraceReadSortsManyPointsLikeAddingThemOneByOne) {
  // Points in a scrambled order with repeats; a few hundred also go through addControlPoint.
  auto scrambled = [](Int count) {
    std::vector<Dbl> points;
    // The first values are -8 and 5.375, and the range is -8 to 7.75 in steps of 1/64, which a
    // float holds exactly. Repeats start at i = 1009. The product stays within 32 bits for the
    // counts used (39999 * 7919 is about 317 million), but not for counts far beyond 271000.
    for (Int i = 0; i < count; i++) points.push_back(XNTest::F32(Dbl((i * 7919) % 1009) / 64.0 - 8.0));
    return points;
  };
  for (Int count : {300, 40000}) {
    SCOPED_TRACE(count);
    const std::vector<Dbl> points = scrambled(count);
    File f;
    CommonPart(f);
    f.putInt(0);
    f.putByte(1);
    f.putInt(count);
    for (Dbl p : points) f.put(Flt(p));
    f.pos(0);
    TerraceModule read;
    read.read(f);
    // The reader must have used up the whole record, no more and no less.
    EXPECT_TRUE(f.end());
    EXPECT_TRUE(read.isTerracesInverted());
    std::vector<Dbl> sorted = points;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(Points(read), sorted);
    // For the large count std::sort is the sole reference; adding point by point is compared for
    // the small one.
    if (count <= 300) {
      TerraceModule added;
      for (Dbl p : points) added.addControlPoint(p);
      EXPECT_EQ(Points(read), Points(added));
    }
  }
}

TEST(NoiseTransforms, TerraceReadEmptiesThePointsEvenForAnotherVersion) {
  File f;
  CommonPart(f);
  // A version the reader does not know, with nothing after it. The two points added below must
  // still be gone afterwards.
  f.putInt(1);
  f.pos(0);
  TerraceModule t;
  t.addControlPoint(1);
  t.addControlPoint(2);
  t.read(f);
  EXPECT_EQ(t.getControlPoints().elms(), 0);
}

TEST(NoiseTransforms, GoldenGrids) {
  PerlinModule a, b, c;
  // Different seeds keep the two sources and the control of the select apart.
  b.setSeed(1);
  c.setSeed(2);
  c.setFrequency(0.5);
  ScaleBiasModule scale_bias;
  scale_bias.setSourceModule(0, &a);
  scale_bias.setScale(-1.5);
  scale_bias.setBias(0.25);
  ScalePointModule scale_point;
  scale_point.setSourceModule(0, &a);
  scale_point.setScale(0.5, 2, -1.25);
  TranslatePointModule translate_point;
  translate_point.setSourceModule(0, &a);
  translate_point.setTranslation(0.3, -1.7, 12.5);
  TerraceModule terrace;
  terrace.setSourceModule(0, &a);
  for (Dbl p : {-1.0, -0.2, 0.1, 0.8}) terrace.addControlPoint(p);
  TerraceModule inverted;
  inverted.setSourceModule(0, &a);
  for (Dbl p : {-0.5, 0.0, 0.5}) inverted.addControlPoint(p);
  inverted.invertTerraces();
  SelectModule select;
  select.setSourceModule(0, &a);
  select.setSourceModule(1, &b);
  select.setSourceModule(2, &c);
  select.setBounds(-0.3, 0.4);
  // Below half the range (0.35), so it is stored as given. The blends cover about [-0.45, -0.15]
  // and [0.25, 0.55], with source 1 alone in between.
  select.setEdgeFalloff(0.15);
  struct Case {
    Module *m;
    XNTest::GridSums sums;
  } cases[] = {
      {&scale_bias, {0x9c9dede65321db1eull, 0x7cee96d4ab586d6bull, 0x95c1c9533382cdeull}},
      {&scale_point, {0xf368ee910c2ee086ull, 0xbd9a696fd6c5e628ull, 0x7900a40df67b9390ull}},
      {&translate_point, {0x1a27f0cd26581e66ull, 0x99f752be487e70e3ull, 0xdfdf707b447b1954ull}},
      {&terrace, {0x8c41eaf8eb709e8dull, 0xb0f14b1aa7d9f09bull, 0x6370b343c83b4ea7ull}},
      {&inverted, {0x9b1a1b0d744c7d28ull, 0xc1c716712c830008ull, 0x765175ccb4b58927ull}},
      {&select, {0xa4311dc75b70caedull, 0x564b0a08e6f61f57ull, 0x14ea66a4599b056dull}},
  };
  for (const Case &k : cases) EXPECT_EQ(XNTest::GridChecksums(*k.m), k.sums) << k.m->getType();
}
