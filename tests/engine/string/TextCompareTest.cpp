/*
 * Checks the orders for texts and paths, with and without number awareness, and the tests for how
 * a text starts or ends. CheckOrder runs each table row through both character widths and with the
 * arguments swapped, so a rule must be antisymmetric and independent of width. The remaining tests
 * cover null texts, the pointer callbacks used for sorting, and whole-word matching. Results of
 * the orders are compared with exactly -1, 0 or 1, not merely by sign.
 */
#include "string/TextCompare.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/string/CodePageFixture.h"
#include "memory/Sort.h"

using namespace XN;

namespace {
using TextCompare = XNTest::WithCodePage<CodePage::Windows1252>;

using Order = Int (*)(CChar *, CChar *, Bool);
using Order8 = Int (*)(CChar8 *, CChar8 *, Bool);

// The expected value belongs to a against b. CheckOrder negates it for the swapped call.
struct OrderCase {
  CChar8 *a, *b;
  Bool case_sensitive;
  Int expected;
};

// Each case through the 16/16, 8/8 and mixed forms (the texts are ASCII), and mirrored.
void CheckOrder(const OrderCase &c, Order wide, Order8 narrow, Int (*mixed)(CChar8 *, CChar *, Bool),
                Int (*mixed2)(CChar *, CChar8 *, Bool)) {
  // Widening unit by unit is correct because these texts are ASCII.
  std::u16string a(c.a, c.a + std::char_traits<char>::length(c.a)), b(c.b, c.b + std::char_traits<char>::length(c.b));
  SCOPED_TRACE(std::string(c.a) + " | " + c.b + (c.case_sensitive ? " CS" : " CI"));
  EXPECT_EQ(wide(a.c_str(), b.c_str(), c.case_sensitive), c.expected);
  EXPECT_EQ(wide(b.c_str(), a.c_str(), c.case_sensitive), -c.expected);
  EXPECT_EQ(narrow(c.a, c.b, c.case_sensitive), c.expected);
  EXPECT_EQ(narrow(c.b, c.a, c.case_sensitive), -c.expected);
  // The number-aware orders are passed without mixed-width forms. A caller that gives mixed must
  // give mixed2 as well, since just the first is tested for null.
  if (mixed) {
    EXPECT_EQ(mixed(c.a, b.c_str(), c.case_sensitive), c.expected);
    EXPECT_EQ(mixed2(b.c_str(), c.a, c.case_sensitive), -c.expected);
  }
}
}  // namespace

// Case-sensitive order goes by character code, so "." (2E) comes before "/" (2F) and "B" before
// "a". Without case sensitivity "/" comes before ".", which reverses the result for "a/b" and
// "a.b". Digits are ordinary characters here, so "file10" comes before "file9".
TEST_F(TextCompare, CompareTable) {
  OrderCase cases[] = {
      {"abc", "ABD", false, -1}, {"abc", "ABC", false, 0}, {"abc", "ABC", true, 1},  {"B", "a", true, -1},
      {"a", "B", false, -1},     {"ab", "abc", false, -1}, {"", "a", true, -1},      {"", "", false, 0},
      {"a/b", "a.b", false, -1}, {"a/b", "a.b", true, 1},  {"file10", "file9", false, -1},
  };
  // One name stands for several overloads. The type of each parameter of CheckOrder selects the
  // matching one.
  for (const OrderCase &c : cases) CheckOrder(c, Compare, Compare, Compare, Compare);
}

// A run of digits is compared by value, so "img2" comes before "img10", and "v1.10" after "v1.9".
// When the values are equal, the run with more leading zeros comes later, as in "x01" against
// "x1".
TEST_F(TextCompare, CompareNumberTable) {
  OrderCase cases[] = {
      {"img2", "img10", false, -1}, {"img10", "img100", false, -1}, {"img2", "img100", true, -1},
      {"x01", "x1", false, 1},      {"007", "7", false, 1},          {"a12", "a1b", false, 1},
      {"file9", "file10", true, -1}, {"a2b", "A2B", false, 0},       {"a2b", "A2B", true, 1},
      {"v1.10", "v1.9", false, 1},  {"x", "x1", false, -1},          {"12", "12", true, 0},
      {"a9z", "a10", false, -1},
  };
  for (const OrderCase &c : cases) CheckOrder(c, CompareNumber, CompareNumber, nullptr, nullptr);
}

// Both kinds of slash are equal, and one slash at the end is ignored. "a/b/" therefore equals
// "a\b" and "/" equals the empty text, but "a//" still comes after "a".
TEST_F(TextCompare, ComparePathTable) {
  OrderCase cases[] = {
      {"a/b/", "a\\b", false, 0}, {"a/b/", "a\\b", true, 0}, {"a//", "a", false, 1},  {"a/", "a", true, 0},
      {"a\\", "A", false, 0},     {"a/b", "a.b", false, -1}, {"a/b", "a.b", true, 1}, {"Data/X", "data\\x", false, 0},
      {"/", "", false, 0},        {"a/b", "a/c", false, -1},
  };
  for (const OrderCase &c : cases) CheckOrder(c, ComparePath, ComparePath, ComparePath, ComparePath);
}

// The path and number rules apply together: "a\10\" equals "A/10", and "a9/b" comes before "a10/b"
// because 9 is less than 10.
TEST_F(TextCompare, ComparePathNumberTable) {
  OrderCase cases[] = {
      {"img2/", "img10", false, -1}, {"d/x01", "D\\x1", false, 1}, {"a\\10\\", "A/10", false, 0}, {"a9/b", "a10/b", true, -1},
  };
  for (const OrderCase &c : cases) CheckOrder(c, ComparePathNumber, ComparePathNumber, nullptr, nullptr);
}

