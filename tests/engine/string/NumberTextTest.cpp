/*
 * Checks how integers, reals, truth values and raw bytes turn into text, including digit counts,
 * digit groups, prefixes, rounding and size limits. Integers, DigitCountsStopAtTheTemporary and
 * Reals hand a NumberTemp to the conversion, while StrForms and HexOfBytes take a Str back and
 * also check its capacity. HexOfAFile reads its bytes from a File, so there the file position
 * decides what is converted. Most tests are tables of argument and result pairs checked in one
 * loop.
 */
#include "string/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "file/File.h"
#include "file/FileHex.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::Chars;

namespace {
std::u16string Widen(const std::string &s) { return std::u16string(s.begin(), s.end()); }
}  // namespace

// The argument after the temporary is the digit count and the next one the group size. A count of
// -1 writes as many digits as the value needs, a larger count pads with zeros, and a smaller one
// keeps the low digits, so 1234567 with 3 gives "567". The sign is not counted: -5 with 0 digits
// still gives "-". Groups are counted from the right, so 12 with 5 digits in groups of 2 gives "0
// 00 12".
TEST(NumberText, Integers) {
  // One temporary serves all rows. The std::string fields copy each result while the table is
  // being built, so no row depends on what t holds after a later call.
  NumberTemp t;
  struct Case {
    std::string got, expected;
  } cases[] = {
      {TextInt(1234567, t, -1, 3), "1 234 567"},
      {TextInt(-1234567, t, -1, 3), "-1 234 567"},
      {TextInt(1234567, t, 9), "001234567"},
      {TextInt(1234567, t, 3), "567"},
      {TextInt(-5, t, 3), "-005"},
      {TextInt(0, t, 0), ""},
      {TextInt(-5, t, 0), "-"},
      {TextInt(0, t), "0"},
      {TextInt(123, t, -1, 1), "1 2 3"},
      {TextInt(12, t, 5, 2), "0 00 12"},
      {TextInt(999, t, -1, 3), "999"},
      {TextInt(std::numeric_limits<Int>::min(), t), "-2147483648"},
      {TextInt(std::numeric_limits<Long>::min(), t), "-9223372036854775808"},
      {TextInt(std::numeric_limits<ULong>::max(), t), "18446744073709551615"},
      {TextInt(4000000000u, t), "4000000000"},
      {TextHex(255u, t, -1, 0, true), "0xFF"},
      {TextHex(255u, t, 4, 0, true), "0x00FF"},
      {TextHex(255u, t, 1, 0, true), "0xF"},
      {TextHex(0u, t, -1, 0, true), "0x0"},
      {TextHex(0xDEADBEEFu, t, -1, 4), "DEAD BEEF"},
      {TextHex(ULong(0x0123456789ABCDEF), t, 16), "0123456789ABCDEF"},
      {TextBin(5u, t, 8, 4), "0000 0101"},
      {TextBin(5u, t, -1, 0, true), "0b101"},
      {TextBin(0u, t, -1, 0, true), "0b0"},
      {TextBin(ULong(1) << 63, t), "1" + std::string(63, '0')},
      {TextBool(true), "true"},
      {TextBool(false), "false"},
  };
  for (const Case &c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(NumberText, DigitCountsStopAtTheTemporary) {
  NumberTemp t;
  // A request for 1000 digits is cut to 252 characters: 251 zeros, then the 7 at index 251.
  std::string zeros = TextInt(7, t, 1000);
  EXPECT_EQ(zeros.size(), 252u);
  EXPECT_EQ(zeros.back(), '7');
  EXPECT_EQ(zeros.find_first_not_of('0'), 251u);
  // With a group size of 1, separators stand between the digits and use up room as well, so just
  // the start and the upper bound of the length are checked.
  std::string negative = TextInt(-7, t, 100000, 1);
  EXPECT_EQ(negative.substr(0, 2), "-0");
  EXPECT_LE(negative.size(), 255u);
  // The largest Int as group size checks that extreme group arithmetic disturbs neither the prefix
  // nor the length bound.
  std::string prefixed = TextHex(1u, t, 1000, 2147483647, true);
  EXPECT_EQ(prefixed.substr(0, 3), "0x0");
  EXPECT_LE(prefixed.size(), 255u);
}

// A positive precision writes exactly that many decimals. A negative one is an upper limit with
// trailing zeros dropped, so 1.5 gives "1.50" at 2 but "1.5" at -2. Halves round away from zero:
// 0.5 becomes "1" and -0.5 becomes "-1". Groups in the decimals count from the point and appear
// for positive precision, as in "0.333 33", but not for negative. A value too long to write out
// switches to exponent form.
TEST(NumberText, Reals) {
  NumberTemp t;
  const Dbl nan = std::numeric_limits<Dbl>::quiet_NaN(), inf = std::numeric_limits<Dbl>::infinity();
  struct Case {
    Dbl value;
    Int precision, group;
    std::string expected;
  } cases[] = {
      {1.5, 2, 0, "1.50"},
      {1.5, -2, 0, "1.5"},
      {2.0, -3, 0, "2"},
      {0.999, 2, 0, "1.00"},
      {0.994, -2, 0, "0.99"},
      {0.9999, -2, 0, "1"},
      // Roundings that carry into the next digit, or into a new one.
      {0.5, 0, 0, "1"},
      {-0.5, 0, 0, "-1"},
      {9.5, 0, 0, "10"},
      {0.96, 1, 0, "1.0"},
      {99.96, -1, 0, "100"},
      {999.5, 0, 3, "1 000"},
      {-19.995, 2, 0, "-20.00"},
      {1234567.25, 1, 3, "1 234 567.3"},
      {3000000000.0, 0, 0, "3000000000"},
      {1e20, 0, 0, "1" + std::string(20, '0')},
      {-0.3, 0, 0, "0"},
      {-0.7, 0, 0, "-1"},
      {-0.0, 0, 0, "0"},
      {-0.0, 2, 0, "0.00"},
      {-0.001, 2, 0, "-0.00"},
      {-0.001, -2, 0, "0"},
      {nan, 3, 0, "NaN"},
      {inf, 3, 0, "Inf"},
      {-inf, 3, 0, "-Inf"},
      {1.0 / 3, 5, 3, "0.333 33"},
      {1.0 / 3, -5, 3, "0.33333"},
      {1.0 / 3, -20, 0, "0.333333333"},
      {0.5, -20, 0, "0.5"},
      {0.125, 12, 0, "0.125000000000"},
      {0.125, 12, 3, "0.125 000 000 000"},
      {0.1, 9, 0, "0.100000000"},
      {3, 9, 0, "3.000000000"},
      {-2, 3, 0, "-2.000"},
      {-0.25, 3, 0, "-0.250"},
      {-1234.5678, -9, 2, "-12 34.5678"},
      {5000000000000007.0, 0, 0, "5000000000000007"},
      {18446744073709551616.0, 0, 0, "18446744073709551616"},
      {1180591620717411303424.0, 1, 3, "1 180 591 620 717 411 303 424.0"},
      {1e200, 0, 0, "1.0e+200"},
      {-1.7976931348623157e308, 2, 0, "-1.7976931348623157e+308"},
      {1e126, 0, 3, "1.0e+126"},
      {1e127, 0, 0, "1.0e+127"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(std::string(TextDbl(c.value, t, c.precision, c.group)), c.expected);
  }
  std::string pi = TextDbl(3.14159, t, 20);  // clamped to 15 decimals
  // Two characters for "3." plus the fifteen decimals.
  EXPECT_EQ(pi.size(), 2u + 15);
  EXPECT_EQ(pi.substr(0, 7), "3.14159");
  // The double nearest to 1e126 lies just below it, so the text has 126 digits starting with 99
  // instead of 127 starting with 1.
  std::string big = TextDbl(1e126, t, 0);  // 126 digits still fit
  EXPECT_EQ(big.size(), 126u);
  EXPECT_EQ(big.substr(0, 2), "99");
}

TEST(NumberText, StrForms) {
  struct Case {
    Str s;
    std::string expected;
  } cases[] = {
      {TextInt(5), "5"},
      {TextInt(-5, 3), "-005"},
      {TextInt(Long(-12345678901), -1, 3), "-12 345 678 901"},
      {TextInt(7u), "7"},
      {TextInt(ULong(1) << 40), "1099511627776"},
      {TextHex(255u, 4, 0, true), "0x00FF"},
      {TextHex(ULong(0xABCDEF0123), -1, 2), "AB CD EF 01 23"},
      {TextBin(5u, 8, 4), "0000 0101"},
      {TextBin(ULong(3)), "11"},
      {TextDbl(1234567.25, 1, 3), "1 234 567.3"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Chars(c.s), Widen(c.expected));
    EXPECT_EQ(c.s.capacity(), c.s.length() + 1);
  }
  // Zero digits of the value 0 make an empty text, which owns no storage at all, so the rule of
  // length plus one does not apply here.
  Str none = TextInt(0, 0);
  EXPECT_EQ(none.capacity(), 0);
}

// The capacity is the text plus its terminator: "0x01AB" has 6 characters and needs 7. A null
// pointer reads as zero bytes, so a count of 2 gives "0000". A count of 0 or less gives no digits,
// though the prefix is still written if asked for.
TEST(NumberText, HexOfBytes) {
  const Byte bytes[] = {0x01, 0xAB, 0x00, 0xFF};
  struct Case {
    Str s;
    std::u16string expected;
    Int capacity;
  } cases[] = {
      {TextHex(bytes, 2, true), u"0x01AB", 7},
      {TextHex(bytes, 4), u"01AB00FF", 9},
      {TextHex(nullptr, 2), u"0000", 5},
      {TextHex(bytes, 0, true), u"0x", 3},
      {TextHex(bytes, 0), u"", 0},
      {TextHex(bytes, -3, false), u"", 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Chars(c.s), c.expected);
    EXPECT_EQ(c.s.capacity(), c.capacity);
  }
}

TEST(NumberText, HexOfAFile) {
  const Byte bytes[] = {0x01, 0x02, 0xFF};
  File f(bytes, 3);
  // Conversion starts at the current position, so the byte 0x01 is left out of the result.
  f.pos(1);
  Str s = TextHex(f, true);
  EXPECT_EQ(Chars(s), u"0x02FF");
  EXPECT_EQ(s.capacity(), 7);
  EXPECT_TRUE(f.end());
  EXPECT_TRUE(f.ok());
  EXPECT_EQ(Chars(TextHex(f)), u"");  // nothing left

  std::string many(10000, '\0');
  for (size_t i = 0; i < many.size(); i++) many[i] = char(i * 7);
  File g(many.data(), Int(many.size()));
  Str all = TextHex(g);
  ASSERT_EQ(all.length(), 20000);
  // Byte i fills characters 2i and 2i+1, high half first. For i = 9999 the product 69993 wraps to
  // 105, which is 0x69, so the last two characters are '6' and '9'.
  EXPECT_EQ(all[2 * 9999], u"0123456789ABCDEF"[Byte(9999 * 7) >> 4]);
  EXPECT_EQ(all[2 * 9999 + 1], u"0123456789ABCDEF"[Byte(9999 * 7) & 15]);
  EXPECT_TRUE(g.end());
}
