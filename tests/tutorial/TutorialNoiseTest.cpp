// The tutorial's noise entry points: loading a module file into the four globals (names in
// case-insensitive order, a missing file as nothing, a damaged one as nothing with a log line),
// where the 2-D generations sample, how gradient colours become heights and colours, the 3-D
// columns and carving, and the fatal stops of bad files and settings with their exact texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "NoiseConstant.h"
#include "NoiseReader.h"
#include "engine/file/FileTestSupport.h"
#include "image/Image.h"
#include "noise/NoiseTestSources.h"
#include "support/ExactText.h"
#include "support/LogCapture.h"
#include "support/StrText.h"
#include "support/TestPaths.h"
#include "support/TutorialNoiseScope.h"

using namespace XN;
using namespace noise;
using XNTest::GradientOf;
using XNTest::PutModule;

namespace {
// Remembers every 2-D point it is evaluated at; its value is the point's y.
struct YProbeParams : SlotModule<0> {
  mutable std::mutex lock;
  mutable std::vector<std::pair<Dbl, Dbl>> points;
};
template <typename BASE> struct YProbeElement : BASE {
  const YProbeParams &m;
  YProbeElement(const Pipeline<BASE> &, const ULong *, const YProbeParams &module) : m(module) {}
  Dbl getValue(typename BASE::Point p, CacheEntry *) const override {
    const Dbl *c = Coordinates(p);
    std::lock_guard<std::mutex> hold(m.lock);
    m.points.emplace_back(c[0], BASE::Dimensions > 1 ? c[1] : 0);
    return BASE::Dimensions > 1 ? c[1] : 0;
  }
};
struct YProbeModule : ModuleElements<YProbeParams, YProbeElement> {};

ConstantModule *Constant(Dbl v) {
  auto *m = new ConstantModule;
  m->setValue(v);
  return m;
}

Image Filled(Int w, Int h, Int d, IMAGE_TYPE type) {
  Image image(w, h, d, type, IMAGE_MODE_MEMORY, 1);
  for (Int z = 0; z < d; z++)
    for (Int y = 0; y < h; y++)
      for (Int x = 0; x < w; x++) image.setColor3D(x, y, z, Color(1, 2, 3, 4));
  return image;
}

const Color Red(255, 0, 0, 255), Green(0, 255, 0, 255), Blue(0, 0, 255, 255), White(255, 255, 255, 255), Untouched(1, 2, 3, 4);
}  // namespace

TEST(TutorialNoiseTest, LoadReplacesGraphGradientsAndScaleAndMissingFileLoadsNothing) {
  XNTest::TutorialNoiseScope scope;
  XNTest::TempFolder folder;
  ModuleMap map;
  for (const char *name : {"Test1", "gamma", "Beta", "alpha"}) PutModule(map, name, Constant(0.5));
  const Memb<Gradient> colour = GradientOf({{-1, Color(1, 2, 3, 4)}, {1, Color(5, 6, 7, 8)}});
  const Memb<Gradient> height = GradientOf({{0.25, Color(9, 9, 9, 9)}});
  const Str file = folder.file("Test.modules", XNTest::ModulesFile(map, colour, height, 0.75f));

  NoiseLoadModules(file);
  Memc<Str> names = NoiseModuleNames();
  ASSERT_EQ(names.elms(), 4);
  const char16_t *order[] = {u"alpha", u"Beta", u"gamma", u"Test1"};
  for (Int i = 0; i < 4; i++) EXPECT_EQ(XNTest::Chars(names[i]), std::u16string(order[i]));
  const ModuleOverload *test1 = NoiseModuleMap.find(Str("test1"));
  ASSERT_TRUE(test1 && test1->module);
  EXPECT_EQ(XNTest::Chars(test1->name), u"Test1");
  EXPECT_EQ(XNTest::Chars(test1->typeName), XNTest::Chars(Str(TypeNames[MODULE_CONSTANT - 1])));
  ASSERT_EQ(NoiseColorGradient.elms(), 2);
  EXPECT_EQ(NoiseColorGradient[1].position, 1.0);
  EXPECT_EQ(NoiseColorGradient[1].color, Color(5, 6, 7, 8));
  ASSERT_EQ(NoiseHeightGradient.elms(), 1);  // one point loads; only a generation refuses it
  EXPECT_EQ(NoisePlaneScale, 0.75f);

  NoiseLoadModules(folder.file("Cut.modules", XNTest::ModulesFile(map, colour, Memb<Gradient>(), 0.5f)));
  EXPECT_EQ(NoiseModuleMap.elms(), 4);
  EXPECT_EQ(NoiseHeightGradient.elms(), 0);
  EXPECT_EQ(NoisePlaneScale, 0.5f);

  NoiseLoadModules(Str(folder.path.c_str()) + u"/Missing.modules");
  EXPECT_EQ(NoiseModuleMap.elms(), 0);
  EXPECT_EQ(NoiseModuleNames().elms(), 0);
  EXPECT_EQ(NoiseColorGradient.elms(), 0);
  EXPECT_EQ(NoiseHeightGradient.elms(), 0);
  EXPECT_EQ(NoisePlaneScale, 0.0f);
}

