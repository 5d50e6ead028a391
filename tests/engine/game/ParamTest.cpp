/*
 * Checks how a Param holds a value of one type, converts it, compares with others and passes
 * through files. Most tests are tables: Make builds a parameter by setting its type and value
 * directly, and a row pairs it with expected readings or with a Check to run on the result. Record
 * writes file layouts by hand and Saved takes what save writes; both give bytes that a File then
 * reads back. The record tests share a fixture that swaps the loader of the global Enums before
 * each test and sets another after it, so references to enumerations resolve without a file of
 * their own.
 */
#include "game/Param.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "calc/TextValue.h"
#include "file/File.h"
#include "memory/Memc.h"
#include "memory/Memory.h"
#include "string/NumberText.h"
#include "support/ByteWriter.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::Bytes;
using XNTest::Narrow;

namespace {
// The arguments go into the words in order, so the "word 3" of the enumeration ids below is the
// last argument, d.
UID MakeID(UInt a, UInt b, UInt c, UInt d) {
  UID id;
  id.i[0] = a, id.i[1] = b, id.i[2] = c, id.i[3] = d;
  return id;
}
// Identifiers with zero units inside, so lists kept in text must not stop at a 0.
const UID IdA = MakeID(0x00000001, 0, 0x00AB0000, 0x80000000);
// The first word is 0, so a list that starts with this identifier would look empty to code that
// ends a text at a zero unit.
const UID IdB = MakeID(0, 0x12345678, 0, 0x00000002);

// An enumeration of three elements, "zero", "one" and "two", with the ids 1, 2 and 3 in word 3.
Enum ThreeEnum(CChar8 *name = "three") {
  EnumElm elms[3];
  CChar8 *names[3] = {"zero", "one", "two"};
  // Element i gets the id i + 1, so "zero" has 1 and "two" has 3. No element has the id UIDZero,
  // which the tests expect where no element was found.
  for (Int i = 0; i < 3; i++) elms[i].setName(names[i]).id = MakeID(0, 0, 0, UInt(i + 1));
  Enum e;
  e.create(Str(name), Memp<EnumElm>(elms, 3));
  return e;
}

// What each reader gives, in the order of the readers.
struct Readings {
  // The tables fill this by position, so a member added or moved here means changing every row of
  // the conversion table.
  Bool b; Int i; Flt f; Vec2 v2; Vec v; Vec4 v4; Color c; UID id;
};
using Check = std::function<void(const Param &)>;

// Reads n consecutive floats from each pointer, so n must not exceed the components of the vector
// behind it. EXPECT rather than ASSERT lets one failure report all the components that differ.
void ExpectVec(const Flt *got, const Flt *want, Int n, const std::string &what) {
  for (Int k = 0; k < n; k++) EXPECT_NEAR(got[k], want[k], 1e-6f) << what << " component " << k;
}

void ExpectReadings(const Param &p, const Readings &r, const std::string &what) {
  EXPECT_EQ(p.asBool(), r.b) << what;
  EXPECT_EQ(p.asInt(), r.i) << what;
  EXPECT_NEAR(p.asFlt(), r.f, 1e-6f) << what;
  // The vectors are kept in locals because ExpectVec needs the address of their first component.
  Vec2 v2 = p.asVec2();
  Vec v = p.asVec();
  Vec4 v4 = p.asVec4();
  ExpectVec(&v2.x, &r.v2.x, 2, what + " asVec2");
  ExpectVec(&v.x, &r.v.x, 3, what + " asVec");
  ExpectVec(&v4.x, &r.v4.x, 4, what + " asVec4");
  Color c = p.asColor();
  // Comparing the channels as one list of Int makes a failure print all four numbers together.
  EXPECT_EQ(std::vector<Int>({c.r, c.g, c.b, c.a}), std::vector<Int>({r.c.r, r.c.g, r.c.b, r.c.a})) << what;
  EXPECT_EQ(p.asUID(), r.id) << what;
}

// Sets the type field itself instead of calling setType, so no conversion runs before the test's
// own. A setter that does nothing leaves the value of a new Param, which the rows for false, 0 and
// the zero id rely on.
Param Make(Int type, const std::function<void(Param &)> &set) {
  Param p;
  p.type = type;
  set(p);
  return p;
}

Bytes Saved(const Param &p) {
  return XNTest::Written([&](File &f) { return p.save(f); });
}
// Nothing here checks the layout, so the callback can also write records that a load must refuse.
Bytes Record(const std::function<void(File &)> &write) {
  return XNTest::Written([&](File &f) {
    write(f);
    // The callback gives no result of its own, unlike Param::save in Saved, so success is reported
    // here.
    return true;
  });
}
}  // namespace

