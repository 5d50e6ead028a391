/*
 * Checks the number reader TextValue and the functions that take integers, reals, booleans,
 * vectors and hex bytes from text. One table of grammar rows runs through both character widths by
 * way of CheckGrammar, which compares the value read and the offset where reading stopped. Some
 * rows carry a second expectation, chosen at run time by EditorBuild(). The later tests settle
 * what the table leaves open: null texts, rounding, wrapping, absent components and what a failed
 * hex read leaves in the buffer.
 */
#include "calc/TextValue.h"

#include <gtest/gtest.h>

#include "engine/calc/CalcTesting.h"
#include "base/Variant.h"
#include "string/HexMem.h"
#include "string/Str8.h"

using namespace XN;

namespace {
// One text with its expected outcome. editor_end counts only when editor is set, so the other rows
// just hold 0 there.
struct GrammarCase {
  const char *text;
  bool allow_real;
  const char *tutorial;  // the value as Describe writes it
  int tutorial_end;      // where the reader stopped
  const char *editor;    // null: as in the tutorial
  int editor_end;
};

// Offsets include spaces, sign and prefix: "  -0x1F" stops at 2 + 1 + 2 + 2 = 7. The sign takes
// part in the range check: 9223372036854775808 is one too large for a Long and becomes Real, while
// the same digits after '-' stay Int. Real results are rounded to a double, so
// -9223372036854775809 is expected with a final 8. Turning reals off stops at '.' and exponents,
// yet an integer beyond Long still comes back as Real.
const GrammarCase Grammar[] = {
    {"  -0x1F", true, "Int -31", 7, nullptr, 0},
    {"0b101", true, "Int 5", 5, nullptr, 0},
    {"0B11", true, "Int 3", 4, nullptr, 0},
    {"0X1f", true, "Int 31", 4, nullptr, 0},
    {"0x", true, "none", 2, nullptr, 0},
    {"0xg", true, "none", 2, nullptr, 0},
    {"-", true, "none", 1, nullptr, 0},
    {"", true, "none", 0, nullptr, 0},
    {"+5", true, "none", 0, nullptr, 0},  // no '+' sign
    {"\t5", true, "none", 0, nullptr, 0},  // only spaces are skipped
    {"12abc", true, "Int 12", 2, nullptr, 0},
    {"-0", true, "Int 0", 2, nullptr, 0},
    // 32-bit and 64-bit stages: integers stay integers while they fit a Long.
    {"4294967295", true, "Int 4294967295", 10, nullptr, 0},
    {"0xFFFFFFFF", true, "Int 4294967295", 10, nullptr, 0},
    {"0b11111111111111111111111111111111", true, "Int 4294967295", 34, nullptr, 0},
    {"9223372036854775807", true, "Int 9223372036854775807", 19, nullptr, 0},
    {"9223372036854775808", true, "Real 9223372036854775808", 19, nullptr, 0},
    {"-9223372036854775808", true, "Int -9223372036854775808", 20, nullptr, 0},
    {"-9223372036854775809", true, "Real -9223372036854775808", 20, nullptr, 0},
    {"0x7FFFFFFFFFFFFFFF", true, "Int 9223372036854775807", 18, nullptr, 0},
    {"0x8000000000000000", true, "Real 9223372036854775808", 18, nullptr, 0},
    {"-0x8000000000000000", true, "Int -9223372036854775808", 19, nullptr, 0},
    {"0xFFFFFFFFFFFFFFFF", true, "Real 18446744073709551616", 18, nullptr, 0},
    // Digits beyond the 19th continue in floating point.
    {"18446744073709551615", true, "Real 18446744073709551616", 20, nullptr, 0},
    {"12345678901234567890123", true, "Real 12345678901234567741440", 23, nullptr, 0},
    // Fractions and exponents.
    {".5", true, "Real 0.5", 2, nullptr, 0},
    {".", true, "Real 0", 1, nullptr, 0},
    {"-.25", true, "Real -0.25", 4, nullptr, 0},
    {"1.5e3", true, "Real 1500", 5, nullptr, 0},
    {"1.5E+2", true, "Real 150", 6, nullptr, 0},
    {"1.5e-1", true, "Real 0.15", 6, nullptr, 0},
    {"1.5e", true, "Real 1.5", 4, nullptr, 0},  // the letter is consumed without digits
    {"1.5.2", true, "Real 1.5", 3, nullptr, 0},
    {"0x1.8", true, "Real 1.5", 5, nullptr, 0},
    {"0x1e3", true, "Int 483", 5, nullptr, 0},  // 'e' is a digit in base 16
    {"1e3", true, "Int 1", 1, "Real 1000", 3},
    {"2E2", true, "Int 2", 1, "Real 200", 3},
    {"2p3", true, "Int 2", 1, "Real 16", 3},
    {"0x1.8p3", true, "Real 1.5", 5, "Real 12", 7},
    {"0x1p-2", true, "Int 1", 3, "Real 0.25", 6},
    {"0b1e2", true, "Int 1", 3, "Real 100", 5},
    {"-e5", true, "none", 1, nullptr, 0},  // an exponent needs a number before it
    // With reals off, '.' and the exponent letters end the number.
    {"3.7", false, "Int 3", 1, nullptr, 0},
    {"1e3", false, "Int 1", 1, nullptr, 0},
    {".5", false, "none", 0, nullptr, 0},
    {"9223372036854775808", false, "Real 9223372036854775808", 19, nullptr, 0},
};

// The offset is a pointer difference in units of C, and the rows are plain ASCII, so both widths
// share the same numbers.
template <typename C> void CheckGrammar(const GrammarCase &c, const C *text) {
  // Value and offset switch together: "1e3" gives Int 1 ending at 1, or in an editor build Real
  // 1000 ending at 3.
  bool editor = EditorBuild() && c.editor;
  CalcValue v;
  const C *end = TextValue(text, v, c.allow_real);
  EXPECT_EQ(Describe(v), editor ? c.editor : c.tutorial) << c.text << " allow_real " << c.allow_real;
  EXPECT_EQ(end - text, editor ? c.editor_end : c.tutorial_end) << c.text << " allow_real " << c.allow_real;
}
}  // namespace

