/*
 * Checks that display settings clamp what they are given, store it, and pass it on to shader
 * parameters or to callbacks. The fixture defines the parameters before each test and removes them
 * afterwards; a setter is then called, and the test compares both the getter's value and the
 * floats found in the parameter. Stored and written values may differ, because some settings are
 * inverted, combined or bounded on the way to the shader.
 */
#include "graphics/DisplaySettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "graphics/Display.h"
#include "graphics/ShaderParam.h"

using namespace XN;

namespace {
// A settings object of its own (D's settings stay untouched), with the parameters defined.
class TestSettings : public DisplaySettings {};

// A parameter that a new case reads has to be listed here, so that SetUp gives it data for At to
// read.
const char *const SettingParams[] = {"AmbColor", "AmbContrast", "AmbRange", "AmbScale", "AmbBias", "BloomOriginal",
                                     "BloomScale", "BloomCut", "BloomContrast", "MotionScale_2", "DofPower", "DofZ",
                                     "DofRange", "HdrExposure", "HdrContrast", "HdrMaxDark", "HdrMaxBright",
                                     "TesselationDensity", "GrassRangeMulAdd"};

class DisplaySettingsParams : public testing::Test {
 protected:
  void SetUp() override {
    for (const char *name : SettingParams) ShaderParams.get(Str8(name))->define(16, 16, 0);
  }
  // ShaderParams is shared by the whole program, so the definitions must not leak into other
  // tests.
  void TearDown() override {
    for (const char *name : SettingParams) ShaderParams.removeKey(Str8(name));
  }
  // The index counts floats of 4 bytes; with the size of 16 used in SetUp it has to stay within 0
  // to 3.
  static Flt At(CChar8 *name, Int i = 0) {
    Flt f;
    std::memcpy(&f, FindShaderParam(name)->data + i * 4, 4);
    return f;
  }
  TestSettings s;
};

// Counters for the callbacks below. They are globals and keep their values between tests, so a
// test zeroes them before it counts.
Int SettingsRefreshes = 0, SettingsCleans = 0;
void CountSettingsRefresh() { SettingsRefreshes++; }
void CountSettingsClean() { SettingsCleans++; }
}  // namespace

TEST_F(DisplaySettingsParams, SettersClampStoreAndWriteTheirParameter) {
  const Flt nan = std::numeric_limits<Flt>::quiet_NaN();
  // The stored value is what the getter returns, the written one what the shader sees. Contrast 0
  // is stored as 0.000035 so that its reciprocal stays finite, while a depth-of-field range of 0
  // is stored as 0 and bounded just in the parameter. NaN ends up as 0.
  struct Case {
    const char *name;
    // Setter and getter share a name; the types of these two members pick the right overload when
    // the table is filled.
    void (DisplaySettings::*set)(Flt);
    Flt (DisplaySettings::*get)() const;
    Flt in, stored;
    CChar8 *param;
    Flt written;
  } cases[] = {
      {"hdrContrast 0", &DisplaySettings::hdrContrast, &DisplaySettings::hdrContrast, 0, 0.000035f, "HdrContrast", 1 / 0.000035f},
      {"hdrContrast 0.5", &DisplaySettings::hdrContrast, &DisplaySettings::hdrContrast, 0.5f, 0.5f, "HdrContrast", 2},
      {"dofRange 0", &DisplaySettings::dofRange, &DisplaySettings::dofRange, 0, 0, "DofRange", 0.000035f},
      {"bloomOriginal -1", &DisplaySettings::bloomOriginal, &DisplaySettings::bloomOriginal, -1, 0, "BloomOriginal", 0},
      {"bloomOriginal NaN", &DisplaySettings::bloomOriginal, &DisplaySettings::bloomOriginal, nan, 0, "BloomOriginal", 0},
      {"ambScale 0", &DisplaySettings::ambScale, &DisplaySettings::ambScale, 0, 0.05f, "AmbScale", 0.05f},
      {"ambBias 3", &DisplaySettings::ambBias, &DisplaySettings::ambBias, 3, 1, "AmbBias", 1},
      {"dofPower -2", &DisplaySettings::dofPower, &DisplaySettings::dofPower, -2, 0, "DofPower", 0},
      {"motionScale 0.5", &DisplaySettings::motionScale, &DisplaySettings::motionScale, 0.5f, 0.5f, "MotionScale_2", 0.25f},
      {"tesselationDensity 0", &DisplaySettings::tesselationDensity, &DisplaySettings::tesselationDensity, 0, 0.0002f, "TesselationDensity", 0.0002f},
      {"hdrMaxBright -1", &DisplaySettings::hdrMaxBright, &DisplaySettings::hdrMaxBright, -1, 0, "HdrMaxBright", 0},
  };
  for (const Case &c : cases) {
    (s.*c.set)(c.in);
    EXPECT_FLOAT_EQ((s.*c.get)(), c.stored) << c.name;
    EXPECT_FLOAT_EQ(At(c.param), c.written) << c.name;
  }
  // Bloom cut and contrast combine values.
  s.bloomCut(0.5f);
  // The parameter holds cut times scale, 0.5 x 2 = 1, so a change of the scale has to write
  // BloomCut again.
  s.bloomScale(2);
  EXPECT_FLOAT_EQ(At("BloomCut"), 1);
  s.bloomContrast(3);
  EXPECT_FLOAT_EQ(At("BloomContrast", 0), 3);
  EXPECT_FLOAT_EQ(At("BloomContrast", 1), -1);
  // Each component is clamped to 0 to 2, and the parameter's fourth float is set to 1.
  s.ambColor(Vec(-1, 1, 5));
  EXPECT_EQ(s.ambColor(), Vec(0, 1, 2));
  EXPECT_FLOAT_EQ(At("AmbColor", 3), 1);
  s.ambRange(Vec2(0, 4));
  EXPECT_EQ(s.ambRange(), Vec2(0.01f, 4));
}