// Every reader on every type: one row per type, the reader's answer in each column.
TEST(Param, ReaderByTypeConversionTable) {
  // The enumeration rows keep a pointer to this local, so it must be declared before the rows and
  // outlive them.
  Enum three = ThreeEnum();
  const Vec2 z2(0, 0);
  const Vec z3(0, 0, 0);
  const Vec4 z4(0, 0, 0, 0);
  // Alpha is 0 here, for types with no colour to give and for false. A vector of zeros reads as
  // black with alpha 255 instead, so the two are not interchangeable.
  const Color none(0, 0, 0, 0);
  // The literal numbers fix the conversion rules. Halves round away from zero: 0.5 reads as 1,
  // -0.5 as -1 and -1.5 as -2. An int goes into a colour by its low byte, 300 - 256 = 44, while a
  // float is scaled and clamped: 0.5 * 255 = 127.5 gives 128, 2.5 gives 255 and -3 gives 0. Back
  // from a colour, 51 / 255 is 0.2.
  struct Row {
    const char *what;
    Param p;
    // For the text rows most expected values come from the Text functions, so those rows check
    // that the readers agree with them rather than fixing the numbers a second time.
    Readings r;
  } rows[] = {
      {"bool true", Make(PARAM_BOOL, [](Param &p) { p.value.b = true; }),
       {true, 1, 1, Vec2(1, 1), Vec(1, 1, 1), Vec4(1, 1, 1, 1), Color(255, 255, 255, 255), UIDZero}},
      {"bool false", Make(PARAM_BOOL, [](Param &) {}), {false, 0, 0, z2, z3, z4, none, UIDZero}},
      {"int 300", Make(PARAM_INT, [](Param &p) { p.value.i = 300; }),
       {true, 300, 300, Vec2(300, 300), Vec(300, 300, 300), Vec4(300, 300, 300, 300), Color(44, 44, 44, 255), UIDZero}},
      {"float -0.5", Make(PARAM_FLT, [](Param &p) { p.value.f = -0.5f; }),
       {true, -1, -0.5f, Vec2(-0.5f, -0.5f), Vec(-0.5f, -0.5f, -0.5f), Vec4(-0.5f, -0.5f, -0.5f, -0.5f), Color(0, 0, 0, 255), UIDZero}},
      {"float 0.5", Make(PARAM_FLT, [](Param &p) { p.value.f = 0.5f; }),
       {true, 1, 0.5f, Vec2(0.5f, 0.5f), Vec(0.5f, 0.5f, 0.5f), Vec4(0.5f, 0.5f, 0.5f, 0.5f), Color(128, 128, 128, 255), UIDZero}},
      {"text", Make(PARAM_STR, [](Param &p) { p.text = "2"; }),
       {true, 2, 2, TextVec2(u"2"), TextVec(u"2"), TextVec4(u"2"), TextColor(u"2"), UIDZero}},
      {"text of an id", Make(PARAM_STR, [](Param &p) { p.text = IdA.asHex(); }),
       {TextBool(IdA.asHex()), TextInt(IdA.asHex()), TextFlt(IdA.asHex()), TextVec2(IdA.asHex()), TextVec(IdA.asHex()),
        TextVec4(IdA.asHex()), TextColor(IdA.asHex()), IdA}},
      {"enum element two", Make(PARAM_ENUM, [&](Param &p) {
         // All three fields are set by hand, as a resolved enumeration value has them. The next
         // row leaves out the id: "ONE" still reads as 1, so the name is matched without regard to
         // case, but asUID stays zero because it does not look the name up.
         p.enum_type = &three;
         p.text = "two";
         p.value.id = three.elmID(2);
       }),
       {true, 2, 2, z2, z3, z4, none, three.elmID(2)}},
      {"enum by text only", Make(PARAM_ENUM, [&](Param &p) {
         p.enum_type = &three;
         p.text = "ONE";
       }),
       {true, 1, 1, z2, z3, z4, none, UIDZero}},
      {"enum without enumeration", Make(PARAM_ENUM, [](Param &p) { p.text = "x"; }), {true, -1, -1, z2, z3, z4, none, UIDZero}},
      {"vec2", Make(PARAM_VEC2, [](Param &p) { p.value.v2 = Vec2(0.5f, -1); }),
       {true, 1, 0.5f, Vec2(0.5f, -1), Vec(0.5f, -1, 0), Vec4(0.5f, -1, 0, 0), Color(128, 0, 0, 255), UIDZero}},
      {"vec", Make(PARAM_VEC, [](Param &p) { p.value.v = Vec(1, 2.5f, -3); }),
       {true, 1, 1, Vec2(1, 2.5f), Vec(1, 2.5f, -3), Vec4(1, 2.5f, -3, 0), Color(255, 255, 0, 255), UIDZero}},
      {"vec of negative zeros", Make(PARAM_VEC, [](Param &p) { p.value.v = Vec(-0.f, -0.f, 0); }),
       {false, 0, 0, z2, z3, z4, Color(0, 0, 0, 255), UIDZero}},
      {"vec4", Make(PARAM_VEC4, [](Param &p) { p.value.v4 = Vec4(-1.5f, 0, 0.2f, 1); }),
       {true, -2, -1.5f, Vec2(-1.5f, 0), Vec(-1.5f, 0, 0.2f), Vec4(-1.5f, 0, 0.2f, 1), Color(0, 0, 51, 255), UIDZero}},
      {"color", Make(PARAM_COLOR, [](Param &p) { p.value.c = Color(255, 0, 51, 102); }),
       {true, 255, 1, Vec2(1, 0), Vec(1, 0, 0.2f), Vec4(1, 0, 0.2f, 0.4f), Color(255, 0, 51, 102), UIDZero}},
      {"id", Make(PARAM_ID, [](Param &p) { p.value.id = IdA; }), {true, 0, 0, z2, z3, z4, none, IdA}},
      {"zero id", Make(PARAM_ID, [](Param &) {}), {false, 0, 0, z2, z3, z4, none, UIDZero}},
      {"id list", Make(PARAM_ID_ARRAY, [](Param &p) {
         // IdB comes first on purpose: asUID of a list gives its first identifier, and the row
         // would not show that if both were the same.
         UID ids[] = {IdB, IdA};
         p.setIDs(ids, 2);
       }),
       {true, 0, 0, z2, z3, z4, none, IdB}},
      {"empty id list", Make(PARAM_ID_ARRAY, [](Param &) {}), {false, 0, 0, z2, z3, z4, none, UIDZero}},
      {"type 11", Make(11, [](Param &p) { p.value.i = 5; }), {false, 0, 0, z2, z3, z4, none, UIDZero}},
  };
  for (const Row &row : rows) ExpectReadings(row.p, row.r, row.what);
}

