/*
 * Compares, copies, extends and converts a reference to 16-bit text, which is a pointer with a
 * length rather than a terminated text. A reference made from a plain pointer shares the outside
 * characters, while one made from a non-empty Str holds its own copy, and copying or assigning
 * carries that difference along. The fixture sets the Windows-1252 code page for the cases that
 * meet 8-bit text; the final test orders a Str against a reference by character codes and does
 * without it.
 */
#include "string/TextRef.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/string/CodePageFixture.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::Chars;

namespace {
using TextRefs = XNTest::WithCodePage<CodePage::Windows1252>;
}

TEST_F(TextRefs, EqualityTable) {
  // All pieces are cut from one text, so ab is followed by 'c' and not by a terminator: a
  // comparison that ignored the length would go wrong.
  CChar *outside = u"abcx\u00E9";
  TextRef ab(outside, 2), x(outside + 3, 1), e(outside + 4, 1), empty;
  // The comparisons run while the table is built and leave only a Bool, so the row carries the
  // expression's text for the failure message.
  struct Case {
    CChar8 *what;
    Bool result, expected;
  } cases[] = {
      {"ab == u\"ab\"", ab == u"ab", true},
      {"ab == \"ab\"", ab == "ab", true},
      {"ab == u\"abc\"", ab == u"abc", false},
      {"ab == \"a\"", ab == "a", false},
      {"ab == Str ab", ab == Str(u"ab"), true},
      {"ab == Str abc", ab == Str(u"abc"), false},
      {"ab == Str8 ab", ab == Str8("ab"), true},
      {"ab == Str8 aB", ab == Str8("aB"), false},
      {"ab == TextRef ab", ab == TextRef(u"ab"), true},
      {"ab == TextRef abc", ab == TextRef(u"abc"), false},
      {"empty == null", empty == static_cast<CChar *>(nullptr), true},
      {"empty == null 8", empty == static_cast<CChar8 *>(nullptr), true},
      {"empty == \"\"", empty == "", true},
      {"empty == Str", empty == Str(), true},
      {"empty == empty", empty == TextRef(), true},
      {"ab == null", ab == static_cast<CChar *>(nullptr), false},
      {"x == 'x'", x == 'x', true},
      {"x == u'x'", x == u'x', true},
      {"x == 'y'", x == 'y', false},
      {"ab == 'a'", ab == 'a', false},
      {"e == 0xE9", e == '\xE9', true},
      {"e == Str8 0xE9", e == Str8("\xE9"), true},
      {"e == \"\\xE9\"", e == "\xE9", true},
      {"empty == u'\\0'", empty == Char(0), false},
  };
  for (const Case &c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
}

TEST_F(TextRefs, ZeroCharactersNeverReadPastATextsEnd) {
  // A reference may hold 0 characters; a text pointer that ends there is shorter.
  CChar with_zero[] = {u'a', 0, u'b'};
  // The length is given because measuring would stop at the 0 in the middle.
  TextRef ref(with_zero, 3);
  // After 'a', the reference's 0 equals the terminator of "a". Taking that for a match and going
  // on to 'b' would read beyond the literal.
  EXPECT_FALSE(ref == u"a");
  EXPECT_FALSE(ref == "a");
  // Converting drops the inner 0, so three characters become two.
  EXPECT_EQ(Chars(Str(ref)), u"ab");
  Str8 narrow;
  narrow = ref;
  EXPECT_EQ(Chars(narrow), "ab");
}

TEST_F(TextRefs, OwningAndSharing) {
  CChar *outside = u"hello";
  TextRef shared(outside);
  EXPECT_EQ(shared.length(), 5);
  EXPECT_FALSE(shared.owned());
  TextRef shared_copy(shared);
  EXPECT_EQ(shared_copy.data(), outside);
  EXPECT_FALSE(shared_copy.owned());

  Str text(u"owned");
  TextRef owning(text);
  EXPECT_TRUE(owning.owned());
  // A different address shows that the characters were copied, so the reference does not point
  // into the Str.
  EXPECT_NE(owning.data(), static_cast<CChar *>(text));
  TextRef owning_copy(owning);
  EXPECT_TRUE(owning_copy.owned());
  EXPECT_NE(owning_copy.data(), owning.data());
  EXPECT_TRUE(owning_copy == u"owned");
  // Assigning a shared reference replaces the owned text with the outside pointer, not with a copy
  // of it.
  owning_copy = shared;
  EXPECT_FALSE(owning_copy.owned());
  EXPECT_EQ(owning_copy.data(), outside);
  TextRef &same = owning;
  // Self-assignment must not release the owned text before reading it.
  owning = same;
  EXPECT_TRUE(owning == u"owned");

  TextRef none{Str()};
  EXPECT_EQ(none.data(), nullptr);
  EXPECT_FALSE(none.owned());

  // Extending: only a reference to outside text grows.
  TextRef part(outside, 2);
  // Two characters, "he", grow by two to "hell" by taking in what follows them in the outside
  // text.
  part.extend(2);
  EXPECT_TRUE(part == u"hell");
  // An owned copy has nothing of the text behind it, so the call leaves the length at 5.
  owning.extend(3);
  EXPECT_EQ(owning.length(), 5);
  part.del();
  EXPECT_EQ(part.length(), 0);
  EXPECT_EQ(part.data(), nullptr);
}

TEST_F(TextRefs, ConversionsAndAssignment) {
  TextRef ref(u"ref\u4E2D");
  Str target(u"a long old text");
  ref.toStr(target);
  EXPECT_EQ(Chars(target), u"ref\u4E2D");
  // The old text has 15 characters and a terminator, hence 16.
  EXPECT_EQ(target.capacity(), 16);  // cleared and filled, storage kept
  Str assigned(u"old");
  assigned = ref;
  EXPECT_EQ(Chars(assigned), u"ref\u4E2D");
  // Four characters and a terminator: unlike toStr, assignment does not keep the target's old
  // storage.
  EXPECT_EQ(assigned.capacity(), 5);  // the reference's own Str form, exchanged in
  Str8 narrow;
  narrow = ref;
  // U+4E2D has no Windows-1252 form and turns into '?'.
  EXPECT_EQ(Chars(narrow), "ref?");
  Str appended(u"<");
  appended += ref;
  EXPECT_EQ(Chars(appended), u"<ref\u4E2D");
  EXPECT_EQ(Str(TextRef()).capacity(), 0);
}

// The result is exactly -1, 0 or 1. Case is not folded: 'B' (0x42) sorts before 'a' (0x61), and a
// text that is a prefix of the other sorts first.
TEST(TextRefCompare, ByCodesOverTheReference) {
  struct Case {
    CChar *text, *ref;
    Int expected;
  } cases[] = {
      {u"abc", u"abc", 0}, {u"abc", u"abd", -1}, {u"abd", u"abc", 1}, {u"ab", u"abc", -1},
      {u"abcd", u"abc", 1}, {u"", u"", 0},      {u"B", u"a", -1},     {u"", u"a", -1},
  };
  for (const Case &c : cases) EXPECT_EQ(Compare(Str(c.text), TextRef(c.ref)), c.expected) << (&c - cases);
}
