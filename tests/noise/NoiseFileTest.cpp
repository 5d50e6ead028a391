// Module graph files: a graph of every module type saved and loaded back evaluates bit for bit
// like the graph it was saved from; hand-built files load and link by name whatever their
// order; the tail after the graph is left to the program; bad files stop with the library's
// texts, and the non-stopping check tells the same files apart first.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "NoiseAbsolute.h"
#include "NoiseAddition.h"
#include "NoiseBlend.h"
#include "NoiseCheckerboard.h"
#include "NoiseClamp.h"
#include "NoiseConstant.h"
#include "NoiseCurve.h"
#include "NoiseExponent.h"
#include "NoiseInvert.h"
#include "NoiseMaximum.h"
#include "NoiseMinimum.h"
#include "NoiseMultiply.h"
#include "NoisePerlin.h"
#include "NoisePower.h"
#include "NoiseReader.h"
#include "NoiseRidgedMulti.h"
#include "NoiseScaleBias.h"
#include "NoiseScalePoint.h"
#include "NoiseSelect.h"
#include "NoiseTerrace.h"
#include "NoiseTranslatePoint.h"
#include "NoiseTurbulence.h"
#include "NoiseVoronoi.h"
#include "NoiseWriter.h"
#include "file/File.h"
#include "support/ExactText.h"
#include "support/NoiseEval.h"
#include "support/RecordedBoxes.h"
#include "support/Bytes.h"

using namespace XN;
using XNTest::Bytes;
using namespace noise;

namespace {

// The value as the file keeps it.
Dbl F(Dbl v) { return Dbl(Flt(v)); }

// A graph file assembled byte by byte, without the writer.
struct Fixture {
  Bytes bytes;
  Fixture &u8(Byte b) {
    bytes.push_back(b);
    return *this;
  }
  Fixture &i32(Int v) {
    for (Int k = 0; k < 4; k++) u8(Byte(UInt(v) >> (8 * k)));
    return *this;
  }
  Fixture &f32(Flt v) {
    UInt bits;
    std::memcpy(&bits, &v, 4);
    return i32(Int(bits));
  }
  // A text of fewer than 64 characters: the signed length byte (+L for bytes, -L for 16-bit
  // units), then the characters.
  Fixture &text(const std::u16string &s) {
    Bool wide = false;
    for (char16_t c : s) wide |= c > 127;
    Int n = Int(s.size());
    u8(Byte(wide ? n : n ? 0x40 | (n - 1) : 0));
    for (char16_t c : s) {
      u8(Byte(c));
      if (wide) u8(Byte(c >> 8));
    }
    return *this;
  }
  // Type id, common part, source names; the payload follows.
  Fixture &record(Int type, const std::u16string &name, std::vector<std::u16string> sources = {}) {
    i32(type).i32(0).text(name).i32(Int(sources.size()));
    for (const auto &s : sources) text(s);
    return *this;
  }
  Fixture &perlin(Flt frequency, Int octaves, Int seed) {
    return i32(0).f32(frequency).i32(octaves).i32(seed).i32(1).f32(2).f32(0.5f).f32(2.12f);
  }
};
Fixture Graph(Int records) {
  Fixture f;
  f.u8(1).i32(records);
  return f;
}

std::u16string U(const Str &s) { return std::u16string(static_cast<CChar *>(s), size_t(s.length())); }

// Puts the module into the map under its name.
template <typename M> M *Put(ModuleMap &map, const char *name, M *module) {
  ModuleOverload &entry = *map.get(Str(name));
  entry.module = module;
  entry.name = name;
  entry.typeName = TypeNames[module->getType() - 1];
  module->mName = name;
  return module;
}
// Links the sources in slot order and keeps the source names in step.
void Link(Module *m, std::initializer_list<Module *> sources) {
  UInt slot = 0;
  for (Module *s : sources) {
    ASSERT_TRUE(m->setSourceModule(slot++, s));
    m->mSourceNames.New() = s->mName;
  }
}

Bytes Save(const ModuleMap &map) {
  File f;
  f.writeMem();
  NoiseWriter(f).write(map);
  return Bytes(f.memData(), f.memData() + f.size());
}

void Load(const Bytes &bytes, ModuleMap &map) {
  File f(bytes.data(), Int(bytes.size()));
  NoiseReader(f, map);
}

Module *Find(const ModuleMap &map, const Str &name) {
  const ModuleOverload *entry = map.find(name);
  return entry ? entry->module : nullptr;
}

ULong Bits(Dbl v) {
  ULong bits;
  std::memcpy(&bits, &v, 8);
  return bits;
}

const Dbl Points2D[][2] = {{0.3, -1.7}, {12.25, 5.5}, {-3.1, 0.77}, {101.9, -47.25}};
const Dbl Points3D[][3] = {{0.3, -1.7, 2.2}, {12.25, 5.5, -0.5}, {-3.1, 0.77, 40.125}};

// Every module of a equals the module of that name in b at the fixed points, bit for bit.
void ExpectSameValues(const ModuleMap &a, const ModuleMap &b) {
  ASSERT_EQ(a.elms(), b.elms());
  for (Int i = 0; i < a.elms(); i++) {
    Module *m = a[i]->module, *n = b.find(a[i]->name)->module;
    SCOPED_TRACE(std::string(TypeNames[m->getType() - 1]));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->getType(), m->getType());
    for (const auto &p : Points2D) EXPECT_EQ(Bits(XNTest::Eval2D(*n, p[0], p[1])), Bits(XNTest::Eval2D(*m, p[0], p[1])));
    for (const auto &p : Points3D)
      EXPECT_EQ(Bits(XNTest::Eval3D(*n, p[0], p[1], p[2])), Bits(XNTest::Eval3D(*m, p[0], p[1], p[2])));
  }
}