TEST(Param, SetTypeConvertsTheValue) {
  Enum three = ThreeEnum();
  // The check runs on the parameter after setType. The same enumeration is passed in every case,
  // though only a change to PARAM_ENUM should keep it.
  struct Case { const char *what; Param from; Int to; Check check; } cases[] = {
      {"false to text", Make(PARAM_BOOL, [](Param &) {}), PARAM_STR, [](const Param &p) { EXPECT_EQ(Narrow(p.text), ""); }},
      {"true to text", Make(PARAM_BOOL, [](Param &p) { p.value.b = true; }), PARAM_STR,
       [](const Param &p) { EXPECT_EQ(Narrow(p.text), "1"); }},
      {"0 to text", Make(PARAM_INT, [](Param &) {}), PARAM_STR, [](const Param &p) { EXPECT_EQ(Narrow(p.text), ""); }},
      {"-12 to text", Make(PARAM_INT, [](Param &p) { p.value.i = -12; }), PARAM_STR,
       [](const Param &p) { EXPECT_EQ(Narrow(p.text), "-12"); }},
      {"2.5 to text", Make(PARAM_FLT, [](Param &p) { p.value.f = 2.5f; }), PARAM_STR,
       [](const Param &p) { EXPECT_EQ(Narrow(p.text), Narrow(TextDbl(2.5, -6))); }},
      {"zero vector to text", Make(PARAM_VEC, [](Param &) {}), PARAM_STR, [](const Param &p) { EXPECT_EQ(p.text.length(), 0); }},
      {"0.5 to int", Make(PARAM_FLT, [](Param &p) { p.value.f = 0.5f; }), PARAM_INT, [](const Param &p) { EXPECT_EQ(p.value.i, 1); }},
      {"-0.5 to int", Make(PARAM_FLT, [](Param &p) { p.value.f = -0.5f; }), PARAM_INT,
       [](const Param &p) { EXPECT_EQ(p.value.i, -1); }},
      {"text to bool", Make(PARAM_STR, [](Param &p) { p.text = "true"; }), PARAM_BOOL, [](const Param &p) {
         // The old string has to be gone once its value has moved into the bool.
         EXPECT_EQ(p.value.raw[0], 1);
         EXPECT_EQ(p.text.length(), 0);
       }},
      {"enum to text keeps its text", Make(PARAM_ENUM, [&](Param &p) {
         // The text names no element, so keeping it shows that the conversion copies the text and
         // does not go through the id.
         p.enum_type = &three;
         p.text = "whatever";
       }),
       PARAM_STR, [](const Param &p) {
         EXPECT_EQ(Narrow(p.text), "whatever");
         EXPECT_EQ(p.enum_type, nullptr);
       }},
      {"id list to text", Make(PARAM_ID_ARRAY, [](Param &p) {
         UID ids[] = {IdA, IdB};
         p.setIDs(ids, 2);
       }),
       PARAM_STR, [](const Param &p) { EXPECT_EQ(Narrow(p.text), Narrow(IdA.asHex()) + "\n" + Narrow(IdB.asHex())); }},
      {"id to id list", Make(PARAM_ID, [](Param &p) { p.value.id = IdB; }), PARAM_ID_ARRAY, [](const Param &p) {
         // A single identifier becomes a list of one, while an int, in the next row, gives an
         // empty list.
         EXPECT_EQ(p.idCount(), 1);
         EXPECT_EQ(p.asID(0), IdB);
       }},
      {"int to id list", Make(PARAM_INT, [](Param &p) { p.value.i = 4; }), PARAM_ID_ARRAY,
       [](const Param &p) { EXPECT_EQ(p.idCount(), 0); }},
      {"id to enum names the element", Make(PARAM_ID, [&](Param &p) { p.value.id = three.elmID(1); }), PARAM_ENUM,
       [&](const Param &p) {
         // Only the id was set before, so the name must have been looked up in the enumeration
         // passed to setType.
         EXPECT_EQ(Narrow(p.text), "one");
         EXPECT_EQ(p.value.id, three.elmID(1));
         EXPECT_EQ(p.enum_type, &three);
       }},
      {"text naming an element to enum", Make(PARAM_STR, [](Param &p) { p.text = "TWO"; }), PARAM_ENUM, [&](const Param &p) {
         // The text stays as it was typed and is not replaced by the element's own "two"; only the
         // id is filled in.
         EXPECT_EQ(Narrow(p.text), "TWO");
         EXPECT_EQ(p.value.id, three.elmID(2));
       }},
      {"text naming no element to enum", Make(PARAM_STR, [](Param &p) { p.text = "four"; }), PARAM_ENUM,
       [&](const Param &p) {
         // An unknown name is kept with a zero id, so the text is not lost when the enumeration
         // lacks it.
         EXPECT_EQ(Narrow(p.text), "four");
         EXPECT_EQ(p.value.id, UIDZero);
         EXPECT_EQ(p.enum_type, &three);
       }},
      {"type beyond 10 ignored", Make(PARAM_INT, [](Param &p) { p.value.i = 7; }), 11, [](const Param &p) {
         EXPECT_EQ(p.type, PARAM_INT);
         EXPECT_EQ(p.value.i, 7);
       }},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.what);
    c.from.setType(c.to, &three);
    // The row with type 11 skips this test, since the parameter must keep its old type; its own
    // check covers that.
    if (c.to < PARAM_NUM) {
      EXPECT_EQ(c.from.type, c.to);
    }
    c.check(c.from);
  }
}

