/*
 * Checks how Str and Str8 join and take over texts, numbers, pointers and vectors with +, += and
 * =. Static checks fix which operands compile and what type results, and the tests then cover the
 * text produced, the storage allocated and appending a text to itself. Capacities count the
 * terminator. The tests that turn bytes into wide characters or back run under code page 1252.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/string/CodePageFixture.h"
#include "support/StrText.h"
#include "math/Vec.h"
#include "math/Vec2.h"
#include "math/Vec4.h"
#include "string/Str.h"
#include "string/Str8.h"
#include "string/TextRef.h"

using namespace XN;
using XNTest::ExpectShape;
using XNTest::Chars;

namespace {
using Concat = XNTest::WithCodePage<CodePage::Windows1252>;

// Both operands are const, so this asks whether + works without changing either side.
template <typename A, typename B> concept Addable = requires(const A &a, const B &b) { a + b; };
template <typename A, typename B> concept Appendable = requires(A &a, const B &b) { a += b; };

const Flt Inf = std::numeric_limits<Flt>::infinity();
}  // namespace

// Expressions that would fall back to arithmetic on the text pointer do not compile.
static_assert(Addable<Str, Int> && Addable<Str8, Vec4> && Addable<Str, CChar8 *> && Addable<Str8, Str>);
// A type without its own overload must fail to compile, or the text would turn into a pointer and
// the number into an offset.
static_assert(!Addable<Str, long long> && !Addable<Str, std::nullptr_t> && !Addable<Int, Str> && !Addable<Str8, VecH>);
// A 16-bit operand makes the result a Str, so that no character is lost, while an 8-bit one leaves
// the left side's type.
static_assert(std::same_as<decltype(Str8() + Str()), Str> && std::same_as<decltype(Str8() + u'x'), Str> &&
              std::same_as<decltype(Str8() + u"x"), Str> && std::same_as<decltype(Str8() + TextRef()), Str> &&
              std::same_as<decltype(Str8() + 'x'), Str8> && std::same_as<decltype(Str() + "x"), Str>);
static_assert(!Appendable<Str, long long> && Appendable<Str8, VecB>);

TEST_F(Concat, NumberTexts) {
  // The lowest Int is written as -2147483647 - 1 because 2147483648 alone does not fit an Int. Flt
  // values print three decimals and Dbl values nine, and a zero character adds nothing.
  struct Case {
    Str text;
    CChar *expected;
  } cases[] = {
      {Str() + Int(5), u"5"},
      {Str() + Int(-2147483647 - 1), u"-2147483648"},
      {Str() + UInt(4000000000u), u"4000000000"},
      {Str() + SByte(-5), u"-5"},
      {Str() + SByte(-128), u"-128"},
      {Str() + Byte(200), u"200"},
      {Str() + Long(std::numeric_limits<Long>::min()), u"-9223372036854775808"},
      {Str() + ULong(std::numeric_limits<ULong>::max()), u"18446744073709551615"},
      {Str() + 0.1, u"0.100000000"},
      {Str() + 3.0, u"3.000000000"},
      {Str() + 1.5f, u"1.500"},
      {Str() + -2.0f, u"-2.000"},
      {Str() + -0.25f, u"-0.250"},
      {Str() + std::numeric_limits<Flt>::quiet_NaN(), u"NaN"},
      {Str() + -Inf, u"-Inf"},
      {Str() + Dbl(Inf), u"Inf"},
      {Str() + true, u"1"},
      {Str() + false, u"0"},
      {Str(u"a") + true, u"a1"},
      {Str(u"a") + Char(0), u"a"},
      {Str(u"a") + Char8(0), u"a"},
      {Str(u"a") + 'b', u"ab"},
      {Str(u"a") + u'\u4E2D', u"a\u4E2D"},
      {Str() + static_cast<CPtr>(nullptr), u"0x0000000000000000"},
      {Str() + reinterpret_cast<CPtr>(std::uintptr_t(0x12AB)), u"0x00000000000012AB"},
      {Str() + reinterpret_cast<Int *>(std::uintptr_t(0xFEDCBA9876543210ull)), u"0xFEDCBA9876543210"},
  };
  for (const Case &c : cases) {
    // Traces the index of the case, as the texts themselves may be empty.
    SCOPED_TRACE(&c - cases);
    EXPECT_EQ(Chars(c.text), c.expected);
  }
  Str8 narrow;
  narrow += Long(-7);
  narrow += ' ';
  narrow += 2.5;
  EXPECT_EQ(Chars(narrow), "-7 2.500000000");
}

TEST_F(Concat, VectorTexts) {
  struct Case {
    Str8 text;
    CChar8 *expected;
  } cases[] = {
      {Str8() + Vec2(1, -0.25f), "1.000, -0.250"},
      {Str8() + Vec(1, 2, 3), "1.000, 2.000, 3.000"},
      {Str8() + Vec4(0, 0.5f, -1, Inf), "0.000, 0.500, -1.000, Inf"},
      {Str8() + VecI2(-1, 2), "-1, 2"},
      {Str8() + VecI(1, 2, 3), "1, 2, 3"},
      {Str8() + VecI4(1, 2, 3, -2147483647 - 1), "1, 2, 3, -2147483648"},
      {Str8() + VecB(0, 128, 255), "0, 128, 255"},
      {Str8() + VecB4(255, 0, 10, 1), "255, 0, 10, 1"},
      {Str8() + VecD2(0.1, 2), "0.100000000, 2.000000000"},
      {Str8() + VecD(1, 2, 3), "1.000000000, 2.000000000, 3.000000000"},
      {Str8() + VecD4(1, 2, 3, 4), "1.000000000, 2.000000000, 3.000000000, 4.000000000"},
      {Str8("p=") + Vec2(1, 2) + ';', "p=1.000, 2.000;"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(&c - cases);
    EXPECT_EQ(Chars(c.text), c.expected);
  }
  Str wide;
  wide = VecI(4, 5, 6);
  EXPECT_EQ(Chars(wide), u"4, 5, 6");
  // Appending puts no separator between the values, so the 6 and the 1 meet as 61.
  wide += VecB4(1, 2, 3, 4);
  EXPECT_EQ(Chars(wide), u"4, 5, 61, 2, 3, 4");
}

TEST_F(Concat, Capacities) {
  // Numbers: a temporary with 32 characters to spare, then an exact copy.
  ExpectShape(Str(Str(u"x="), 32), 35, std::u16string(u"x="));
  // Three characters and the terminator; the 32 spare places of the temporary do not reach the
  // result.
  ExpectShape(Str(u"x=") + 5, 4, std::u16string(u"x=5"));
  // Four numbers of 5 characters, three separators of 2 and "x=" make 28, plus the terminator.
  ExpectShape(Str8("x=") + Vec4(1, 2, 3, 4), 29, std::string("x=1.000, 2.000, 3.000, 4.000"));
  // Text pointers: the temporary itself, len(left) + len(x) + 1.
  ExpectShape(Str(u"a") + "bc", 4, std::u16string(u"abc"));
  // A null pointer counts as length 0: 1 + 0 + 1 = 2.
  ExpectShape(Str(u"a") + static_cast<CChar8 *>(nullptr), 2, std::u16string(u"a"));
  ExpectShape(Str() + "", 0, std::u16string());
  ExpectShape(Str() + Str(), 0, std::u16string());
  // Texts: an exact copy.
  ExpectShape(Str(u"ab") + Str8("cd"), 5, std::u16string(u"abcd"));
  Str slack(u"ab");
  slack += u'c';
  // slack has room to spare after its own append, but the sum is sized by length: 3 + 3 + 1.
  ExpectShape(slack + slack, 7, std::u16string(u"abcabc"));
  // Chains append to the first temporary and end with an exact copy.
  Str name(u"Data/");
  ExpectShape(name + 3 + "/" + Str(u"x") + u".png", 13, std::u16string(u"Data/3/x.png"));
  // A Str8 with a 16-bit right side gives a Str that keeps every character.
  ExpectShape(Str8("a") + Str(u"\u4E2D"), 3, std::u16string(u"a\u4E2D"));
  ExpectShape(Str8("a") + u"\u4E2D", 3, std::u16string(u"a\u4E2D"));
  ExpectShape(Str8("a") + u'\u4E2D', 3, std::u16string(u"a\u4E2D"));
  // The type of the null pointer still decides that the result is a Str.
  ExpectShape(Str8("a") + static_cast<CChar *>(nullptr), 2, std::u16string(u"a"));
  // ... except through a text reference, which is narrowed into the Str8 first.
  Str wide(u"\u4E2D");
  TextRef ref(wide);
  ExpectShape(Str8("a") + ref, 3, std::u16string(u"a?"));
  ExpectShape(Str(u"a") + ref, 3, std::u16string(u"a\u4E2D"));
}

TEST(StrAppend, GrowthRules) {
  Str none;
  none += u'x';
  EXPECT_EQ(none.capacity(), 32);
  Str one(u'x');
  one += u'y';
  EXPECT_EQ(one.capacity(), 34);
  // The second argument asks for spare characters: 10 + 1 + 1 gives 12 places, and as the joined
  // text needs 14 the storage must grow.
  Str ten(Str(u"0123456789"), 1);
  ten += u"abc";
  EXPECT_EQ(ten.capacity(), 30);
  EXPECT_EQ(Chars(ten), u"0123456789abc");
  // Here 10 + 3 + 1 is exactly the 14 needed, so the storage stays as it is.
  Str fits(Str(u"0123456789"), 3);
  fits += "abc";
  EXPECT_EQ(fits.capacity(), 14);
  Str nothing;
  nothing += "";
  nothing += static_cast<CChar *>(nullptr);
  nothing += Str8();
  // Appending nothing to an empty text must not allocate.
  EXPECT_EQ(nothing.capacity(), 0);
}

TEST(StrAppend, SelfAppend) {
  Str s(u"abc");
  s += s;
  EXPECT_EQ(Chars(s), u"abcabc");
  s += s;
  EXPECT_EQ(Chars(s), u"abcabcabcabc");

  // A pointer into the own second half while the storage must grow (each step reallocates).
  for (Int length : {2, 7, 16, 33}) {
    std::string before;
    for (Int i = 0; i < length; i++) before += Char8('a' + i % 26);
    Str8 t(before.c_str());  // exact fit: no room to spare
    // The source lies in the storage that growing replaces, so it has to be read before the old
    // block is released. With length 7, half points at "defg" and the result is "abcdefgdefg".
    CChar8 *half = static_cast<CChar8 *>(t) + length / 2;
    CChar8 *old = t;
    t += half;
    // Shows that the storage really moved; without that the loop would not test the hard case.
    EXPECT_NE(static_cast<CChar8 *>(t), old);
    EXPECT_EQ(Chars(t), before + before.substr(size_t(length / 2)));
  }
  // The same without growing.
  Str8 roomy(Str8("abcd"), 10);
  // The first character written lands on the terminator that also ends the source, so the source
  // length must be taken before copying.
  roomy += static_cast<CChar8 *>(roomy) + 1;
  EXPECT_EQ(Chars(roomy), "abcdbcd");
  Str wide(u"xy");
  wide += static_cast<CChar *>(wide);
  EXPECT_EQ(Chars(wide), u"xyxy");
}

TEST_F(Concat, AssignmentsOfNumbersAndVectors) {
  Str s(u"abcdef");
  s = 42;
  EXPECT_EQ(Chars(s), u"42");
  // The storage for "abcdef", 6 + 1 places, is reused for the shorter text.
  EXPECT_EQ(s.capacity(), 7);  // fits: the storage is kept
  s = 1.25f;
  EXPECT_EQ(Chars(s), u"1.250");
  s = Vec2(1, 2);
  EXPECT_EQ(Chars(s), u"1.000, 2.000");
  Str8 n;
  n = static_cast<CPtr>(nullptr);
  EXPECT_EQ(Chars(n), "0x0000000000000000");
  // "0x", 16 hex digits and the terminator make 19, whatever the pointer's value.
  EXPECT_EQ(n.capacity(), 19);
  n = Byte(7);
  EXPECT_EQ(Chars(n), "7");
  n = VecB4(1, 2, 3, 4);
  EXPECT_EQ(Chars(n), "1, 2, 3, 4");
  n = ULong(0);
  EXPECT_EQ(Chars(n), "0");
}
