// Names and text values quoted for each dialect.
#include <gtest/gtest.h>

#include "../file/FileTestSupport.h"
#include "sql/SQL.h"

namespace {
using XN::Str;

TEST(SQLQuote, NamesAndTextValuesOfEveryDialect) {
  struct Case {
    XN::Byte dialect;
    const char16_t *name, *name_text, *value, *value_text;
  };
  // Only the closing delimiter is doubled inside a name: a]b becomes [a]]b] for SQL Server. There
  // a line break also splits the value into N'...' pieces joined by CHAR(10) or CHAR(13), while
  // PostgreSQL keeps it raw inside the quotes. MySQL alone has its backslash doubled here, and
  // DialectNone returns both texts unchanged.
  const Case cases[] = {
      {XN::DialectSqlServer, u"a]b", u"[a]]b]", u"It's", u"N'It''s'"},
      {XN::DialectSqlServer, u"x", u"[x]", u"one\ntwo\rthree", u"N'one'+CHAR(10)+N'two'+CHAR(13)+N'three'"},
      {XN::DialectMySql, u"a`b", u"`a``b`", u"It's \\", u"'It''s \\\\'"},
      {XN::DialectSqlite, u"a`b", u"`a``b`", u"It's", u"'It''s'"},
      {XN::DialectPostgres, u"a\"b", u"\"a\"\"b\"", u"It's\n", u"'It''s\n'"},
      {XN::DialectNone, u"a]`\"b", u"a]`\"b", u"It's", u"It's"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(int(c.dialect));
    XN::SQL sql;
    // Sets the quoting rules on an object that has no connection, so this test needs no driver or
    // server.
    sql.dialectForTexts(c.dialect);
    EXPECT_EQ(XNTest::Chars(sql.nameText(Str(c.name))), c.name_text);
    EXPECT_EQ(XNTest::Chars(sql.valueText(Str(c.value))), c.value_text);
  }
}
}  // namespace

namespace {
// Row values of each kind as each dialect writes them.
TEST(SQLQuote, EntriesOfEveryKindAndDialect) {
  XN::UID id;
  for (int i = 0; i < 16; i++) id.b[i] = XN::Byte(0x10 + i);
  const XN::Byte bytes[] = {0x00, 0xAB, 0x7F};
  XN::SQLValues values;
  // The order of these calls fixes the index of each entry, so it must match the order of texts in
  // every case below.
  values.add(Str("raw"), 42)
      .add(Str("text"), Str(u"It's"))
      .add(Str("bytes"), bytes, 3)
      .add(Str("none"), nullptr, 0)
      .add(Str("id"), id);
  struct Case {
    XN::Byte dialect;
    const char16_t *texts[5];
  };
  // PostgreSQL's uuid text reverses the bytes of its first three groups: 10 11 12 13 is written
  // 13121110, then 14 15 gives 1514, while the last eight bytes keep their order. The other
  // dialects write the sixteen bytes in storage order.
  const Case cases[] = {
      {XN::DialectSqlServer, {u"42", u"N'It''s'", u"0x00AB7F", u"0x", u"0x101112131415161718191A1B1C1D1E1F"}},
      {XN::DialectMySql, {u"42", u"'It''s'", u"0x00AB7F", u"''", u"0x101112131415161718191A1B1C1D1E1F"}},
      {XN::DialectPostgres,
       {u"42", u"'It''s'", u"E'\\\\x00AB7F'", u"E'\\\\x'", u"'13121110-1514-1716-1819-1A1B1C1D1E1F'"}},
      {XN::DialectSqlite, {u"42", u"'It''s'", u"x'00AB7F'", u"x''", u"x'101112131415161718191A1B1C1D1E1F'"}},
      {XN::DialectNone, {u"42", u"It's", u"", u"", u""}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(int(c.dialect));
    XN::SQL sql;
    sql.dialectForTexts(c.dialect);
    for (int i = 0; i < 5; i++) EXPECT_EQ(XNTest::Chars(sql.entryText(values.entries()[i])), c.texts[i]) << i;
  }
}
}  // namespace