TEST(Param, IdListSurvivesItsText) {
  Param list;
  UID ids[] = {IdA, IdB};
  list.setIDs(ids, 2);
  // The list is kept as raw units in the text field: an identifier of 16 bytes fills 8 units of 16
  // bits, so two take 16. The readable form comes from asText and is a different string.
  EXPECT_EQ(list.text.length(), 16);
  Str text = list.asText();
  EXPECT_EQ(Narrow(text), Narrow(IdA.asHex()) + "\n" + Narrow(IdB.asHex()));

  Param back;
  // Setting no identifiers still turns the new parameter into a list, so that fromText reads the
  // lines as identifiers.
  back.setIDs(nullptr, 0);
  // The first line is not an identifier and must be skipped without taking a place, so the count
  // is 2 and IdA is at index 0.
  back.fromText(Str(u"not an id\n") + text);
  EXPECT_EQ(back.type, PARAM_ID_ARRAY);
  ASSERT_EQ(back.idCount(), 2);
  EXPECT_EQ(back.asID(0), IdA);
  EXPECT_EQ(back.asID(1), IdB);
  // An index past the end gives the zero identifier.
  EXPECT_EQ(back.asID(2), UIDZero);
  EXPECT_EQ(ParamValueCompare(list, back), 0);
}

TEST(Param, OrderByNameThenTypeThenValue) {
  // Serves PARAM_INT and PARAM_FLT alone: any other type would get v written as an Int.
  auto named = [](CChar8 *name, Int type, Flt v) {
    Param p;
    p.name = name;
    p.type = type;
    p.fromInt(0);
    // The value members are set by type, because the comparison reads the one that belongs to the
    // type.
    if (type == PARAM_FLT) p.value.f = v;
    else p.value.i = Int(v);
    return p;
  };
  Memc<Param> params;
  params.add(named("b", PARAM_INT, 1)).add(named("A", PARAM_FLT, 1)).add(named("a", PARAM_INT, 2)).add(named("a", PARAM_INT, 1));
  params.sort(ParamCompare);
  std::vector<std::string> order;
  for (const Param &p : params) order.push_back(Narrow(p.name) + (p.type == PARAM_INT ? " int " : " flt ") + std::to_string(p.asInt()));
  // Names compare without regard to case: "A" ties with "a", so the type decides and the float
  // comes after both ints. With equal name and type the value decides, 1 before 2.
  EXPECT_EQ(order, (std::vector<std::string>{"a int 1", "a int 2", "A flt 1", "b int 1"}));

  Enum one = ThreeEnum("alpha"), two = ThreeEnum("beta");
  Param none, ea, eb;
  none.type = ea.type = eb.type = PARAM_ENUM;
  ea.enum_type = &one, eb.enum_type = &two;
  // No enumeration sorts before any other, and the next line orders two of them by name, "beta"
  // after "alpha". The rest of the three parameters is equal, so nothing else can decide.
  EXPECT_EQ(ParamValueCompare(none, ea), -1);
  EXPECT_EQ(ParamValueCompare(eb, ea), 1);
  Param nan = named("n", PARAM_FLT, 0), one_f = named("n", PARAM_FLT, 1);
  nan.value.f = std::numeric_limits<Flt>::quiet_NaN();
  // NaN is neither below nor above 1, so the comparison ends as equal.
  EXPECT_EQ(ParamCompare(nan, one_f), 0);
}