// A terrain-like graph of all 23 types with shared sub-modules and control links, every
// parameter already single precision.
void BuildAllTypes(ModuleMap &map) {
  auto *perlin = Put(map, "Perlin Hills", new PerlinModule);
  perlin->setFrequency(F(0.37));
  perlin->setOctaveCount(5);
  perlin->setSeed(11);
  perlin->setQuality(QUALITY_HIGH);
  perlin->setLacunarity(F(2.21));
  perlin->setPersistence(F(0.47));
  perlin->setScale(F(2.12));
  auto *billow = Put(map, "billow", new BillowModule);
  billow->setFrequency(F(1.3));
  billow->setSeed(-4);
  billow->setOctaveCount(3);
  billow->setScale(F(2.12));
  auto *ridged = Put(map, "Ridges", new RidgedMultiModule);
  ridged->setFrequency(F(0.61));
  ridged->setOctaveCount(4);
  ridged->setSeed(5);
  ridged->setQuality(QUALITY_FAST_LOW);
  ridged->setLacunarity(F(1.9));
  ridged->setExponent(F(0.9));
  ridged->setOffset(F(1.1));
  ridged->setGain(F(1.7));
  ridged->setScale(F(1.3));
  auto *voronoi = Put(map, "Cells", new VoronoiModule);
  voronoi->setFrequency(F(0.8));
  voronoi->setSeed(3);
  voronoi->setDisplacement(F(0.3));
  voronoi->enableDistance();
  auto *checker = Put(map, "Checker", new CheckerboardModule);
  auto *constant = Put(map, "Const", new ConstantModule);
  constant->setValue(F(0.3));

  Link(Put(map, "Sum", new AdditionModule), {perlin, billow});
  auto *absolute = Put(map, "Abs", new AbsoluteModule);
  Link(absolute, {ridged});
  Link(Put(map, "Product", new MultiplyModule), {perlin, constant});
  Link(Put(map, "Highest", new MaximumModule), {billow, ridged});
  Link(Put(map, "Lowest", new MinimumModule), {voronoi, checker});
  Link(Put(map, "Raised", new PowerModule), {absolute, constant});
  auto *exponent = Put(map, "Exp", new ExponentModule);
  exponent->setExponent(F(1.7));
  Link(exponent, {absolute});
  Link(Put(map, "Inverted", new InvertModule), {perlin});
  auto *clamp = Put(map, "Clamped", new ClampModule);
  clamp->setBounds(F(-0.7), F(0.8));
  Link(clamp, {Find(map, "Sum")});
  auto *curve = Put(map, "Curved", new CurveModule);
  for (Dbl x : {-1.0, -0.3, 0.2, 0.7, 1.0}) curve->addControlPoint(F(x), F(x * x * 0.9 - 0.1));
  Link(curve, {billow});
  auto *scale_bias = Put(map, "Scaled", new ScaleBiasModule);
  scale_bias->setScale(F(0.7));
  scale_bias->setBias(F(-0.2));
  Link(scale_bias, {ridged});
  auto *select = Put(map, "Chosen", new SelectModule);
  Link(select, {perlin, voronoi, ridged});
  select->setBounds(F(-0.3), F(0.45));
  select->setEdgeFalloff(F(0.15));
  auto *blend = Put(map, "Mixed", new BlendModule);
  Link(blend, {billow, select, checker});
  auto *scale_point = Put(map, "Stretched", new ScalePointModule);
  scale_point->setScale(F(1.5), F(0.3), F(2.7));
  Link(scale_point, {perlin});
  auto *translate = Put(map, "Shifted", new TranslatePointModule);
  translate->setTranslation(F(0.1), F(-3.3), F(7.9));
  Link(translate, {blend});
  auto *terrace = Put(map, "Terraces", new TerraceModule);
  for (Dbl x : {0.8, -1.0, 0.1, -0.35}) terrace->addControlPoint(F(x));
  terrace->invertTerraces();
  Link(terrace, {clamp});
  auto *turbulence = Put(map, "Turbulent", new TurbulenceModule);
  turbulence->setPower(F(0.15));
  turbulence->setRoughness(2);
  turbulence->setSeed(9);
  turbulence->setFrequency(F(1.3));
  turbulence->setQuality(QUALITY_LOW);
  Link(turbulence, {terrace});
}
}  // namespace

