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
  const Case cases[] = {
      {XN::DialectSqlServer, u"a]b", u"[a]]b]", u"It's", u"N'It''s'"},
      {XN::DialectSqlServer, u"x", u"[x]", u"one\ntwo\rthree", u"N'one'+CHAR(10)+N'two'+CHAR(13)+N'three'"},
      {XN::DialectMySql, u"a`b", u"`a``b`", u"It's \\", u"'It\\'s \\\\'"},
      {XN::DialectSqlite, u"a`b", u"`a``b`", u"It's", u"'It''s'"},
      {XN::DialectPostgres, u"a\"b", u"\"a\"\"b\"", u"It's\n", u"'It''s\n'"},
      {XN::DialectNone, u"a]`\"b", u"a]`\"b", u"It's", u"It's"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(int(c.dialect));
    XN::SQL sql;
    sql.dialectForTexts(c.dialect);
    EXPECT_EQ(XNTest::Chars(sql.nameText(Str(c.name))), c.name_text);
    EXPECT_EQ(XNTest::Chars(sql.valueText(Str(c.value))), c.value_text);
  }
}
}  // namespace