// Records of every version, written here byte by byte: what each loads to, and the types
// beyond a version's limit refused.
class ParamRecords : public testing::Test {
 protected:
  // Gives the same three elements whatever name is asked for, so any reference in a record
  // resolves.
  static Bool LoadThree(Enum &e, const Str &, Ptr) {
    e = ThreeEnum();
    return true;
  }
  void SetUp() override { Enums.setLoadUser(LoadThree, nullptr); }
  void TearDown() override {
    // Enums outlives the test, so the enumerations made by LoadThree are dropped before the loader
    // that calls Enum::load is set; otherwise a later test could be handed one of them.
    Enums.del();
    Enums.setLoadUser([](Enum &e, const Str &name, Ptr) { return e.load(name); }, nullptr);
  }
  static Bool Load(const Bytes &b, Param &p) {
    File f(b.data(), Int(b.size()));
    return p.load(f);
  }
  const UID enum_id = MakeID(7, 7, 7, 7);
  Str enumName() const {
    // One more than the length of the name, for the terminating zero.
    Char name[UID::FileNameLength + 1];
    return Str(enum_id.fileName(name));
  }
};

TEST_F(ParamRecords, VersionsZeroToFour) {
  Enum three = ThreeEnum();
  struct Case { const char *what; Bytes bytes; Int type; Check check; } cases[] = {
      {"v4 int", Record([](File &f) { f.putByte(4).putByte(PARAM_INT).putStr(u"count").putInt(-9); }), PARAM_INT,
       [](const Param &p) {
         EXPECT_EQ(Narrow(p.name), "count");
         EXPECT_EQ(p.value.i, -9);
       }},
      {"v4 enum by compact reference and UID", Record([&](File &f) {
         // The order is the reference to the enumeration, the parameter's name, the element's UID
         // and its text. The UID wins: the text loads as "one", the element's present name, and
         // "stale name" is discarded.
         f.putByte(4).putByte(PARAM_ENUM).putIDCompact(enum_id).putStr(u"kind").put(three.elmID(1));
         f.putStr(u"stale name");
       }),
       PARAM_ENUM, [&](const Param &p) {
         // ASSERT leaves this lambda alone, so Enums.id is not reached with a null pointer while
         // the loop over the cases goes on.
         ASSERT_NE(p.enum_type, nullptr);
         EXPECT_EQ(Enums.id(p.enum_type), enum_id);
         EXPECT_EQ(Narrow(p.text), "one");
         EXPECT_EQ(p.value.id, three.elmID(1));
       }},
      {"v4 id list", Record([](File &f) { f.putByte(4).putByte(PARAM_ID_ARRAY).putStr(u"ids").putVarUInt(2).put(IdB), f.put(IdA); }),
       PARAM_ID_ARRAY, [](const Param &p) {
         ASSERT_EQ(p.idCount(), 2);
         EXPECT_EQ(p.asID(0), IdB);
         EXPECT_EQ(p.asID(1), IdA);
       }},
      {"v3 vec", Record([](File &f) { f.putByte(3).putByte(PARAM_VEC).putStr32(Str(u"pos")).put(Vec(1, 2, 3)); }), PARAM_VEC,
       [](const Param &p) {
         EXPECT_EQ(Narrow(p.name), "pos");
         EXPECT_EQ(p.value.v.z, 3);
       }},
      {"v3 zero id becomes an empty list", Record([](File &f) { f.putByte(3).putByte(PARAM_ID).putStr32(Str(u"id")).put(UIDZero); }),
       PARAM_ID_ARRAY, [](const Param &p) { EXPECT_EQ(p.idCount(), 0); }},
      {"v3 id", Record([](File &f) { f.putByte(3).putByte(PARAM_ID).putStr32(Str(u"id")).put(IdA); }), PARAM_ID,
       [](const Param &p) { EXPECT_EQ(p.value.id, IdA); }},
      {"v3 enum by text when the UID is unknown", Record([&](File &f) {
         // IdA is no element of the enumeration, so the load falls back to the text. That matches
         // "two" without regard to case, and the id becomes that element's.
         f.putByte(3).putByte(PARAM_ENUM).putStr32(enumName()).putStr32(Str(u"k")).put(IdA);
         f.putStr32(Str(u"TWO"));
       }),
       PARAM_ENUM, [&](const Param &p) {
         EXPECT_EQ(Narrow(p.text), "TWO");
         EXPECT_EQ(p.value.id, three.elmID(2));
       }},
      {"v2 color", Record([](File &f) { f.putByte(2).putByte(PARAM_COLOR).putStr32(Str(u"tint")).put(Color(1, 2, 3, 4)); }),
       PARAM_COLOR, [](const Param &p) { EXPECT_EQ(p.value.c.b, 3); }},
      {"v2 enum by its text", Record([&](File &f) {
         // Version 2 stores no UID for the element, so the text is all there is to find it by.
         f.putByte(2).putByte(PARAM_ENUM).putStr32(enumName()).putStr32(Str(u"k")).putStr32(Str(u"zero"));
       }),
       PARAM_ENUM, [&](const Param &p) { EXPECT_EQ(p.value.id, three.elmID(0)); }},
      {"v1 wide strings", Record([](File &f) {
         // A version 1 string is a count of characters, then 16-bit units with a terminating zero:
         // "hi" takes (2 + 1) * 2 = 6 bytes and "abc" takes 8.
         f.putByte(1).putByte(PARAM_STR).putInt(2).put(u"hi", 6);
         f.putInt(3).put(u"abc", 8);
       }),
       PARAM_STR, [](const Param &p) {
         EXPECT_EQ(Narrow(p.name), "hi");
         EXPECT_EQ(Narrow(p.text), "abc");
       }},
      {"v0 fixed text value", Record([](File &f) {
         Char8 text[256];
         // All 256 bytes are filled, with no terminator. The load must stop by itself and keep 255
         // characters.
         for (Char8 &c : text) c = 'x';
         f.putByte(0).putByte(PARAM_STR).putInt(1).put("n", 2);
         f.put(text, 256);
       }),
       PARAM_STR, [](const Param &p) {
         EXPECT_EQ(Narrow(p.name), "n");
         EXPECT_EQ(p.text.length(), 255);
       }},
      {"v0 float", Record([](File &f) { f.putByte(0).putByte(PARAM_FLT).putInt(1).put("w", 2), f.put(Flt(2.5f)); }), PARAM_FLT,
       [](const Param &p) { EXPECT_EQ(p.value.f, 2.5f); }},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.what);
    Param p;
    ASSERT_TRUE(Load(c.bytes, p));
    EXPECT_EQ(p.type, c.type);
    c.check(p);
    // Each attempt loads into a new Param, so nothing read into p can affect the result.
    EXPECT_EQ(XNTest::CutFilesAccepted(c.bytes, [](File &f) { return Param().load(f); }), 0);
  }
}

