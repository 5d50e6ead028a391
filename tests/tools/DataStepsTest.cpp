// The data tool's steps run inside the test program, so the sanitizer builds check their code
// (the build's data folder may come from an optimised tools build): they write the build's data
// files byte for byte, and the engine archive packed from the build's data folder holds each of
// its files whole. The generated panel images load with their slice data.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "AntiAliasImages.h"
#include "DataSteps.h"
#include "DefaultSkin.h"
#include "EnginePak.h"
#include "EngineSkin.h"
#include "GuiPictures.h"
#include "PanelImages.h"
#include "engine/file/FileTestSupport.h"
#include "engine/image/MemoryDeviceScope.h"
#include "file/Pak.h"
#include "gui/PanelImage.h"
#include "string/Utf8.h"
#include "support/TestPaths.h"

using namespace XN;

namespace {
// Lists of the data tool's file names.
using NameList = std::span<const CChar *const>;
const std::string DataFolder = std::string(XNTest::DataDir) + "/";
const std::string SkinName = static_cast<CChar8 *>(UTF8(Str(DefaultSkinName)));
std::string PanelName(Int i) { return static_cast<CChar8 *>(UTF8(Str(PanelImageNames[i]))); }
const std::string CheckPanelName = PanelName(4);
}  // namespace

TEST(DataSteps, WriteTheBuildsDataFilesByteForByte) {
  XNTest::MemoryDeviceScope images;
  XNTest::TempFolder out;
  ASSERT_TRUE(DataStepsWrite(XNTest::Name(out.path + "/")));
  std::vector<std::string> names = {"Gfx/Fx/color palette.gfx", "Gfx/Fx/MLAA Area.gfx", "Gfx/Fx/SMAA Area LA.gfx", "Gfx/Fx/SMAA Search L.gfx",
                                    "Gui/Font.font", "Gui/Text.txds", "Gui/Demo.gobj", "Modules/Test.modules",
                                    "Grass.gfx", "GrassNrm.gfx", "Dirt.gfx", "DirtNrm.gfx"};
  for (const auto &written : {NameList(PanelImageNames), NameList(GuiPictureNames), NameList(EngineSkinNames)})
    for (CChar *name : written) names.push_back(static_cast<CChar8 *>(UTF8(Str(name))));
  for (const std::string &name : names) {
    SCOPED_TRACE(name);
    const XNTest::Bytes built = XNTest::ReadBytes(DataFolder + name);
    ASSERT_FALSE(built.empty());
    EXPECT_EQ(XNTest::ReadBytes(out / name), built);
  }
}

TEST(DataSteps, EnginePakHoldsTheDataFolderFilesWhole) {
  XNTest::TempFolder out;
  ASSERT_TRUE(EnginePakStep(XNTest::Name(DataFolder), XNTest::Name(out / "Engine.pak")));
  Pak pak;
  ASSERT_TRUE(pak.load(XNTest::Name(out / "Engine.pak")));
  for (const std::string name : {"Shader/GL/Main", "Gfx/Fx/color palette.gfx", "Gfx/Fx/MLAA Area.gfx", "Gfx/Fx/SMAA Area LA.gfx",
                                 "Gfx/Fx/SMAA Search L.gfx", "Gui/Font.font", "Gui/Demo.gobj", SkinName.c_str(), CheckPanelName.c_str()}) {
    SCOPED_TRACE(name);
    const PakFile *entry = pak.find(XNTest::Name(name));
    ASSERT_NE(entry, nullptr);
    File f;
    ASSERT_TRUE(f.readEntry(*entry, pak));
    XNTest::Bytes bytes(size_t(f.size()));
    ASSERT_TRUE(f.get(bytes.data(), Int(bytes.size())));
    EXPECT_EQ(bytes, XNTest::ReadBytes(DataFolder + name));
  }
  // A data folder without the files packs nothing.
  XNTest::TempFolder empty;
  EXPECT_FALSE(EnginePakStep(XNTest::Name(empty.path + "/"), XNTest::Name(empty / "Engine.pak")));
}

TEST(DataSteps, PanelImagesLoadAsTexturesWithSlices) {
  XNTest::MemoryDeviceScope images;
  for (Int i = 0; i < Int(std::size(PanelImageNames)); i++) {
    SCOPED_TRACE(PanelName(i));
    PanelImage p;
    ASSERT_TRUE(p.load(XNTest::Name(DataFolder + PanelName(i))));
    EXPECT_EQ(p.mode(), IMAGE_MODE_TEXTURE);
    EXPECT_EQ(p.mipMaps(), 1);
    EXPECT_GE(p.size().x, 32);
    EXPECT_GT(p.row_v.x, 0);
    EXPECT_GT(p.min_size.y, 0);
  }
}

