/*
 * Checks editing of texts: replacing, splitting, tokenizing, repairing line ends and escaping, and
 * then the member functions that change a Str in place. Free functions such as Replace on a Str
 * are judged by the text they return, while the members run through a table of small edits on a
 * fresh object. The last test follows the capacity through clear, reserve, insert and del.
 * TextEdit tests run with a fixed code page, StrEdit tests without one.
 */
#include "string/TextEdit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/string/CodePageFixture.h"
#include "support/StrText.h"
#include "memory/Memt.h"

using namespace XN;
using XNTest::Chars;

namespace {
using TextEdit = XNTest::WithCodePage<CodePage::Windows1252>;

// Copying the pieces into standard strings lets a whole list be compared at once, including its
// count. Both container types used below are accepted through the Memp parameter.
std::vector<std::u16string> Pieces(const Memp<Str> &list) {
  std::vector<std::u16string> out;
  for (Int i = 0; i < list.elms(); i++) out.push_back(Chars(*list[i]));
  return out;
}
}  // namespace

// The search runs from left to right and goes on behind each match, without looking at inserted
// text. So "aaa" with "aa" to "b" gives "ba", and "a" to "aa" ends after doubling each letter. An
// empty search text changes nothing. With whole words, "cat" is left alone inside "concat" and
// "catcat", while a sign such as "+" may touch letters.
TEST_F(TextEdit, ReplaceTable) {
  struct Case {
    CChar *text, *from, *to;
    Bool case_sensitive, whole_words;
    CChar *expected;
  } cases[] = {
      {u"a.b.c", u".", u"::", false, false, u"a::b::c"},
      {u"Hello HELLO", u"hello", u"x", false, false, u"x x"},
      {u"Hello HELLO", u"hello", u"x", true, false, u"Hello HELLO"},
      {u"cat concat cat", u"cat", u"x", false, true, u"x concat x"},
      {u"cat concat cat", u"cat", u"x", false, false, u"x conx x"},
      {u"abc", u"", u"x", false, false, u"abc"},
      {u"a-b-c", u"-", u"", false, false, u"abc"},
      {u"aaa", u"aa", u"b", false, false, u"ba"},
      {u"aaaa", u"a", u"aa", true, false, u"aaaaaaaa"},
      {u"catcat cat", u"cat", u"dog", false, true, u"catcat dog"},
      {u"x+y", u"+", u" plus ", false, true, u"x plus y"},
      {u"abab", u"ab", u"ab", false, true, u"abab"},
      {u"", u"a", u"b", false, false, u""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(&c - cases);
    EXPECT_EQ(Chars(Replace(Str(c.text), Str(c.from), Str(c.to), c.case_sensitive, c.whole_words)), c.expected);
  }
}

// A zero as replacement deletes the character and closes the gap. A zero as search character
// matches nothing.
TEST_F(TextEdit, ReplaceCharacters) {
  EXPECT_EQ(Chars(Replace(Str(u"a\\b\\c"), u'\\', u'/')), u"a/b/c");
  EXPECT_EQ(Chars(Replace(Str(u"a\\b\\c"), u'\\', Char(0))), u"abc");
  EXPECT_EQ(Chars(Replace(Str(u"abc"), Char(0), u'x')), u"abc");
  // The pointer form edits in place and returns its argument, so it needs a writable array instead
  // of a literal.
  Char8 narrow[] = "x.y.z";
  EXPECT_EQ(Replace(narrow, '.', Char8(0)), narrow);
  EXPECT_STREQ(narrow, "xyz");
  Char wide[] = u"x.y";
  Replace(wide, u'.', u'-');
  EXPECT_EQ(Chars(static_cast<CChar *>(wide)), u"x-y");
  EXPECT_EQ(Replace(static_cast<Char *>(nullptr), u'a', u'b'), nullptr);
}

TEST_F(TextEdit, SplitGivesOneMorePieceThanSeparators) {
  struct Case {
    CChar *text;
    std::vector<std::u16string> pieces;
  } cases[] = {
      {u"a,b", {u"a", u"b"}},          {u"", {u""}},          {u"a,,b", {u"a", u"", u"b"}},
      {u"a,", {u"a", u""}},            {u",", {u"", u""}},    {u"abc", {u"abc"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(&c - cases);
    // Split is tested both returning a new container and filling a given one.
    Memc<Str> pieces = Split(Str(c.text), u',');
    EXPECT_EQ(Pieces(pieces), c.pieces);
    // Into a container that already holds something: it is cleared first.
    Memt<Str> inline_pieces;
    inline_pieces.New() = u"old";
    Split(inline_pieces, Str(c.text), u',');
    EXPECT_EQ(Pieces(inline_pieces), c.pieces);
  }
}

// Letters, digits and underscores join into one token, each sign is a token of its own, so "a++"
// gives three, and white space separates without being kept. The accented letters here count as
// letters.
TEST_F(TextEdit, TokenizeWordsAndSigns) {
  struct Case {
    CChar *text;
    std::vector<std::u16string> tokens;
  } cases[] = {
      {u"x=a_b+12", {u"x", u"=", u"a_b", u"+", u"12"}},
      {u"a++", {u"a", u"+", u"+"}},
      {u"  if (x)\n\treturn;", {u"if", u"(", u"x", u")", u"return", u";"}},
      {u"\u00E9t\u00E9 a", {u"\u00E9t\u00E9", u"a"}},
      {u"", {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(&c - cases);
    Memc<Str> tokens;
    // The old entry has to disappear for the empty text too, where the expected list has no
    // elements.
    tokens.New() = u"old";
    Tokenize(tokens, Str(c.text));
    EXPECT_EQ(Pieces(tokens), c.tokens);
  }
}

TEST_F(TextEdit, FixNewLineAndEscapes) {
  EXPECT_EQ(Chars(FixNewLine(Str(u"a\r\nb\nc"))), u"a\r\nb\r\nc");
  // Existing carriage returns are dropped and each line feed gets exactly one, so two line feeds
  // give two line ends however many returns stood before them.
  EXPECT_EQ(Chars(FixNewLine(Str(u"\r\r\n\n"))), u"\r\n\r\n");
  EXPECT_EQ(FixNewLine(Str()).length(), 0);
  EXPECT_EQ(Chars(EscapeText(Str(u"a\tb\n\"c\"\\\r"))), u"a\\tb\\n\\\"c\\\"\\\\\\r");
  Str with_zero(u"ab");
  const_cast<Char *>(static_cast<CChar *>(with_zero))[1] = 0;  // a 0 inside the text's length
  // The length is still 2, so the zero counts as a character and is written as a backslash and "0"
  // instead of ending the text.
  EXPECT_EQ(Chars(EscapeText(with_zero)), u"a\\0");
}

// Positions and counts outside the text are cut to it: insert at -5 goes to the front, at 99 to
// the end, and remove(-1, 2) covers positions -1 and 0, so it takes just the "a". Inserting a text
// into itself uses its old contents, giving "aabcbc". Without an argument, line and space add
// nothing to an empty text or after existing white space. Removing the tail slash takes one slash
// but spares a lone "/".
TEST(StrEdit, MemberOperations) {
  struct Case {
    CChar *start;
    void (*edit)(Str &);
    CChar *expected;
  } cases[] = {
      {u"abcdef", [](Str &s) { s.clip(3); }, u"abc"},
      {u"abc", [](Str &s) { s.clip(-3); }, u""},
      {u"abc", [](Str &s) { s.clip(10); }, u"abc"},
      {u"abc", [](Str &s) { s.insert(1, Str(u"XY")); }, u"aXYbc"},
      {u"abc", [](Str &s) { s.insert(-5, Str(u"X")); }, u"Xabc"},
      {u"abc", [](Str &s) { s.insert(99, Str(u"X")); }, u"abcX"},
      {u"abc", [](Str &s) { s.insert(1, s); }, u"aabcbc"},
      {u"", [](Str &s) { s.insert(0, Str(u"x")); }, u"x"},
      {u"abcdef", [](Str &s) { s.remove(1, 2); }, u"adef"},
      {u"abcdef", [](Str &s) { s.remove(-1, 2); }, u"bcdef"},
      {u"abcdef", [](Str &s) { s.remove(4, 10); }, u"abcd"},
      {u"abcdef", [](Str &s) { s.remove(6, 1); }, u"abcdef"},
      {u"abcdef", [](Str &s) { s.remove(-2147483647 - 1, -2147483647 - 1); }, u"abcdef"},
      {u"abc", [](Str &s) { s.removeLast(10); }, u""},
      {u"abc", [](Str &s) { s.removeLast(1); }, u"ab"},
      {u"abc", [](Str &s) { s.removeLast(-1); }, u"abc"},
      {u"a.b.c", [](Str &s) { s.replace(u'.', Char(0)); }, u"abc"},
      {u"a.b.c", [](Str &s) { s.replace(u'.', u'/'); }, u"a/b/c"},
      {u"", [](Str &s) { s.line(); }, u""},
      {u"a", [](Str &s) { s.line(2); }, u"a\n\n"},
      {u"a\n", [](Str &s) { s.line(); }, u"a\n"},
      {u"a\n", [](Str &s) { s.space(); }, u"a\n"},
      {u"a ", [](Str &s) { s.space(); }, u"a "},
      {u"a", [](Str &s) { s.space(3); }, u"a   "},
      {u"", [](Str &s) { s.space(); }, u""},
      {u"a", [](Str &s) { s.tailSlash(true); }, u"a\\"},
      {u"a/", [](Str &s) { s.tailSlash(true); }, u"a/"},
      {u"", [](Str &s) { s.tailSlash(true); }, u""},
      {u"/", [](Str &s) { s.tailSlash(false); }, u"/"},
      {u"a//", [](Str &s) { s.tailSlash(false); }, u"a/"},
      {u"a\\", [](Str &s) { s.tailSlash(false); }, u"a"},
      {u"abc", [](Str &s) { s.reverse(); }, u"cba"},
      {u"abcd", [](Str &s) { s.reverse(); }, u"dcba"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(&c - cases);
    Str s(c.start);
    c.edit(s);
    EXPECT_EQ(Chars(s), c.expected);
    // A text without storage has a null pointer, so there is no terminator to look at.
    if (s.capacity()) {
      EXPECT_EQ(static_cast<CChar *>(s)[s.length()], 0);
    }
  }
}

TEST(StrEdit, StorageOfClearReserveAndDel) {
  Str s(u"abc");
  s.clear();
  EXPECT_EQ(s.length(), 0);
  EXPECT_EQ(s.capacity(), 4);
  EXPECT_EQ(static_cast<CChar *>(s)[0], 0);
  // The argument counts characters without the terminator, so 10 gives a capacity of 11. The
  // smaller request after it leaves the block as it is.
  s.reserve(10);
  EXPECT_EQ(s.capacity(), 11);
  s.reserve(5);
  EXPECT_EQ(s.capacity(), 11);
  s = u"xy";
  s.insert(1, Str(u"0123456789"));
  EXPECT_EQ(Chars(s), u"x0123456789y");
  // Twelve characters and the terminator need 13, more than the 11 at hand. Growth may leave spare
  // room, so this is a lower bound.
  EXPECT_GE(s.capacity(), 13);
  s.del();
  EXPECT_EQ(s.capacity(), 0);
  EXPECT_EQ(static_cast<CChar *>(s), nullptr);
  Str none;
  // Even a request for 0 characters takes a block, with room for the terminator, so the pointer is
  // no longer null.
  none.reserve(0);
  EXPECT_EQ(none.capacity(), 1);
  EXPECT_EQ(static_cast<CChar *>(none)[0], 0);
  Str8 narrow("a.b");
  // replace returns the object itself, which allows the chained call.
  narrow.replace('.', '-').tailSlash(true);
  EXPECT_EQ(Chars(narrow), "a-b\\");
}