TEST_F(ParamRecords, TypesBeyondTheVersionLimitAndCorruptCountsFail) {
  // Type 5 is refused in versions 0 and 1, type 9 in 2, type 10 in 3 and type 11 in 4. The last
  // pair has a low type, so there it is the version number 5 that is refused.
  struct Case {
    Byte version, type;
  } cases[] = {{0, 5}, {1, 5}, {2, 9}, {3, 10}, {4, 11}, {5, 0}};
  for (const Case &c : cases) {
    Param p;
    // A name from before the load, so the check below can tell a cleared parameter from an
    // untouched one.
    p.name = "old";
    // Strings in two encodings and some ints follow the type, so the refusal does not merely come
    // from a file that ends there.
    Bytes b = Record([&](File &f) { f.putByte(c.version).putByte(c.type).putStr32(Str(u"x")).putStr(u"x").putInt(0).putInt(0); });
    EXPECT_FALSE(Load(b, p)) << int(c.version) << " " << int(c.type);
    EXPECT_EQ(p.name.length(), 0);
  }
  // A count of identifiers far beyond the bytes there fails before anything is allocated.
  Param p;
  // The count asks for about 32 GiB at 16 bytes each, and a single identifier follows.
  EXPECT_FALSE(Load(Record([](File &f) { f.putByte(4).putByte(PARAM_ID_ARRAY).putStr(u"ids").putVarUInt(0x7FFFFFFF).put(IdA); }), p));
  EXPECT_EQ(p.type, PARAM_BOOL);
}