TEST(DataSteps, MlaaAreasFollowTheEdgesCourse) {
  struct Case {
    Int e1, e2, d1, d2;
    Vec2 area;  // on the first side, on the second
  };
  const Case cases[] = {
      {0, 0, 3, 5, {0, 0}},               // a straight line: nothing to blend
      {3, 0, 0, 0, {0, 0}},               // crossings on both sides count as none
      {2, 1, 0, 0, {0.125f, 0.125f}},     // a one-pixel step: from -1/2 to +1/2 across the pixel
      {1, 1, 0, 1, {0.25f, 0}},           // a U over two pixels: 1/2 down to 0 at the middle
      {1, 0, 0, 3, {0.4375f, 0}},         // an L over four pixels
      {2, 0, 1, 2, {0, 0.5f * (0.75f + 0.5f) * 0.5f}},
  };
  for (const Case &c : cases) {
    Vec2 a = MlaaArea(c.e1, c.e2, c.d1, c.d2);
    EXPECT_NEAR(a.x, c.area.x, 1e-4f) << c.e1 << c.e2 << " " << c.d1 << " " << c.d2;
    EXPECT_NEAR(a.y, c.area.y, 1e-4f) << c.e1 << c.e2 << " " << c.d1 << " " << c.d2;
  }
  // Mirrored lines give the same areas; the other side's crossings swap them.
  for (Int d1 = 0; d1 < 33; d1 += 4)
    for (Int d2 = 0; d2 < 33; d2 += 5) {
      Vec2 a = MlaaArea(1, 2, d1, d2), mirrored = MlaaArea(2, 1, d2, d1), other = MlaaArea(2, 1, d1, d2);
      EXPECT_NEAR(a.x, mirrored.x, 1e-5f);
      EXPECT_NEAR(a.y, mirrored.y, 1e-5f);
      EXPECT_NEAR(a.x, other.y, 1e-5f);
      EXPECT_NEAR(a.y, other.x, 1e-5f);
    }
}

// A diagonal step's areas: the pixel above its top edge's, the stepping pixel's.
TEST(DataSteps, SmaaDiagonalAreasFollowTheLinesCourse) {
  struct Case {
    Int e1, e2, d1, d2;
    Vec2 area;
  };
  const Case cases[] = {
      {0, 0, 3, 5, {0.125f, 0.125f}},  // straight through the steps' middles: a corner each
      {3, 3, 0, 9, {0.125f, 0.125f}},  // runs on both ways at both ends: as straight
      {1, 2, 0, 7, {0, 0.4375f}},      // a line shallower than the diagonal: lower at its first end,
      {1, 2, 7, 0, {0.4375f, 0}},      //   higher at its last, through the middle of eight steps
      {1, 2, 3, 4, {0.0804f, 0.1429f}},
      {2, 1, 0, 7, {0.4444f, 0.0069f}},  // the other way round
      {1, 1, 0, 1, {0, 0.25f}},          // bent: lower at both ends, on the steps at the middle
  };
  for (const Case &c : cases) {
    Vec2 a = SmaaDiagonalArea(c.e1, c.e2, c.d1, c.d2);
    EXPECT_NEAR(a.x, c.area.x, 1e-3f) << c.e1 << c.e2 << " " << c.d1 << " " << c.d2;
    EXPECT_NEAR(a.y, c.area.y, 1e-3f) << c.e1 << c.e2 << " " << c.d1 << " " << c.d2;
  }
  // Along a line the stepping pixel's share falls and the one above's rises.
  for (Int d1 = 0; d1 < 15; d1++) {
    EXPECT_GE(SmaaDiagonalArea(1, 2, d1, 15 - d1).y, SmaaDiagonalArea(1, 2, d1 + 1, 14 - d1).y);
    EXPECT_LE(SmaaDiagonalArea(1, 2, d1, 15 - d1).x, SmaaDiagonalArea(1, 2, d1 + 1, 14 - d1).x);
  }
}

// Bits: 1 nearer pixel, 2 farther, 4 nearer on the first side, 8 farther on the first side.
TEST(DataSteps, SmaaSearchStepsStopAtTheLinesEndAndAtCrossings) {
  struct Case {
    Int dir, line, crossing, step;
  };
  const Case cases[] = {
      {0, 3, 0, 3},   {1, 3, 0, 3},   // the line through both, no crossing: on
      {0, 15, 0, 3},  {1, 15, 0, 3},  // the first side's row does not count for the line
      {0, 0, 0, 0},   {1, 2, 0, 0},   // no line at the nearer pixel
      {0, 1, 0, 1},   {1, 1, 0, 1},   // the line ends after the nearer pixel
      {0, 3, 4, 1},   {1, 3, 4, 0},   // a crossing at the nearer pixel: it is the last one, or none is
      {0, 3, 1, 1},   {1, 3, 1, 0},   //   on either side
      {0, 3, 8, 2},   {1, 3, 2, 1},   // a crossing at the farther pixel
  };
  for (const Case &c : cases) EXPECT_EQ(SmaaSearchStep(c.dir, c.line, c.crossing), c.step) << c.dir << " " << c.line << " " << c.crossing;
}