TEST_F(TextCompare, NullTexts) {
  // A null text is the empty text under every rule: the path rules make "/" equal to both.
  for (Order f : {Order(Compare), Order(CompareNumber), Order(ComparePath), Order(ComparePathNumber)}) {
    for (CChar *text : {u"", u"a", u"/", u"\\", u"//", u"1"}) {
      std::u16string shown(text);
      SCOPED_TRACE(std::string(shown.begin(), shown.end()));
      // The expected value is whatever the same rule gives for an empty text, so one loop serves
      // all four rules although they disagree about "/".
      EXPECT_EQ(f(nullptr, text, true), f(u"", text, true));
      EXPECT_EQ(f(text, nullptr, false), f(text, u"", false));
    }
    EXPECT_EQ(f(nullptr, nullptr, false), 0);
    EXPECT_EQ(f(nullptr, u"a", false), -1);
  }
  EXPECT_EQ(ComparePath(static_cast<CChar8 *>(nullptr), u"/"), 0);
  EXPECT_EQ(ComparePath(u"/", static_cast<CChar8 *>(nullptr)), 0);
  EXPECT_EQ(Compare(static_cast<CChar8 *>(nullptr), u"a"), -1);
}

// Sorting moves the pointers, not the texts. The case-sensitive callback puts capitals first, so
// "A" and "B" lead and the three lowercase texts follow.
TEST_F(TextCompare, SortCallbacksOrderTextPointers) {
  CChar *names[] = {u"b", u"A", u"a\\x", u"a/", u"B"};
  Sort(names, Elms(names), Int(sizeof(CChar *)), ComparePtrCS);
  EXPECT_EQ(std::u16string(names[0]), u"A");
  EXPECT_EQ(std::u16string(names[1]), u"B");
  CChar *a = u"abc", *b = u"ABD";
  // Without case, c before d decides the result. With case, the first letter already does, since
  // "a" has a higher code than "A".
  EXPECT_EQ(ComparePtrCI(a, b), -1);
  EXPECT_EQ(ComparePtrCS(a, b), 1);
  CChar *p = u"Dir/", *q = u"dir";
  EXPECT_EQ(ComparePathPtrCI(p, q), 0);
  EXPECT_EQ(ComparePathPtrCS(p, q), -1);
}

// With whole_word, a start that ends in a word character must not be followed by another one: "abc
// def" passes, "abcdef" fails. Underscore and the letter E9 count as word characters. A start such
// as "ab-" ends in a sign, so anything may follow.
TEST_F(TextCompare, StartsTable) {
  struct Case {
    CChar8 *text, *start;
    Bool case_sensitive, whole_word, expected;
  } cases[] = {
      {"abc def", "abc", false, true, true}, {"abcdef", "abc", false, true, false}, {"abcdef", "abc", false, false, true},
      {"ab-c", "ab-", false, true, true},    {"ABC", "abc", false, false, true},    {"ABC", "abc", true, false, false},
      {"ab", "abc", false, false, false},    {"x", "", true, true, true},           {"", "", false, false, true},
      {"abc", "abc", true, true, true},      {"abc_", "abc", false, true, false},   {"abc\xE9", "abc", false, true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.text) + " | " + c.start);
    std::u16string text(c.text, c.text + std::char_traits<char>::length(c.text));
    std::u16string start(c.start, c.start + std::char_traits<char>::length(c.start));
    // Where plain char is signed, the byte E9 widens to FFE9. Going through Byte restores 00E9,
    // which is the same letter in Unicode as in the code page.
    for (auto &u : text) u = Char(Byte(u));
    EXPECT_EQ(Starts(c.text, c.start, c.case_sensitive, c.whole_word), c.expected);
    EXPECT_EQ(Starts(text.c_str(), start.c_str(), c.case_sensitive, c.whole_word), c.expected);
    EXPECT_EQ(Starts(text.c_str(), c.start, c.case_sensitive, c.whole_word), c.expected);
  }
  // Unlike in the orders, null is not treated as empty text here: a null text does not start even
  // with "", and a null start does not match.
  EXPECT_FALSE(Starts(static_cast<CChar *>(nullptr), u""));
  EXPECT_FALSE(Starts(u"a", static_cast<CChar *>(nullptr)));
}

// An end longer than the text fails, as with "png" and ".png", while an empty end matches any text
// in the table.
TEST_F(TextCompare, EndsTable) {
  struct Case {
    CChar *text, *end;
    Bool case_sensitive, expected;
  } cases[] = {
      {u"image.PNG", u".png", false, true}, {u"image.PNG", u".png", true, false}, {u"png", u".png", false, false},
      {u"abc", u"", true, true},            {u"", u"", true, true},               {u"abc", u"abc", true, true},
      {u"abc", u"xbc", false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(&c - cases);
    EXPECT_EQ(Ends(c.text, c.end, c.case_sensitive), c.expected);
    std::string t8(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    std::string e8(c.end, c.end + std::char_traits<char16_t>::length(c.end));
    EXPECT_EQ(Ends(t8.c_str(), e8.c_str(), c.case_sensitive), c.expected);
    EXPECT_EQ(Ends(c.text, e8.c_str(), c.case_sensitive), c.expected);
  }
}