// A module file cut short, emptied, with a bit flipped or of random bytes loads as nothing, as a
// missing one does, and says so in one log line naming the file and the reason; nothing stops,
// and the generations then leave their images as they were (flat terrain).
TEST(TutorialNoiseTest, DamagedFilesLoadNothingAndTheLogNamesThemAndWhy) {
  XNTest::TutorialNoiseScope scope;
  XNTest::TempFolder folder;
  const XNTest::Bytes whole = XNTest::ReadBytes(std::string(XNTest::TestSources) + "/tutorial/Test.modules");
  ASSERT_GT(whole.size(), 256u);
  Long graph_end = 0;  // where the gradient lists begin
  {
    ModuleMap scratch;
    File f;
    ASSERT_TRUE(f.readMem(whole.data(), Int(whole.size())));
    NoiseReader(f, scratch);
    graph_end = f.pos();
  }
  auto cut = [&](size_t n) { return XNTest::Bytes(whole.begin(), whole.begin() + Long(n)); };
  auto flipped = [&](Long at, Byte bit) {
    XNTest::Bytes b = whole;
    b[size_t(at)] ^= bit;
    return b;
  };
  std::mt19937 random(20240521);
  XNTest::Bytes noise(whole.size());
  for (Byte &b : noise) b = Byte(random());
  noise[0] = GraphFileVersion;  // past the version, into the records
  const struct {
    const char *what;
    XNTest::Bytes bytes;
    const char *reason;
  } cases[] = {
      {"cut to 256 bytes", cut(256), "Input file is damaged"},
      {"empty", {}, "Input file has wrong version"},
      {"version bit flipped", flipped(0, 0x02), "Input file has wrong version"},
      {"record count bit flipped", flipped(4, 0x40), "Input file is damaged"},
      {"type id bit flipped", flipped(5, 0x20), "Invalid module type ID"},
      {"gradient count bit flipped", flipped(graph_end, 0x40), "Gradients or plane scale cut short"},
      {"plane scale cut short", cut(whole.size() - 2), "Gradients or plane scale cut short"},
      {"random bytes", noise, ""},  // whatever the walk meets first
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    XNTest::LogCapture log;
    NoiseModuleMap.deleteModules();
    NoiseLoadModules(folder.file("Damaged.modules", whole));
    ASSERT_GT(NoiseModuleMap.elms(), 1);  // the whole file loads, quietly
    EXPECT_EQ(log.text(), "");

    const Str name = folder.file("Damaged.modules", c.bytes);
    NoiseLoadModules(name);
    EXPECT_EQ(NoiseModuleMap.elms(), 0);
    EXPECT_EQ(NoiseModuleNames().elms(), 0);
    EXPECT_EQ(NoiseColorGradient.elms(), 0);
    EXPECT_EQ(NoiseHeightGradient.elms(), 0);
    EXPECT_EQ(NoisePlaneScale, 0.0f);
    const std::string line = "Module file \"" + XNTest::Narrow(static_cast<CChar *>(name)) + "\" not loaded: " + c.reason;
    const std::string text = log.text();
    EXPECT_EQ(text.rfind(line, 0), 0u) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    Image image = Filled(4, 4, 1, IMAGE_F32);
    const Flt before = image.pixelF(3, 3);
    NoiseGenerate2D(VecI2(0, 0), image, Str("Test1"));
    EXPECT_EQ(image.pixelF(3, 3), before);
  }
}