TEST(NoiseFile, AllTypesRoundTripBitIdentically) {
  ModuleMap saved;
  BuildAllTypes(saved);
  std::set<UShort> types;
  for (Int i = 0; i < saved.elms(); i++) types.insert(saved[i]->module->getType());
  ASSERT_EQ(types.size(), size_t(ModuleTypes));  // one module of every type
  Bytes bytes = Save(saved);
  ModuleMap loaded;
  XNTest::RecordedBoxes boxes;
  Load(bytes, loaded);
  EXPECT_TRUE(boxes.shown().empty());
  ExpectSameValues(saved, loaded);

  // Entries carry the name and type name; every link was restored, shared modules shared.
  for (Int i = 0; i < loaded.elms(); i++) {
    const ModuleOverload &e = *loaded[i];
    EXPECT_EQ(U(e.name), U(e.module->mName));
    EXPECT_EQ(U(e.typeName), U(Str(TypeNames[e.module->getType() - 1])));
  }
  Module *perlin = Find(loaded, "perlin hills");  // names compare without regard to case
  ASSERT_NE(perlin, nullptr);
  EXPECT_EQ(Find(loaded, "Sum")->getSourceModule(0), perlin);
  EXPECT_EQ(Find(loaded, "Chosen")->getSourceModule(0), perlin);
  EXPECT_EQ(Find(loaded, "Chosen")->getSourceModule(2), Find(loaded, "Ridges"));
  EXPECT_EQ(Find(loaded, "Mixed")->getSourceModule(2), Find(loaded, "Checker"));

  // Saved again, the loaded graph gives the same bytes: nothing was lost or changed.
  EXPECT_EQ(Save(loaded), bytes);
}

TEST(NoiseFile, ParametersComeBackInSinglePrecision) {
  ModuleMap saved;
  auto *perlin = Put(saved, "Perlin", new PerlinModule);
  perlin->setFrequency(0.1);
  auto *clamp = Put(saved, "Clamp", new ClampModule);
  clamp->setBounds(0.1, 1);
  Link(clamp, {perlin});
  ModuleMap loaded;
  Load(Save(saved), loaded);
  auto *p = static_cast<PerlinModule *>(Find(loaded, "Perlin"));
  EXPECT_EQ(p->getScale(), 2.119999885559082);
  EXPECT_EQ(p->getFrequency(), 0.10000000149011612);
  EXPECT_EQ(p->getOctaveCount(), 6);
  Dbl lower, upper;
  static_cast<ClampModule *>(Find(loaded, "Clamp"))->getBounds(lower, upper);
  EXPECT_EQ(lower, 0.10000000149011612);
  EXPECT_EQ(upper, 1.0);
  EXPECT_NE(XNTest::Eval2D(*perlin, 0.3, 0.6), XNTest::Eval2D(*p, 0.3, 0.6));  // the rounding shows
}