TEST_F(ParamRecords, SavedVersionFourLoadsBackEqual) {
  // Taken from Enums and not from a local ThreeEnum(), because the record names the enumeration by
  // its id and loading must lead back to this same pointer.
  Enum *e = Enums.require(enum_id);
  ASSERT_NE(e, nullptr);
  UID ids[] = {IdA, IdB, IdA};
  // The enumeration entry sets enum_type before fromInt(2), since the number has to be resolved to
  // an element of it. The int must stay at index 1, which the last two checks read.
  std::vector<Param> params = {
      Make(PARAM_BOOL, [](Param &p) { p.value.b = true; }),
      Make(PARAM_INT, [](Param &p) { p.value.i = -300; }),
      Make(PARAM_FLT, [](Param &p) { p.value.f = 0.25f; }),
      Make(PARAM_STR, [](Param &p) { p.text = u"t\u00e9xt"; }),
      Make(PARAM_ENUM, [&](Param &p) { p.fromInt(0), p.enum_type = e, p.fromInt(2); }),
      Make(PARAM_VEC2, [](Param &p) { p.value.v2 = Vec2(1, -2); }),
      Make(PARAM_VEC, [](Param &p) { p.value.v = Vec(1, -2, 3); }),
      Make(PARAM_VEC4, [](Param &p) { p.value.v4 = Vec4(1, -2, 3, -4); }),
      Make(PARAM_COLOR, [](Param &p) { p.value.c = Color(9, 8, 7, 6); }),
      Make(PARAM_ID, [](Param &p) { p.value.id = IdB; }),
      Make(PARAM_ID_ARRAY, [&](Param &p) { p.setIDs(ids, 3); }),
  };
  for (Param &p : params) {
    p.name = "name";
    Bytes b = Saved(p);
    EXPECT_EQ(b[0], 4);
    EXPECT_EQ(b[1], p.type);
    Param back;
    ASSERT_TRUE(Load(b, back)) << p.type;
    // Covers the name, the type and the value in one go; the enumeration pointer is checked
    // separately below and is null for the other types.
    EXPECT_EQ(ParamCompare(p, back), 0) << p.type;
    EXPECT_EQ(back.enum_type, p.enum_type);
  }
  EXPECT_EQ(Narrow(params[1].asText()), "-300");
  // The name takes one byte more than its four letters, which makes 11 bytes in all.
  EXPECT_EQ(Saved(params[1]).size(), 2u + 5u + 4u);  // version and type, "name", the int
}

