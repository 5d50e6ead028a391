// The ODBC client through unixODBC and the SQLite3 ODBC driver (no server): every bound parameter
// type through a prepared INSERT and back through the getters, long values read in pieces, the
// column descriptions, statements that fail, change nothing or run nothing, MySQL's BIT rule,
// connection strings with braces, and failed connections.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "../file/FileTestSupport.h"
#include "file/FileInfo.h"
#include "sql/SQL.h"

namespace {
using XN::Byte;
using XN::Int;
using XN::Str;
using XN::Str8;

// Whether unixODBC lists a driver of that name (`odbcinst -q -d` prints "[name]" lines).
bool OdbcDriverListed(const std::string &name) {
  FILE *p = popen("odbcinst -q -d 2>/dev/null", "r");
  if (!p) return false;
  char line[256];
  bool found = false;
  while (fgets(line, sizeof line, p))
    if (std::string(line).rfind("[" + name + "]", 0) == 0) found = true;
  pclose(p);
  return found;
}

std::string Text(const Str &s) { return XNTest::Chars(Str8(s)); }

// A database file of the SQLite3 driver in a folder of its own, connected as dialect `dialect`.
struct SqliteOdbc : testing::Test {
  XNTest::TempFolder folder;
  XN::SQL sql;
  Str messages;
  Int error = -1;