TEST(TextValueVariants, GrammarTable8) {
  for (const GrammarCase &c : Grammar) CheckGrammar(c, static_cast<CChar8 *>(c.text));
}

TEST(TextValueVariants, GrammarTable16) {
  for (const GrammarCase &c : Grammar) {
    Str text(c.text);
    // The empty row is passed as a literal, so it tests an empty text whatever pointer an empty
    // Str converts to.
    CheckGrammar(c, text.length() ? static_cast<CChar *>(text) : u"");
  }
}

TEST(TextValueVariants, ExponentsThroughFrontEnds) {
  EXPECT_EQ(TextDbl("1e3"), EditorBuild() ? 1000.0 : 1.0);
  EXPECT_EQ(TextDbl(u"0x1.8p3"), EditorBuild() ? 12.0 : 1.5);
  // A decimal number with a '.' takes its exponent in either build, so this needs no condition,
  // unlike "1e3" above.
  EXPECT_EQ(TextInt("2.5e1"), 25);
  EXPECT_EQ(TextInt("1e30"), EditorBuild() ? 2147483647 : 1);  // out of range: the nearest end
}

TEST(TextToValue, NullText) {
  CalcValue v;
  // A value left from earlier use, so that CVAL_NONE below proves a null text resets v.
  v.setInt(1);
  EXPECT_EQ(TextValue(static_cast<CChar8 *>(nullptr), v, true), nullptr);
  EXPECT_EQ(v.type, CVAL_NONE);
  EXPECT_EQ(TextValue(static_cast<CChar *>(nullptr), v, true), nullptr);
  EXPECT_EQ(TextInt(static_cast<CChar8 *>(nullptr)), 0);
  EXPECT_EQ(TextDbl(static_cast<CChar *>(nullptr)), 0.0);
  EXPECT_FALSE(TextBool(static_cast<CChar8 *>(nullptr)));
  EXPECT_EQ(TextLong(static_cast<CChar *>(nullptr)), 0);
}

