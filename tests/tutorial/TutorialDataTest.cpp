// The tutorial's module file as the data tool writes it: byte for byte the committed fixture
// (so a change of the file's form fails here), loaded by NoiseLoadModules with its seven
// modules, both gradients and the scale 0.125, and "Test1" within its band: every volume
// column's filled height in 0 to 63 and the heights of an area in 0 to 0.56.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "image/Image.h"
#include "support/Bytes.h"
#include "support/TutorialNoiseScope.h"

using namespace XN;

namespace {
XNTest::Bytes FileBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return XNTest::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
const std::string Built = std::string(XN_DATA_DIR) + "/Modules/Test.modules";
}  // namespace

TEST(TutorialDataTest, DataToolWritesTheCommittedModuleFile) {
  const XNTest::Bytes built = FileBytes(Built), fixture = FileBytes(std::string(XN_TEST_SOURCES) + "/tutorial/Test.modules");
  ASSERT_FALSE(fixture.empty());
  EXPECT_EQ(built, fixture);
}

TEST(TutorialDataTest, Test1StaysInItsBand) {
  XNTest::TutorialNoiseScope scope;
  NoiseLoadModules(Str(Built.c_str()));
  EXPECT_EQ(NoiseModuleNames().elms(), 7);
  ASSERT_NE(NoiseModuleMap.find(Str("test1")), nullptr);
  EXPECT_EQ(NoiseColorGradient.elms(), 5);
  ASSERT_EQ(NoiseHeightGradient.elms(), 2);
  EXPECT_EQ(NoisePlaneScale, 0.125f);

  const Color marker(1, 2, 3, 4);
  Image volume(64, 64, 64, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1);
  for (Int x = 0; x < 64; x++)
    for (Int z = 0; z < 64; z++) volume.setColor3D(x, 63, z, marker);
  NoiseGenerate3D(VecI(0, 0, 0), volume, Str("Test1"), false);
  Int filled = 0;
  for (Int x = 0; x < 64; x++)
    for (Int z = 0; z < 64; z++) {
      ASSERT_EQ(volume.color3D(x, 63, z), marker) << x << ", " << z;
      filled += volume.color3D(x, 0, z) == Color(255, 0, 0, 255);
    }
  EXPECT_GT(filled, 0);

  Image heights(65, 65, 1, IMAGE_F32, IMAGE_MODE_MEMORY, 1);
  Flt low = 1, high = 0;
  for (Int cell = -2; cell <= 2; cell++) {
    NoiseGenerate2D(VecI2(cell, -cell), heights, Str("Test1"));
    for (Int y = 0; y < 65; y++)
      for (Int x = 0; x < 65; x++) {
        low = std::min(low, heights.pixelF(x, y));
        high = std::max(high, heights.pixelF(x, y));
      }
  }
  EXPECT_GE(low, 0.0f);
  EXPECT_LE(high, 0.5601f);
  EXPECT_LT(low, high);
}