TEST(NoiseFile, HandBuiltFileInReverseOrderLoadsAndLinks) {
  // The sum comes first, its sources after it; names with characters above 127 are stored as
  // 16-bit units; the Perlin's type id has a high half that the reader ignores.
  Fixture f = Graph(4);
  f.record(MODULE_ADDITION, u"Summe-\u00e9t\u0105", {u"Perlin-\u00f6", u"BILLOW-\u00fc"});
  f.record(MODULE_SELECT, u"Pick", {u"perlin-\u00f6", u"nobody", u"Billow-\u00fc"}).i32(0).text(u"Summe-\u00e9t\u0105");
  f.text(u"-0.25, 0.5").f32(0.125f);
  f.record(MODULE_BILLOW, u"Billow-\u00fc").perlin(1.5f, 3, 7);
  f.record(0x10000 | MODULE_PERLIN, u"Perlin-\u00f6").perlin(0.75f, 4, 2);
  ModuleMap map;
  XNTest::RecordedBoxes boxes;
  Load(f.bytes, map);
  EXPECT_TRUE(boxes.shown().empty());  // an unknown source name leaves its slot empty silently
  ASSERT_EQ(map.elms(), 4);
  Module *sum = Find(map, u"Summe-\u00e9t\u0105"), *perlin = Find(map, u"Perlin-\u00f6"), *billow = Find(map, u"Billow-\u00fc");
  ASSERT_NE(sum, nullptr);
  ASSERT_NE(perlin, nullptr);
  ASSERT_NE(billow, nullptr);
  EXPECT_EQ(perlin->getType(), MODULE_PERLIN);  // type id 65537
  EXPECT_EQ(U(map.find(Str(u"Perlin-\u00f6"))->typeName), u"Perlin");
  EXPECT_EQ(static_cast<PerlinModule *>(perlin)->getSeed(), 2);
  EXPECT_EQ(static_cast<BillowModule *>(billow)->getOctaveCount(), 3);
  EXPECT_EQ(sum->getSourceModule(0), perlin);
  EXPECT_EQ(sum->getSourceModule(1), billow);
  Module *pick = Find(map, "Pick");
  EXPECT_EQ(pick->getSourceModule(0), perlin);
  EXPECT_EQ(pick->getSourceModule(1), nullptr);
  EXPECT_EQ(pick->getSourceModule(2), sum);  // the control name overrides slot 2's source name
  EXPECT_EQ(XNTest::Eval2D(*sum, 0.4, 1.9), XNTest::Eval2D(*perlin, 0.4, 1.9) + XNTest::Eval2D(*billow, 0.4, 1.9));
}

TEST(NoiseFile, PositionIsLeftAtTheProgramsTail) {
  // The editor's tail: two gradient lists (a count, then position and RGBA per point) and the
  // plane scale.
  Fixture f = Graph(1);
  f.record(MODULE_CONSTANT, u"Flat").i32(0).f32(0.5f);
  size_t tail = f.bytes.size();
  f.i32(2).f32(-1).u8(0).u8(0).u8(128).u8(255).f32(1).u8(255).u8(255).u8(255).u8(255);
  f.i32(1).f32(0.25f).u8(10).u8(20).u8(30).u8(40);
  f.f32(3.5f);
  File file(f.bytes.data(), Int(f.bytes.size()));
  ModuleMap map;
  NoiseReader(file, map);
  EXPECT_EQ(file.pos(), Long(tail));
  struct Point {
    Flt at;
    Byte rgba[4];
  };
  std::vector<std::vector<Point>> lists(2);
  for (auto &list : lists) {
    list.resize(size_t(file.getInt()));
    for (Point &p : list) {
      file.get(p.at);
      file.get(p.rgba, 4);
    }
  }
  Flt scale = 0;
  file.get(scale);
  EXPECT_TRUE(file.ok());
  EXPECT_TRUE(file.end());
  ASSERT_EQ(lists[0].size(), 2u);
  ASSERT_EQ(lists[1].size(), 1u);
  EXPECT_EQ(lists[0][1].at, 1.0f);
  EXPECT_EQ(lists[1][0].rgba[3], 40);
  EXPECT_EQ(scale, 3.5f);
}

TEST(NoiseFile, LaterModuleOfANameReplacesTheEarlier) {
  // Both are created; the map keeps the second and the first is deleted (the leak check of the
  // test build sees it otherwise). Names compare without regard to case.
  Fixture f = Graph(3);
  f.record(MODULE_PERLIN, u"Twin").perlin(1, 2, 100);
  f.record(MODULE_ADDITION, u"User", {u"twin", u"TWIN"});
  f.record(MODULE_PERLIN, u"TWIN").perlin(1, 2, 200);
  ModuleMap map;
  Load(f.bytes, map);
  ASSERT_EQ(map.elms(), 2);
  auto *twin = static_cast<PerlinModule *>(Find(map, "Twin"));
  EXPECT_EQ(twin->getSeed(), 200);
  EXPECT_EQ(U(map.find(Str("twin"))->name), u"TWIN");
  EXPECT_EQ(Find(map, "User")->getSourceModule(1), twin);
}