// TextInt rounds halves away from zero: 2.5 to 3 and -2.5 to -3. Integers beyond 32 bits wrap,
// unlike a Real out of range, which goes to the nearest end as "1e30" does in an editor build.
TEST(TextToValue, NumberFrontEnds) {
  EXPECT_EQ(TextInt("4294967295"), -1);  // the low 32 bits of the Int 4294967295
  EXPECT_EQ(TextInt(u"0xFFFFFFFF"), -1);
  EXPECT_EQ(TextInt("2.5"), 3);
  EXPECT_EQ(TextInt("-2.5"), -3);
  EXPECT_EQ(TextInt("2.4"), 2);
  EXPECT_EQ(TextInt("12abc"), 12);
  EXPECT_EQ(TextInt("abc"), 0);
  EXPECT_EQ(TextUInt("2.5"), 3u);
  EXPECT_EQ(TextUInt(u"4294967295"), 4294967295u);
  EXPECT_EQ(TextUInt("-2.5"), 4294967294u);  // -2.5 + 0.5 truncated is -2, wrapped
  // Compared exactly: 0.1 has no exact binary form, so the reader must arrive at the same float
  // and double as the literals.
  EXPECT_EQ(TextFlt("0.1"), 0.1f);
  EXPECT_EQ(TextDbl(u"0.1"), 0.1);
  EXPECT_EQ(TextDbl("-7"), -7.0);
}

// The word must be the entire text, in any letter case; a space on either side makes the result
// false. Numbers behave as if rounded first: 0.5 becomes 1 and is true, 0.4 becomes 0 and is
// false.
TEST(TextToValue, Bool) {
  for (const char *text : {"TRUE", "true", "True", "1", "0.5", "-3", "0x10"}) EXPECT_TRUE(TextBool(text)) << text;
  for (const char *text : {"true ", " true", "yes", "0", "0.4", "", "false"}) EXPECT_FALSE(TextBool(text)) << text;
  EXPECT_TRUE(TextBool(u"tRuE"));
  EXPECT_FALSE(TextBool(u"0"));
}

TEST(TextToValue, Long) {
  EXPECT_EQ(TextLong("1.49"), 1);
  EXPECT_EQ(TextLong("1.5"), 2);
  EXPECT_EQ(TextLong(" 12"), 12);
  EXPECT_EQ(TextLong("\t12"), 0);
  EXPECT_EQ(TextLong("2.5"), 3);
  EXPECT_EQ(TextLong("-2.5"), -3);
  EXPECT_EQ(TextLong(u"0x1.8"), 2);
  EXPECT_EQ(TextLong("0b1.1"), 2);
  EXPECT_EQ(TextLong("1.4.9"), 1);  // the second '.' ends the reading
  EXPECT_EQ(TextLong("9223372036854775807"), 9223372036854775807);
  // Written as a cast because C++ reads -9223372036854775808 as a minus before a literal too large
  // for a signed 64-bit type.
  EXPECT_EQ(TextLong("-9223372036854775808"), Long(0x8000000000000000ull));
  EXPECT_EQ(TextLong("18446744073709551615"), -1);  // wraps
  EXPECT_EQ(TextULong(u"18446744073709551615"), 18446744073709551615ull);
  EXPECT_EQ(TextULong("0xFFFFFFFFFFFFFFFF"), 18446744073709551615ull);
  EXPECT_EQ(TextULong("-1"), 18446744073709551615ull);
  EXPECT_EQ(TextLong("123456789012"), 123456789012);
}

