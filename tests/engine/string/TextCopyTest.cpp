/*
 * Checks copying text into buffers of fixed size, within and between the two character widths, and
 * measuring its length. The size counts the terminator, so 4 leaves room for 3 characters.
 */
#include "string/TextCopy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/string/CodePageFixture.h"

using namespace XN;

namespace {
using TextCopy = XNTest::WithCodePage<CodePage::Windows1252>;
}

TEST_F(TextCopy, BoundedCopiesBetweenWidths) {
  Char8 narrow[4];
  memset(narrow, 'X', sizeof(narrow));
  EXPECT_EQ(Set(narrow, "abcdef", 4), narrow);
  EXPECT_STREQ(narrow, "abc");
  EXPECT_EQ(SetReturnLength(narrow, "ab", 4), 2);
  EXPECT_STREQ(narrow, "ab");
  EXPECT_EQ(SetReturnLength(narrow, static_cast<CChar8 *>(nullptr), 4), 0);
  EXPECT_STREQ(narrow, "");
  Set(narrow, u"\u20AC\u4E2D", 4);
  EXPECT_STREQ(narrow, "\x80?");
  memset(narrow, 'X', sizeof(narrow));
  // Size 0 writes nothing, not even a terminator, so the filler stays.
  EXPECT_EQ(Set(narrow, "abc", 0), narrow);
  EXPECT_EQ(narrow[0], 'X');
  EXPECT_EQ(Set(static_cast<Char8 *>(nullptr), "abc", 4), nullptr);

  Char wide[3];
  Set(wide, "\x80xyz", 3);
  EXPECT_EQ(std::u16string(wide), u"\u20ACx");
  EXPECT_EQ(SetReturnLength(wide, u"q", 3), 1);
  // Size 1 has room for the terminator alone.
  Set(wide, u"abc", 1);
  EXPECT_EQ(wide[0], 0);
}

TEST(TextLength, NullIsEmpty) {
  EXPECT_EQ(Length(static_cast<CChar8 *>(nullptr)), 0);
  EXPECT_EQ(Length(static_cast<CChar *>(nullptr)), 0);
  EXPECT_EQ(Length("abc"), 3);
  EXPECT_EQ(Length(u"\u4E2D"), 1);
}