TEST(NoiseFile, DeepSharedChainLoadsAndBuilds) {
  // 200 Additions, each taking the one before in both slots, over a constant 1: a valid file
  // whose graph has 2^200 paths from the top down. The records come top first.
  constexpr Int Depth = 200;
  auto name = [](Int i) {
    std::string n = "Sum" + std::to_string(1000 + i);
    return std::u16string(n.begin(), n.end());
  };
  Fixture f = Graph(Depth + 1);
  for (Int i = Depth; i >= 1; i--) f.record(MODULE_ADDITION, name(i), {name(i - 1), name(i - 1)});
  f.record(MODULE_CONSTANT, name(0)).i32(0).f32(1);
  File file(f.bytes.data(), Int(f.bytes.size()));
  Str message;
  EXPECT_TRUE(NoiseReader::check(file, message));
  ModuleMap map;
  XNTest::RecordedBoxes boxes;
  Load(f.bytes, map);
  EXPECT_TRUE(boxes.shown().empty());
  Module *top = Find(map, Str(name(Depth).c_str()));
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->getSourceModule(1), Find(map, Str(name(Depth - 1).c_str())));
  Pipeline3D pipe;
  ULong id = top->createElement3D(pipe);
  EXPECT_EQ(pipe.elements(), ULong(Depth + 1));
  CacheHolder cache(pipe.createCache());
  const Dbl p[3] = {0.1, 0.2, 0.3};
  EXPECT_EQ(getElementValue3D(pipe.getElement(id), id, p, cache.get()), std::ldexp(1.0, Depth));
}

TEST(NoiseFile, EmptyControlSlotSavesAnEmptyName) {
  ModuleMap saved;
  auto *perlin = Put(saved, "Perlin", new PerlinModule);
  auto *select = Put(saved, "Select", new SelectModule);
  Link(select, {perlin, perlin});
  auto *blend = Put(saved, "Blend", new BlendModule);
  Link(blend, {select, perlin});
  Bytes bytes = Save(saved);
  // Blend comes first in key order: its record, then its payload version and the empty name.
  Fixture expect = Graph(3);
  expect.record(MODULE_BLEND, u"Blend", {u"Select", u"Perlin"}).i32(0).text(u"");
  ASSERT_GE(bytes.size(), expect.bytes.size());
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + Long(expect.bytes.size())), expect.bytes);
  ModuleMap loaded;
  Load(bytes, loaded);
  EXPECT_EQ(Find(loaded, "Blend")->getSourceModule(2), nullptr);
  EXPECT_EQ(Find(loaded, "Select")->getSourceModule(2), nullptr);
  EXPECT_EQ(Find(loaded, "Select")->getSourceModule(1), Find(loaded, "Perlin"));
}

// The files the reader refuses, with the texts it stops with and the check's reason.
struct BadFile {
  const char *what;
  Bytes bytes;
  std::string stop;   // the fatal text (a regular expression)
  const char *reason;  // the check's message
};

std::vector<BadFile> BadFiles() {
  std::string reader = XNTest::ExactText("\nFile: \"noise/Source/NoiseReader\"\nLine: ") + "[0-9]+";
  std::string curve = XNTest::ExactText("\nFile: \"noise/Source/NoiseCurve\"\nLine: ") + "[0-9]+";
  std::vector<BadFile> files;
  for (Byte version : {0, 2}) {
    Fixture f;
    f.u8(version).i32(1).record(MODULE_CONSTANT, u"Flat").i32(0).f32(1);
    files.push_back({"version", f.bytes, "^Input file has wrong version" + reader, "Input file has wrong version"});
  }
  for (Int type : {0, 24, 0xFFFF}) {
    Fixture f = Graph(1);
    f.record(type, u"Flat").i32(0).f32(1);
    files.push_back({"type", f.bytes, "^Invalid module type ID" + reader, "Invalid module type ID"});
  }
  Fixture short_name = Graph(2);
  short_name.record(MODULE_CONSTANT, u"Flat").i32(0).f32(1).record(MODULE_CONSTANT, u"ab").i32(0).f32(1);
  files.push_back({"short name", short_name.bytes, "^" + XNTest::ExactText("ERROR LOADING MODULE") + "\n*$",
                   "Module name shorter than 3 characters"});
  for (Int n : {-1, 2, 0x7FFFFFFF}) {
    Fixture f = Graph(n);
    f.record(MODULE_CONSTANT, u"Flat").i32(0).f32(1);
    files.push_back({"module count", f.bytes, "^Input file is damaged" + reader, "Input file is damaged"});
  }
  for (Int n : {-1, 5}) {
    Fixture f = Graph(1);
    f.record(MODULE_CURVE, u"Bent", {u"Flat"}).i32(0).i32(n).f32(0).f32(0).f32(1).f32(1);
    files.push_back({"curve count", f.bytes, "^Input file is damaged" + curve, "Input file is damaged"});
  }
  Fixture cut = Graph(1);
  cut.record(MODULE_PERLIN, u"Perlin").perlin(1, 2, 3).bytes.pop_back();
  files.push_back({"record cut short", cut.bytes, "^Input file is damaged" + reader, "Input file is damaged"});
  return files;
}