TEST_F(DisplaySettingsParams, GrassRangeWritesItsFade) {
  // A range of 0 would divide by zero in the fade, so the pair (0, 1) is written instead, which is
  // 1 at every distance.
  s.grassRange(0);
  EXPECT_EQ(s.grassRange2(), 0);
  EXPECT_FLOAT_EQ(At("GrassRangeMulAdd", 0), 0);
  EXPECT_FLOAT_EQ(At("GrassRangeMulAdd", 1), 1);
  // The fade runs over squared distance from 0.8 of the range to the full range: 8 squared is 64
  // and 10 squared is 100, hence the divisor 36. The result is 0 at 64 and 1 at 100.
  s.grassRange(10);  // q = 64: (1 / 36, -64 / 36)
  EXPECT_EQ(s.grassRange2(), 100);
  EXPECT_FLOAT_EQ(At("GrassRangeMulAdd", 0), 1.0f / 36);
  EXPECT_FLOAT_EQ(At("GrassRangeMulAdd", 1), -64.0f / 36);
}

TEST_F(DisplaySettingsParams, CreateWritesEveryStoredValue) {
  TestSettings fresh;
  // No setter has run on this object, so the parameters must receive the defaults, such as the
  // grass range 50 with 2500 and 1600 as its squared limits.
  fresh.writeShaderParams();
  EXPECT_FLOAT_EQ(At("HdrContrast"), 1 / 0.2f);
  EXPECT_FLOAT_EQ(At("BloomCut"), 0.3f * 0.6f);
  EXPECT_FLOAT_EQ(At("AmbColor", 0), 0.4f);
  EXPECT_FLOAT_EQ(At("DofRange"), 30);
  EXPECT_FLOAT_EQ(At("GrassRangeMulAdd", 0), 1 / (2500 - 1600.0f));
}

TEST(DisplaySettings, ClampedStoresAndReactions) {
  TestSettings s;
  s.shadowMapNum(0);
  EXPECT_EQ(s.shadowMapNum(), 1);
  s.antiAlias(9);
  EXPECT_EQ(s.antiAlias(), 3);
  s.eyeAdaptSpeed(0.5f);
  EXPECT_EQ(s.eyeAdaptSpeed(), 1);
  s.textureReduction(-3);
  EXPECT_EQ(s.textureReduction(), 0);
  s.shadowFrac(2);
  EXPECT_EQ(s.shadowFrac(), 1);

  // Technique settings refresh on a change only, and only with a device; precision settings
  // rebuild the renderer's targets on a change.
  s.refreshMeshes = CountSettingsRefresh;
  s.rtClean = CountSettingsClean;
  SettingsRefreshes = SettingsCleans = 0;
  s.bumpMode(7);
  EXPECT_EQ(s.bumpMode(), 3);
  EXPECT_EQ(SettingsRefreshes, 0);  // no device
  // The second call repeats the value and must not count, so these three calls give two cleans.
  s.highPrecColRT(true);
  s.highPrecColRT(true);
  s.highPrecLumRT(true);
  EXPECT_EQ(SettingsCleans, 2);
  EXPECT_TRUE(s.highPrecColRT());
}
