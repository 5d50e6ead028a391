/*
 * Checks the bytes that noise modules write to and read from a File held in memory. Each module is
 * named, written and compared with a record put together by hand from single put calls, and then
 * the bytes go into a second module whose fields are checked. Since the expected layout is spelled
 * out, a writer and a reader that changed together would still fail. The last tests feed in
 * payloads of another version, which must stay unread, and impossible curve counts, which must end
 * the process.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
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
#include "NoisePower.h"
#include "file/File.h"
#include "support/ExactText.h"
#include "support/StrText.h"
#include "support/Bytes.h"

using namespace XN;
using XNTest::Bytes;
using namespace noise;

namespace {

Bytes Contents(const File &f) { return Bytes(f.memData(), f.memData() + f.size()); }

Bytes Written(const Module &m) {
  File f;
  f.writeMem();
  m.write(f);
  EXPECT_TRUE(f.ok());
  return Contents(f);
}

// The common part of a record as the graph file lays it out, then the payload.
Bytes Record(const char *name, std::initializer_list<const char *> sources,
             const std::function<void(File &)> &payload) {
  File f;
  f.writeMem();
  // The count goes before the names, and the payload callback runs last on the same File, so its
  // bytes follow the last source name directly.
  f.putInt(0).putStr(name).putInt(Int(sources.size()));
  for (const char *s : sources) f.putStr(s);
  payload(f);
  return Contents(f);
}

// Reads a record into m; the whole record is consumed.
void ReadInto(Module &m, const Bytes &bytes) {
  File f(bytes.data(), Int(bytes.size()));
  m.read(f);
  EXPECT_TRUE(f.ok());
  EXPECT_TRUE(f.end());
}

// Fills in names only and links no module, so the records show that the common part is written
// from mSourceNames and not from the slots. It appends, so call it once per module.
void Name(Module &m, const char *name, std::initializer_list<const char *> sources) {
  m.mName = name;
  for (const char *s : sources) m.mSourceNames.New() = s;
}

// ASSERT_EQ leaves only this helper, not the calling test. It keeps the loop from indexing past a
// list that came back too short.
void ExpectCommonPart(const Module &m, const char *name, std::initializer_list<const char *> sources) {
  EXPECT_EQ(XNTest::Chars(m.mName), XNTest::Chars(Str(name)));
  ASSERT_EQ(m.mSourceNames.elms(), Int(sources.size()));
  Int i = 0;
  for (const char *s : sources) EXPECT_EQ(XNTest::Chars(m.mSourceNames[i++]), XNTest::Chars(Str(s)));
}
}  // namespace

TEST(NoiseCombinersFile, TypesWithoutParametersWriteOnlyTheCommonPart) {
  struct Case {
    std::function<std::unique_ptr<Module>()> make;
    std::initializer_list<const char *> sources;
  } cases[] = {
      {[] { return std::make_unique<AdditionModule>(); }, {"first", "second"}},
      {[] { return std::make_unique<AbsoluteModule>(); }, {"first"}},
      {[] { return std::make_unique<CheckerboardModule>(); }, {}},
      {[] { return std::make_unique<InvertModule>(); }, {"first"}},
      {[] { return std::make_unique<MaximumModule>(); }, {"first", "second"}},
      {[] { return std::make_unique<MinimumModule>(); }, {"first", "second"}},
      {[] { return std::make_unique<MultiplyModule>(); }, {"first", "second"}},
      {[] { return std::make_unique<PowerModule>(); }, {"first", "second"}},
  };
  for (const Case &c : cases) {
    std::unique_ptr<Module> m = c.make();
    SCOPED_TRACE(TypeNames[m->getType() - 1]);
    Name(*m, "the module", c.sources);
    Bytes bytes = Written(*m);
    // The empty payload matters: these types write not even a payload version after the source
    // names.
    EXPECT_EQ(bytes, Record("the module", c.sources, [](File &) {}));
    // A fresh object, so names found after the read can only have come from the bytes.
    std::unique_ptr<Module> back = c.make();
    ReadInto(*back, bytes);
    ExpectCommonPart(*back, "the module", c.sources);
  }
}

TEST(NoiseCombinersFile, ClampConstantExponentRoundToSinglePrecision) {
  ClampModule clamp;
  Name(clamp, "clamp", {"src"});
  // Here lower is above upper, and the pair is written and read back in that order without being
  // swapped.
  clamp.setBounds(0.1, -2.5);
  Bytes bytes = Written(clamp);
  EXPECT_EQ(bytes, Record("clamp", {"src"}, [](File &f) { f.putInt(0).putStr("0.100000000, -2.500000000"); }));
  ClampModule clamp_back;
  ReadInto(clamp_back, bytes);
  ExpectCommonPart(clamp_back, "clamp", {"src"});
  Dbl lower = 0, upper = 0;
  clamp_back.getBounds(lower, upper);
  // The text 0.100000000 comes back as the Flt nearest to 0.1, which is 0.10000000149011612 once
  // widened to Dbl. -2.5 is exact in binary and survives unchanged.
  EXPECT_EQ(lower, 0.10000000149011612);
  EXPECT_EQ(upper, -2.5);
  EXPECT_EQ(Written(ClampModule()), Record("", {}, [](File &f) { f.putInt(0).putStr("-1.000000000, 1.000000000"); }));

  ConstantModule constant;
  Name(constant, "constant", {});
  constant.setValue(2.12);
  bytes = Written(constant);
  EXPECT_EQ(bytes, Record("constant", {}, [](File &f) { f.putInt(0).put(Flt(2.12)); }));
  ConstantModule constant_back;
  ReadInto(constant_back, bytes);
  EXPECT_EQ(constant_back.getValue(), 2.119999885559082);

  ExponentModule exponent;
  Name(exponent, "exponent", {"src"});
  exponent.setExponent(-0.3);
  bytes = Written(exponent);
  EXPECT_EQ(bytes, Record("exponent", {"src"}, [](File &f) { f.putInt(0).put(Flt(-0.3)); }));
  ExponentModule exponent_back;
  ReadInto(exponent_back, bytes);
  ExpectCommonPart(exponent_back, "exponent", {"src"});
  EXPECT_EQ(exponent_back.getExponent(), Dbl(Flt(-0.3)));
}

TEST(NoiseCombinersFile, CurveListIsReplacedByTheSavedPoints) {
  CurveModule curve;
  Name(curve, "curve", {"src"});
  // The last two points are equal. Both are saved, so the count is 5 and not 4.
  const Dbl points[][2] = {{-1, -1}, {0, 0}, {0.5, 0.1}, {1, 1}, {1, 1}};
  for (const auto &p : points) curve.addControlPoint(p[0], p[1]);
  Bytes bytes = Written(curve);
  EXPECT_EQ(bytes, Record("curve", {"src"}, [&](File &f) {
              f.putInt(0).putInt(5);
              for (const auto &p : points) f.put(Flt(p[0])), f.put(Flt(p[1]));
            }));
  CurveModule back;
  back.addControlPoint(7, 7);  // emptied by the read
  ReadInto(back, bytes);
  ExpectCommonPart(back, "curve", {"src"});
  ASSERT_EQ(back.mControlPoints.elms(), 5);
  for (Int i = 0; i < 5; i++) {
    EXPECT_EQ(back.mControlPoints[i].input, Dbl(Flt(points[i][0])));
    EXPECT_EQ(back.mControlPoints[i].output, Dbl(Flt(points[i][1])));
  }
  EXPECT_EQ(back.mControlPoints[2].output, 0.10000000149011612);

  // No points: a count of 0 and an emptied list.
  CurveModule empty;
  bytes = Written(empty);
  EXPECT_EQ(bytes, Record("", {}, [](File &f) { f.putInt(0).putInt(0); }));
  // back still holds the five points of the first read, so a count of 0 has to empty the list and
  // not just skip the loop over the points.
  ReadInto(back, bytes);
  EXPECT_EQ(back.mControlPoints.elms(), 0);
}

TEST(NoiseCombinersFile, BlendWritesTheNameOfItsLinkedControl) {
  ConstantModule low, high, control;
  control.mName = "the control";
  BlendModule blend;
  Name(blend, "blend", {"low", "high", "saved control"});
  blend.mControlModuleName = "stale name";  // the link counts, not the stored name
  ASSERT_TRUE(blend.setSourceModule(0, &low));
  ASSERT_TRUE(blend.setSourceModule(1, &high));
  // Slot 2 empty: an empty name.
  EXPECT_EQ(Written(blend), Record("blend", {"low", "high", "saved control"}, [](File &f) { f.putInt(0).putStr(""); }));
  // From here the payload carries the mName of the module linked in slot 2. The source list keeps
  // saying "saved control": the two names are stored separately, and linking does not update the
  // list.
  ASSERT_TRUE(blend.setSourceModule(2, &control));
  Bytes bytes = Written(blend);
  EXPECT_EQ(bytes,
            Record("blend", {"low", "high", "saved control"}, [](File &f) { f.putInt(0).putStr("the control"); }));

  BlendModule back;
  ReadInto(back, bytes);
  ExpectCommonPart(back, "blend", {"low", "high", "saved control"});
  EXPECT_EQ(XNTest::Chars(back.mControlModuleName), u"the control");
  EXPECT_EQ(back.getSourceModule(2), nullptr);  // the graph reader links it later
}

// A reader that ignored the version would take the 3 for a curve's point count, or its bytes for a
// constant's Flt.
TEST(NoiseCombinersFile, OtherPayloadVersionsEndThePayload) {
  // A payload version of 1, then bytes the reader must leave alone.
  const Bytes bytes = Record("later", {}, [](File &f) { f.putInt(1).putInt(3).putStr("x"); });
  // Where reading has to stop: the size of a record without payload, plus the 4 bytes of the
  // version number itself.
  const Long payload_start = Long(Record("later", {}, [](File &) {}).size()) + 4;
  struct Case {
    const char *what;
    std::function<std::unique_ptr<Module>()> make;
    std::function<void(const Module &)> check;
  } cases[] = {
      {"Curve keeps its points",
       [] {
         auto m = std::make_unique<CurveModule>();
         m->addControlPoint(1, 2);
         return m;
       },
       [](const Module &m) { EXPECT_EQ(static_cast<const CurveModule &>(m).mControlPoints.elms(), 1); }},
      {"Constant keeps its value",
       [] {
         auto m = std::make_unique<ConstantModule>();
         m->setValue(4);
         return m;
       },
       [](const Module &m) { EXPECT_EQ(static_cast<const ConstantModule &>(m).getValue(), 4.0); }},
      {"Exponent keeps its exponent", [] { return std::make_unique<ExponentModule>(); },
       [](const Module &m) { EXPECT_EQ(static_cast<const ExponentModule &>(m).getExponent(), 1.0); }},
      {"Clamp keeps its bounds", [] { return std::make_unique<ClampModule>(); },
       [](const Module &m) {
         Dbl lower = 0, upper = 0;
         static_cast<const ClampModule &>(m).getBounds(lower, upper);
         EXPECT_EQ(lower, -1.0);
         EXPECT_EQ(upper, 1.0);
       }},
      {"Blend keeps its control name",
       [] {
         auto m = std::make_unique<BlendModule>();
         m->mControlModuleName = "kept";
         return m;
       },
       [](const Module &m) {
         EXPECT_EQ(XNTest::Chars(static_cast<const BlendModule &>(m).mControlModuleName), u"kept");
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<Module> m = c.make();
    // ReadInto does not fit here, since it demands that the whole record be consumed.
    File f(bytes.data(), Int(bytes.size()));
    m->read(f);
    EXPECT_EQ(XNTest::Chars(m->mName), u"later");
    EXPECT_EQ(f.pos(), payload_start);
    c.check(*m);
  }
}

using NoiseCombinersFileDeathTest = ::testing::Test;

TEST(NoiseCombinersFileDeathTest, DamagedCurveCountStops) {
  const std::string stop =
      XNTest::ExactText("Input file is damaged\nFile: \"noise/Source/NoiseCurve\"\nLine: ") + "[0-9]+";
  struct Case {
    const char *what;
    // count is the number written into the record, pairs is how many points really follow. A point
    // takes two Flt values, so a count of 3 over 2 pairs asks for 24 bytes where 16 are left, and
    // 0x7FFFFFFF points need more bytes than a 32-bit size can express.
    Int count, pairs;
  } cases[] = {{"negative", -1, 0}, {"more than the bytes hold", 3, 2}, {"far beyond", 0x7FFFFFFF, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes bytes = Record("curve", {}, [&](File &f) {
      f.putInt(0).putInt(c.count);
      for (Int i = 0; i < c.pairs; i++) f.put(Flt(i)), f.put(Flt(i));
    });
    // The statement runs in a child process, so the exit with code 255 ends only the child and the
    // loop goes on to the next case.
    EXPECT_EXIT(
        {
          CurveModule m;
          File f(bytes.data(), Int(bytes.size()));
          m.read(f);
        },
        ::testing::ExitedWithCode(255), stop);
  }
}
