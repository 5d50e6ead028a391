/*
 * Checks that RemoveAccent turns the listed accented letters into plain ones and returns the other
 * codes, such as Ă, ÿ, 0 and 0xFFFF, unchanged.
 */
#include "string/Accents.h"

#include <gtest/gtest.h>

using namespace XN;

TEST(Accents, RemoveAccent) {
  struct Case {
    Char c, plain;
  } cases[] = {
      {u'À', u'A'}, {u'Æ', u'A'}, {u'Ç', u'C'}, {u'Ë', u'E'}, {u'Ñ', u'N'}, {u'Ø', u'O'}, {u'Ý', u'Y'},
      {u'ß', u's'}, {u'à', u'a'}, {u'ý', u'y'}, {u'ą', u'a'}, {u'Ł', u'L'}, {u'ŕ', u'r'}, {u'ż', u'z'},
      {u'Ź', u'Z'}, {u'ẞ', u'S'}, {u'Ð', u'Ð'}, {u'×', u'×'}, {u'Þ', u'Þ'}, {u'ð', u'ð'}, {u'÷', u'÷'},
      {u'þ', u'þ'}, {u'ÿ', u'ÿ'}, {u'a', u'a'}, {0, 0},    {0xFFFF, 0xFFFF}, {u'Ă', u'Ă'},
  };
  for (const Case &c : cases) EXPECT_EQ(RemoveAccent(c.c), c.plain) << Int(c.c);
  // Reads the table itself, so a new row is checked without a new case above.
  for (const AccentRow &row : AccentTable) EXPECT_EQ(RemoveAccent(row.accented), Char(row.base));
}