  void SetUp() override {
    if (!OdbcDriverListed("SQLite3")) GTEST_SKIP() << "the SQLite3 ODBC driver (libsqliteodbc) is not installed";
    connect(XN::DialectMySql);
  }
  void connect(Byte dialect) {
    const Str text = Str("DRIVER={SQLite3};Database=") + XNTest::Name(folder / "odbc.db") + ";";
    ASSERT_TRUE(sql.connectODBC(text, &messages, &error, dialect)) << Text(messages);
    ASSERT_EQ(sql.dialect(), dialect);
  }
  void run(const char *text) { ASSERT_TRUE(sql.command(Str(text), &messages, &error)) << text << ": " << Text(messages); }
};

TEST_F(SqliteOdbc, EveryParameterTypeRoundTripsThroughAPreparedInsert) {
  run("CREATE TABLE t(b BIT, i INTEGER, u INTEGER, l BIGINT, ul BIGINT, f REAL, d DOUBLE, t8 VARCHAR(50), "
      "t16 VARCHAR(50), p8 VARCHAR(50), p16 VARCHAR(50), bytes BLOB, id BLOB, dt TIMESTAMP)");
  ASSERT_TRUE(sql.commandPrepare("INSERT INTO t VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", &messages, &error))
      << Text(messages);
  const Byte bytes[5] = {0, 1, 0xFF, 0x80, 7};
  XN::UID id;
  for (Int i = 0; i < 16; i++) id.b[i] = Byte(0xA0 + i);
  XN::DateTime when;
  when.zero();
  when.year = 2026, when.month = 12, when.day = 17, when.hour = 7, when.minute = 45, when.second = 30;
  sql.setParam(0, true);
  sql.setParam(1, Int(-123456));
  sql.setParam(2, XN::UInt(4000000000u));
  sql.setParam(3, XN::Long(-9000000000000LL));
  sql.setParam(4, XN::ULong(9000000000000ULL));
  sql.setParam(5, XN::Flt(1.5f));
  sql.setParam(6, XN::Dbl(-2.25));
  sql.setParam(7, Str8("eight"));
  sql.setParam(8, Str(u"sixteen \u00e9\u4e2d"));
  sql.setParam(9, "pointer");
  sql.setParam(10, u"wide pointer");
  sql.setParam(11, bytes, 5);
  sql.setParam(12, id);
  sql.setParam(13, when);
  ASSERT_TRUE(sql.commandExecute(&messages, &error)) << Text(messages);

  run("SELECT * FROM t");
  ASSERT_TRUE(sql.getNextRow());
  bool b = false;
  Int i = 0;
  XN::UInt u = 0;
  XN::Long l = 0;
  XN::ULong ul = 0;
  XN::Flt f = 0;
  XN::Dbl d = 0;
  Str8 t8;
  Str t16, p8, p16;
  XN::Mems<Byte> got_bytes;
  XN::UID got_id;
  XN::DateTime got_when;
  EXPECT_TRUE(sql.getCol(0, b) && b);
  EXPECT_TRUE(sql.getCol(1, i));
  EXPECT_EQ(i, -123456);
  EXPECT_TRUE(sql.getCol(2, u));
  EXPECT_EQ(u, 4000000000u);
  EXPECT_TRUE(sql.getCol(3, l));
  EXPECT_EQ(l, -9000000000000LL);
  EXPECT_TRUE(sql.getCol(4, ul));
  EXPECT_EQ(ul, 9000000000000ULL);
  EXPECT_TRUE(sql.getCol(5, f));
  EXPECT_EQ(f, 1.5f);
  EXPECT_TRUE(sql.getCol(6, d));
  EXPECT_EQ(d, -2.25);
  EXPECT_TRUE(sql.getCol(7, t8));
  EXPECT_EQ(XNTest::Chars(t8), "eight");
  EXPECT_TRUE(sql.getCol(8, t16));
  EXPECT_EQ(std::u16string(t16), u"sixteen \u00e9\u4e2d");
  EXPECT_TRUE(sql.getCol(9, p8) && sql.getCol(10, p16));
  EXPECT_EQ(Text(p8), "pointer");
  EXPECT_EQ(Text(p16), "wide pointer");
  ASSERT_TRUE(sql.getCol(11, got_bytes));
  ASSERT_EQ(got_bytes.elms(), 5);
  for (Int k = 0; k < 5; k++) EXPECT_EQ(got_bytes[k], bytes[k]) << k;
  EXPECT_TRUE(sql.getCol(12, got_id));
  EXPECT_TRUE(got_id == id);
  EXPECT_TRUE(sql.getCol(13, got_when));
  EXPECT_TRUE(got_when.year == 2026 && got_when.month == 12 && got_when.day == 17 && got_when.hour == 7 &&
              got_when.minute == 45 && got_when.second == 30);
  EXPECT_FALSE(sql.getNextRow());

  // Buffers: a text cut to the buffer and terminated; bytes cut to the size given.
  run("SELECT t16, bytes FROM t");
  ASSERT_TRUE(sql.getNextRow());
  XN::Char small[5];
  EXPECT_TRUE(sql.getCol(0, small, 5));
  EXPECT_EQ(std::u16string(small), u"sixt");
  Byte three[3] = {};
  Int size = 3;
  EXPECT_TRUE(sql.getCol(1, three, size));
  EXPECT_EQ(size, 3);
  EXPECT_EQ(three[2], 0xFF);
}

TEST_F(SqliteOdbc, LongTextsAndBytesAreReadWhole) {
  run("CREATE TABLE big(t TEXT, b BLOB)");
  std::u16string long_text;
  for (Int k = 0; k < 5000; k++) long_text += char16_t(u'a' + k % 26 + (k % 7 == 0 ? 0x400 : 0));
  XN::Mems<Byte> long_bytes;
  long_bytes.setNum(100 * 1024);
  for (Int k = 0; k < long_bytes.elms(); k++) long_bytes[k] = Byte(k * 7 + k / 256);
  ASSERT_TRUE(sql.commandPrepare("INSERT INTO big VALUES (?, ?)", &messages, &error)) << Text(messages);
  sql.setParam(0, Str(long_text.c_str()));
  sql.setParam(1, long_bytes);
  ASSERT_TRUE(sql.commandExecute(&messages, &error)) << Text(messages);
  run("SELECT t, b, t FROM big");
  ASSERT_TRUE(sql.getNextRow());
  Str text;
  XN::Mems<Byte> bytes;
  Str8 text8;
  ASSERT_TRUE(sql.getCol(0, text));
  EXPECT_EQ(std::u16string(text), long_text);
  ASSERT_TRUE(sql.getCol(1, bytes));
  ASSERT_EQ(bytes.elms(), long_bytes.elms());
  EXPECT_EQ(std::memcmp(bytes.data(), long_bytes.data(), size_t(bytes.elms())), 0);
  ASSERT_TRUE(sql.getCol(2, text8));  // the same text as UTF-8 bytes, longer than the first piece
  EXPECT_GT(text8.length(), 5000);
}

TEST_F(SqliteOdbc, StatementsThatFailChangeNothingOrRunNothing) {
  run("CREATE TABLE t(a INTEGER, name VARCHAR(20), flag BIT, s SMALLINT, d DOUBLE, big BIGINT, blob BLOB, ts TIMESTAMP)");
  // A failing statement: false with the driver's message and native code.
  EXPECT_FALSE(sql.command("SELECT * FROM missing_table", &messages, &error));
  EXPECT_NE(Text(messages).find("missing_table"), std::string::npos) << Text(messages);
  EXPECT_NE(error, 0);
  // An UPDATE matching no rows succeeds.
  EXPECT_TRUE(sql.command("UPDATE t SET a = 1 WHERE a = 2", &messages, &error)) << Text(messages);
  EXPECT_EQ(error, 0);
  // A text that never held characters succeeds and runs nothing; an empty one with storage
  // goes to the driver.
  EXPECT_TRUE(sql.command(Str(), &messages, &error));
  EXPECT_FALSE(sql.command("SELEC", &messages, &error));
  // The column descriptions.
  run("INSERT INTO t VALUES (1, 'x', 1, 1.5, 2.5, 3, x'00', '2026-01-02 03:04:05')");
  run("SELECT * FROM t");
  ASSERT_EQ(sql.getCols(), 8);
  struct Want {
    const char *name;
    Int type;
  } const want[] = {{"a", XN::ColInt},  {"name", XN::ColText8}, {"flag", XN::ColBool},   {"s", XN::ColShort},
                    {"d", XN::ColDouble}, {"big", XN::ColLong},  {"blob", XN::ColBinary}, {"ts", XN::ColDateTime}};
  for (Int c = 0; c < 8; c++) {
    Str name;
    Int type = -1, size = -1;
    EXPECT_TRUE(sql.getColDesc(c, name, type, size)) << c;
    EXPECT_EQ(Text(name), want[c].name);
    EXPECT_EQ(type, want[c].type) << want[c].name;
  }
  Str name = "kept";
  Int type = 7, size = 7;
  EXPECT_FALSE(sql.getColDesc(8, name, type, size));
  EXPECT_TRUE(name.length() == 0 && type == 0 && size == 0);
  // Getters outside the row or the columns fail and clear their output.
  ASSERT_TRUE(sql.getNextRow());
  Int value = 5;
  EXPECT_FALSE(sql.getCol(9, value));
  EXPECT_EQ(value, 0);
  // A null value fails.
  run("SELECT NULL");
  ASSERT_TRUE(sql.getNextRow());
  Str text = "kept";
  EXPECT_FALSE(sql.getCol(0, text));
  EXPECT_EQ(text.length(), 0);
}

TEST_F(SqliteOdbc, MySqlBitColumnsReadAsZeroOrOne) {
  // A text of the one character 1: the byte MySQL's driver gives for a set bit. (This driver
  // gives a NUL character as an empty text, so the cleared bit is not played here.)
  run("CREATE TABLE bits(flag BIT, plain INTEGER)");
  run("INSERT INTO bits VALUES (char(1), char(1))");
  run("SELECT flag, plain FROM bits");
  ASSERT_TRUE(sql.getNextRow());
  Str8 flag, plain;
  EXPECT_TRUE(sql.getCol(0, flag));
  EXPECT_EQ(XNTest::Chars(flag), "1");
  EXPECT_TRUE(sql.getCol(1, plain));  // not a BIT column: the byte stays as it came
  ASSERT_EQ(plain.length(), 1);
  EXPECT_EQ(plain[0], 1);
  sql.del();
  connect(XN::DialectPostgres);  // the rule is MySQL's alone
  run("SELECT flag FROM bits");
  ASSERT_TRUE(sql.getNextRow());
  EXPECT_TRUE(sql.getCol(0, flag));
  ASSERT_EQ(flag.length(), 1);
  EXPECT_EQ(flag[0], 1);
}

TEST_F(SqliteOdbc, ConnectionStringValuesAreBraceQuoted) {
  // The driver manager reads the driver's name back whole from its braces: ';' and a doubled '}'
  // inside it stay part of the one value.
  EXPECT_FALSE(sql.connectPostgres("127.0.0.1", "db", "user", "pw", &messages, &error, 1, "Odd;}Driver"));
  EXPECT_NE(Text(messages).find("Odd;}Driver"), std::string::npos) << Text(messages);
}

TEST_F(SqliteOdbc, FailedConnectionsLeaveTheObjectUnconnectedAndReusable) {
  struct Case {
    const char *what;
    bool (*connect)(XN::SQL &, Str *, Int *);
  } const cases[] = {
      {"unknown data source",
       [](XN::SQL &s, Str *m, Int *e) -> bool { return s.connectPostgresDSN("no_such_source", m, e); }},
      {"SQL Server's driver, not registered here",
       [](XN::SQL &s, Str *m, Int *e) -> bool { return s.connectSqlServer("host", "db", "user", "secret-pw", m, e); }},
      {"unknown driver",
       [](XN::SQL &s, Str *m, Int *e) -> bool {
         return s.connectPostgres("127.0.0.1", "db", "user", "secret-pw", m, e, 1, "No Such Driver");
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(c.connect(sql, &messages, &error));
    EXPECT_EQ(sql.dialect(), XN::DialectNone);
    EXPECT_GT(messages.length(), 0);
    EXPECT_EQ(Text(messages).find("secret-pw"), std::string::npos) << Text(messages);
    EXPECT_FALSE(sql.command("SELECT 1", &messages, &error));
    EXPECT_EQ(Text(messages), "SQL not connected");
    sql.del();
    connect(XN::DialectMySql);  // reusable
    run("SELECT 1");
  }
}
}  // namespace