TEST(TextToValue, Vectors) {
  for (const char *text : {"1,2,3", "1 2 3", "1, 2, 3", "1;2;3"}) {
    Vec v = TextVec(text);
    EXPECT_TRUE(v.x == 1 && v.y == 2 && v.z == 3) << text;
  }
  // A comma followed by a space separates once, but two commas enclose an empty component, which
  // reads as 0. Components the text doesn't reach are 0 too, and surplus ones are ignored.
  VecI gap = TextVecI("1,,3");
  EXPECT_TRUE(gap.x == 1 && gap.y == 0 && gap.z == 3);
  Vec one = TextVec(u"5");
  EXPECT_TRUE(one.x == 5 && one.y == 0 && one.z == 0);
  Vec2 v2 = TextVec2("0.5, -1.5, 9");
  EXPECT_TRUE(v2.x == 0.5f && v2.y == -1.5f);
  Vec4 v4 = TextVec4(u"1,2,3,4");
  EXPECT_TRUE(v4.x == 1 && v4.y == 2 && v4.z == 3 && v4.w == 4);
  VecI2 i2 = TextVecI2("2.5, -2.5");
  EXPECT_TRUE(i2.x == 3 && i2.y == -3);
  VecI4 i4 = TextVecI4(u"1 2 3");
  EXPECT_TRUE(i4.x == 1 && i4.y == 2 && i4.z == 3 && i4.w == 0);
  // Bytes keep the low 8 bits instead of clamping: 256 gives 0, -1 gives 255, and 300 below gives
  // 300 - 256 = 44.
  VecB b = TextVecB("256,257,-1");
  EXPECT_TRUE(b.x == 0 && b.y == 1 && b.z == 255);
  VecB4 b4 = TextVecB4("300,0,0,255");
  EXPECT_TRUE(b4.x == 44 && b4.y == 0 && b4.z == 0 && b4.w == 255);
  Color c = TextColor(u"10, 20, 30, 40");
  EXPECT_TRUE(c.r == 10 && c.g == 20 && c.b == 30 && c.a == 40);
  Vec none = TextVec(static_cast<CChar8 *>(nullptr));
  EXPECT_TRUE(none.x == 0 && none.y == 0 && none.z == 0);
}

// With a buffer, success needs exactly two hex digits per requested byte. A failed call may still
// have changed the buffer, so the result has to be checked before the bytes are used.
TEST(TextToValue, HexMem) {
  Byte data[4];
  EXPECT_TRUE(TextHexMem(Str("0A1B"), data, 2));
  EXPECT_EQ(data[0], 0x0A);
  EXPECT_EQ(data[1], 0x1B);
  EXPECT_TRUE(TextHexMem(Str("ff00aB01"), data, 4));
  EXPECT_TRUE(data[0] == 0xFF && data[1] == 0 && data[2] == 0xAB && data[3] == 1);

  EXPECT_FALSE(TextHexMem(Str("0A1"), data, 2));
  EXPECT_EQ(data[0], 0x0A);
  EXPECT_EQ(data[1], 0x10);  // the lone digit is the high half

  // Preset to a value the checks don't expect, so a byte left untouched would show.
  data[0] = 0x55;
  EXPECT_FALSE(TextHexMem(Str("0G"), data, 1));
  EXPECT_EQ(data[0], 0x00);

  data[1] = data[2] = data[3] = 0x55;
  EXPECT_FALSE(TextHexMem(Str("12"), data, 4));  // too short: the rest is zeroed
  EXPECT_TRUE(data[0] == 0x12 && data[1] == 0 && data[2] == 0 && data[3] == 0);
  EXPECT_FALSE(TextHexMem(Str("1234567890"), data, 4));  // too long: the bytes that fit are read
  EXPECT_TRUE(data[0] == 0x12 && data[3] == 0x78);
  EXPECT_FALSE(TextHexMem(Str("G0"), data, 1));  // a bad first digit writes nothing but zeros
  EXPECT_EQ(data[0], 0);

  EXPECT_TRUE(TextHexMem(Str("zzzz"), nullptr, 2));  // only the length is checked
  EXPECT_FALSE(TextHexMem(Str("zz"), nullptr, 2));
  EXPECT_TRUE(TextHexMem(Str(), data, 0));
  EXPECT_FALSE(TextHexMem(Str("00"), data, -1));
}