TEST(TutorialNoiseTest, PlaneSamplesTheCellFromItsLowestRowUpAndNotItsUpperEdges) {
  XNTest::TutorialNoiseScope scope;
  YProbeModule &probe = PutModule(NoiseModuleMap, "Probe", new YProbeModule);
  NoiseHeightGradient = GradientOf({{-0.5, Color(0, 0, 0, 0)}, {0, Color(255, 255, 255, 255)}});
  NoisePlaneScale = 0.5f;
  Image image(128, 128, 1, IMAGE_F32, IMAGE_MODE_MEMORY, 1);
  NoiseGenerate2D(VecI2(0, 0), image, Str("probe"));

  std::vector<std::pair<Dbl, Dbl>> points = probe.points, expected;
  for (Int r = 0; r < 128; r++)
    for (Int c = 0; c < 128; c++) expected.emplace_back(c * 0.5 / 128, -0.5 + r * 0.5 / 128);
  std::sort(points.begin(), points.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(points, expected);
  // Row 0 holds y = -0.5 (the gradient's first colour, all zero); heights grow row by row.
  EXPECT_EQ(image.pixelF(5, 0), 0.0f);
  EXPECT_LT(image.pixelF(5, 1), image.pixelF(5, 2));
  EXPECT_EQ(image.pixelF(5, 2), image.pixelF(100, 2));
}

TEST(TutorialNoiseTest, GradientColoursBecomeHeightsAndSwappedColours) {
  XNTest::TutorialNoiseScope scope;
  PutModule(NoiseModuleMap, "Test1", Constant(0.3));
  struct Case {
    Color colour;
    Flt height;
  } cases[] = {{Color(255, 0, 0, 255), 0.295f}, {Color(0, 0, 255, 255), 0.31f}, {Color(0, 255, 0, 0), 0.125f}};
  for (const Case &c : cases) {
    NoiseHeightGradient = GradientOf({{-1, c.colour}, {1, c.colour}});
    Image heights = Filled(9, 7, 1, IMAGE_F32);
    NoiseGenerate2D(VecI2(-3, 2), heights, Str("Test1"));
    for (Int y = 0; y < 7; y++)
      for (Int x = 0; x < 9; x++) ASSERT_FLOAT_EQ(heights.pixelF(x, y), c.height) << x << ", " << y;
  }

  NoiseColorGradient = GradientOf({{0, Color(10, 20, 30, 40)}, {0.5, Color(10, 20, 30, 40)}});
  Image colours = Filled(5, 6, 1, IMAGE_R8G8B8A8);
  NoiseGenerateColor(VecI2(1, 1), colours, Str("TEST1"));
  for (Int y = 0; y < 6; y++)
    for (Int x = 0; x < 5; x++) ASSERT_EQ(colours.color(x, y), Color(30, 20, 10, 40));

  // A name the map does not hold: the images keep their content.
  Image kept = Filled(4, 4, 1, IMAGE_R8G8B8A8);
  NoiseGenerateColor(VecI2(0, 0), kept, Str("Test2"));
  NoiseGenerate3D(VecI(0, 0, 0), kept, Str("Test2"), true);
  EXPECT_EQ(kept.color(3, 3), Untouched);
}

TEST(TutorialNoiseTest, VolumeColumnsLayerFromTheirHeightAndCarvingNeedsMoreThanPointEight) {
  XNTest::TutorialNoiseScope scope;
  // Below ground: one red voxel per column, at pos.y + 1.
  PutModule(NoiseModuleMap, "Test1", Constant(0.9));
  Image below = Filled(3, 6, 2, IMAGE_R8G8B8A8);
  NoiseGenerate3D(VecI(4, -1, 7), below, Str("Test1"), false);
  for (Int x = 0; x < 3; x++)
    for (Int z = 0; z < 2; z++)
      for (Int y = 0; y < 6; y++) ASSERT_EQ(below.color3D(x, y, z), y == 0 ? Red : Untouched);
  below = Filled(3, 6, 2, IMAGE_R8G8B8A8);
  NoiseGenerate3D(VecI(0, -2, 0), below, Str("Test1"), false);  // the marker lies below the image
  EXPECT_EQ(below.color3D(1, 0, 1), Untouched);

  // n = trunc(v x Flt(16 x 12.048...) + Flt(16 x 0.83)) = 12 for a height of 16: red 0-3, blue
  // 4-6, green 7-11, nothing above.
  NoiseModuleMap.deleteModules();
  PutModule(NoiseModuleMap, "Test1", Constant((12.5 - 13.28) / 192.77108433734937));
  Image column = Filled(2, 16, 2, IMAGE_R8G8B8A8);
  NoiseGenerate3D(VecI(0, 0, 0), column, Str("Test1"), false);
  for (Int y = 0; y < 16; y++) {
    const Color want = y < 4 ? Red : y < 7 ? Blue : y < 12 ? Green : Untouched;
    EXPECT_EQ(column.color3D(1, y, 0), want) << y;
  }

  // value = w y (the point's y): at y / 5, 4 / 5 gives exactly 0.8 with w = 1, which does not
  // carve; w = 1.25 carves the top layer only. The column sample (y = 1) fills every layer red.
  for (Dbl w : {1.0, 1.25}) {
    NoiseModuleMap.deleteModules();
    PutModule(NoiseModuleMap, "Test1", new XNTest::LinearSource(0, 0, w, 0));
    Image carved = Filled(2, 5, 2, IMAGE_R8G8B8A8);
    NoiseGenerate3D(VecI(0, 0, 0), carved, Str("Test1"), true);
    for (Int y = 0; y < 5; y++) EXPECT_EQ(carved.color3D(1, y, 1), y == 4 && w > 1 ? White : Red) << w << " " << y;
  }
}

using TutorialNoiseDeathTest = ::testing::Test;

TEST(TutorialNoiseDeathTest, BadFilesAndSettingsStopWithTheLibrarysTexts) {
  XNTest::TutorialNoiseScope scope;
  XNTest::TempFolder folder;
  ModuleMap map;
  PutModule(map, "Test1", Constant(0.5));
  const Memb<Gradient> two = GradientOf({{-1, Color(0, 0, 0, 255)}, {1, Color(255, 255, 255, 255)}});

  ModuleMap none;
  PutModule(none, "none", Constant(0.5));
  const Str none_file = folder.file("None.modules", XNTest::ModulesFile(none, two, two, 0.125f));
  EXPECT_EXIT(NoiseLoadModules(none_file), ::testing::ExitedWithCode(255),
              XNTest::ExactText("Can't create object in 'Map' from key"));

  // A one-point height gradient loads; the generation stops.
  const Str one_point = folder.file("One.modules", XNTest::ModulesFile(map, two, GradientOf({{0, Color(1, 1, 1, 1)}}), 0.125f));
  EXPECT_EXIT(
      {
        NoiseLoadModules(one_point);
        std::fprintf(stderr, "loaded\n");
        Image image(4, 4, 1, IMAGE_F32, IMAGE_MODE_MEMORY, 1);
        NoiseGenerate2D(VecI2(0, 0), image, Str("Test1"));
      },
      ::testing::ExitedWithCode(255),
      "^loaded\n" + XNTest::ExactText("gradients are below 2, illegal operation\nFile: \"noise/Source/NoiseGradientRender\"\nLine: 28\n"));

  const Str scale0 = folder.file("Scale0.modules", XNTest::ModulesFile(map, two, two, 0.0f));
  EXPECT_EXIT(
      {
        NoiseLoadModules(scale0);
        Image image(4, 4, 1, IMAGE_F32, IMAGE_MODE_MEMORY, 1);
        NoiseGenerate2D(VecI2(0, 0), image, Str("Test1"));
      },
      ::testing::ExitedWithCode(255), XNTest::ExactText("lowerbound.x is higher than upperbound.x"));
}