TEST_F(ParamRecords, FixedFieldsEndInsideTheirSize) {
  Char8 name[40], text[256];
  for (Char8 &c : name) c = 'n';
  for (Char8 &c : text) c = 't';
  // The four 't' bytes of the int are taken as they are, 0x74 each. The vector's field is full of
  // the same bytes, yet x must be 0 and not the float those bytes would form.
  struct Case { Byte type; Check check; } cases[] = {
      {PARAM_STR, [](const Param &p) { EXPECT_EQ(p.text.length(), 255); }},
      {PARAM_INT, [](const Param &p) { EXPECT_EQ(p.value.i, 0x74747474); }},
      {PARAM_VEC, [](const Param &p) { EXPECT_EQ(p.value.v.x, 0); }},
  };
  for (const Case &c : cases) {
    // A fixed record has no version byte: the type, 40 bytes of name and 256 of value. Neither
    // field has a terminator, so one character is given up in each, leaving 39 and 255.
    Bytes b = Record([&](File &f) { f.putByte(c.type).put(name, 40), f.put(text, 256); });
    File f(b.data(), Int(b.size()));
    Param p;
    p.loadFixed(f);
    EXPECT_EQ(p.type, c.type);
    EXPECT_EQ(p.name.length(), 39);
    c.check(p);
  }
  // A type no record can store leaves the parameter cleared.
  Bytes odd = Record([&](File &f) { f.putByte(36).put(name, 40); });
  File odd_file(odd.data(), Int(odd.size()));
  Param cleared;
  cleared.loadFixed(odd_file);
  EXPECT_EQ(cleared.type, PARAM_BOOL);
  // The name was there in the file, but it must not remain beside a type that was refused.
  EXPECT_EQ(cleared.name.length(), 0);
  // The enumeration's file name, then the element by its text.
  Char8 file[256] = {}, element[256] = {};
  // The arrays start zeroed, so the bytes after the copied characters end the strings.
  Copy(file, Narrow(enumName()).c_str(), UID::FileNameLength);
  Copy(element, "two", 3);
  // An enumeration takes two value fields, so this record has 1 + 40 + 256 + 256 = 553 bytes.
  Bytes b = Record([&](File &f) { f.putByte(PARAM_ENUM).put(name, 40), f.put(file, 256), f.put(element, 256); });
  File f(b.data(), Int(b.size()));
  Param p;
  p.loadFixed(f);
  // A new ThreeEnum() serves for the comparison because its ids are built from the element's index
  // and are the same each time.
  EXPECT_EQ(p.value.id, ThreeEnum().elmID(2));
  // One byte short, so the last field cannot be read in full. p still holds the values of the load
  // before, and the empty name shows that the failure cleared them.
  File cut(b.data(), Int(b.size()) - 1);
  p.loadFixed(cut);
  EXPECT_EQ(p.name.length(), 0);
}