using NoiseFileDeathTest = ::testing::Test;

TEST(NoiseFileDeathTest, BadFilesStopWithTheirTexts) {
  for (const BadFile &bad : BadFiles()) {
    SCOPED_TRACE(bad.what);
    EXPECT_EXIT(
        {
          ModuleMap map;
          Load(bad.bytes, map);
        },
        ::testing::ExitedWithCode(255), bad.stop);
  }
}

TEST(NoiseFileDeathTest, WriterStopsOnEmptyMapAndNullModule) {
  ModuleMap empty;
  EXPECT_EXIT(Save(empty), ::testing::ExitedWithCode(255),
              "^" + XNTest::ExactText("no modules found, illegal operations ahead\nFile: \"noise/Source/NoiseWriter\"\nLine: "));
  ModuleMap holed;
  holed.get(Str("Nothing"));
  EXPECT_EXIT(Save(holed), ::testing::ExitedWithCode(255),
              "^" + XNTest::ExactText("module is null, illegal operations ahead\nFile: \"noise/Source/NoiseWriter\"\nLine: "));
}

TEST(NoiseReaderCheck, RefusesWhatTheReaderStopsOnWithoutStopping) {
  for (const BadFile &bad : BadFiles()) {
    SCOPED_TRACE(bad.what);
    File f(bad.bytes.data(), Int(bad.bytes.size()));
    Str message;
    EXPECT_FALSE(NoiseReader::check(f, message));
    EXPECT_EQ(U(message), U(Str(bad.reason)));
    EXPECT_EQ(f.pos(), 0);
  }
}

TEST(NoiseReaderCheck, AcceptsWholeGraphsAndNoShorterPart) {
  ModuleMap saved;
  BuildAllTypes(saved);
  Bytes bytes = Save(saved);
  // After a leading byte of the program's own, with a tail after the graph.
  Bytes framed = {0xEE};
  framed.insert(framed.end(), bytes.begin(), bytes.end());
  framed.push_back(0x77);
  File f(framed.data(), Int(framed.size()));
  f.pos(1);
  Str message;
  EXPECT_TRUE(NoiseReader::check(f, message));
  EXPECT_EQ(message.length(), 0);
  EXPECT_EQ(f.pos(), 1);
  EXPECT_TRUE(f.ok());
  // Every shorter part of the graph is refused: the check needs every byte the reader takes.
  for (size_t size = 0; size < bytes.size(); size++) {
    File part(bytes.data(), Int(size));
    EXPECT_FALSE(NoiseReader::check(part, message)) << size;
  }
  // Payloads of another version end early in the reader and in the check alike.
  Fixture other = Graph(2);
  other.record(MODULE_PERLIN, u"Perlin").i32(1);
  other.record(MODULE_TERRACE, u"Steps", {u"Perlin"}).i32(3);
  File o(other.bytes.data(), Int(other.bytes.size()));
  EXPECT_TRUE(NoiseReader::check(o, message));
  ModuleMap loaded;
  NoiseReader(o, loaded);
  EXPECT_TRUE(o.end());
  EXPECT_EQ(static_cast<PerlinModule *>(Find(loaded, "Perlin"))->getOctaveCount(), 6);  // defaults
  EXPECT_EQ(static_cast<TerraceModule *>(Find(loaded, "Steps"))->getControlPoints().elms(), 0);
}
