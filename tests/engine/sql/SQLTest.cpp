// The SQLite client: connecting, running commands, the cached result's column types, the typed
// getters over every kind of cell, and its failures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../file/FileTestSupport.h"
#include "file/File.h"
#include "sql/SQL.h"

namespace {
using XN::Int;
using XN::Str;

// A database in a folder of its own, opened on disk with one table of mixed cells.
struct SQLiteFixture : testing::Test {
  XNTest::TempFolder folder;
  XN::SQL sql;
  Str messages;
  Int error = -1;

  void SetUp() override {
    ASSERT_TRUE(sql.connectSQLite(XNTest::Name(folder / "test.db")));
    ASSERT_EQ(sql.dialect(), XN::DialectSqlite);
  }
  // A fatal assertion ends just the function it stands in, so after a failure here the calling
  // test goes on with its next line.
  void run(const char *text) { ASSERT_TRUE(sql.command(Str(text), &messages, &error)) << XNTest::Chars(XN::Str8(messages)); }
  // Selects the one value `expression` and moves to its row.
  void select(const std::string &expression) {
    // Replaces the previous result. The expression is SQL source, so a text needs its own single
    // quotes, as in select("'abcdef'").
    run(("SELECT " + expression).c_str());
    ASSERT_TRUE(sql.getNextRow());
  }
};

TEST_F(SQLiteFixture, CommandReadsTheWholeResultAndTypesColumnsFromTheirFirstNonNullRow) {
  // The columns are declared without types, so the reported types can come from the stored values
  // alone.
  run("CREATE TABLE t(a, b, c)");
  run("INSERT INTO t VALUES (NULL, 1, NULL), (2.5, NULL, NULL), ('x', 3, NULL)");
  run("SELECT a, b, c FROM t");
  EXPECT_TRUE(messages.length() == 0 && error == 0);
  ASSERT_EQ(sql.getCols(), 3);
  // Column a starts with NULL, so 2.5 in the second row decides on double, and the later 'x' does
  // not change that. Column b is decided by the 1 in its first row, and c never has a value to
  // decide it.
  const Int want[3] = {XN::ColDouble, XN::ColLong, XN::ColNone};
  const char *names[3] = {"a", "b", "c"};
  for (Int i = 0; i < 3; i++) {
    Str name;
    Int type = -1, size = 0;
    EXPECT_TRUE(sql.getColDesc(i, name, type, size));
    EXPECT_EQ(XNTest::Chars(XN::Str8(name)), names[i]);
    EXPECT_EQ(type, want[i]) << i;
    // Both number types take 8 bytes, and a column with no value at all reports -1.
    EXPECT_EQ(size, want[i] == XN::ColNone ? -1 : 8) << i;
  }
  Str name = "kept";
  Int type = 1, size = 1;
  // Index 3 is one past the last column; the call must fail and also reset all three outputs.
  EXPECT_FALSE(sql.getColDesc(3, name, type, size));
  EXPECT_TRUE(name.length() == 0 && type == 0 && size == 0);

  Int rows = 0;
  while (sql.getNextRow()) {
    // Set to something other than 0, as a failing getter is expected to overwrite it with 0.
    Int value = 7;
    EXPECT_FALSE(sql.getCol(2, value)) << "the all-null column fails every getter";
    EXPECT_EQ(value, 0);
    Str text = "kept";
    EXPECT_FALSE(sql.getCol(2, text));
    EXPECT_EQ(text.length(), 0);
    rows++;
  }
  EXPECT_EQ(rows, 3);
  Int value = 7;
  // getNextRow has already returned false, but the position stays on the third row, where b is 3.
  EXPECT_TRUE(sql.getCol(1, value)) << "the last row stays current";
  EXPECT_EQ(value, 3);
}

TEST_F(SQLiteFixture, IndexesOutsideTheResultFail) {
  run("SELECT 1");
  Int value = 5;
  // A fresh result stands before its first row, so getNextRow has to be called once before any
  // getter, even for a single value.
  EXPECT_FALSE(sql.getCol(0, value)) << "before the first row";
  ASSERT_TRUE(sql.getNextRow());
  EXPECT_TRUE(sql.getCol(0, value));
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(sql.getCol(1, value));
  EXPECT_FALSE(sql.getCol(-1, value));
  EXPECT_FALSE(sql.getNextRow());
}

// Every getter over integer, real, text and blob cells.
TEST_F(SQLiteFixture, GettersConvertEveryKindOfCell) {
  struct Case {
    const char *expression;
    Int i;
    XN::UInt u;
    XN::Long l;
    XN::ULong ul;
    XN::Byte b;
    bool flag;
    double d;
    const char *text;
  };
  // Fractions depend on the target: the Int getter turns 2.5 into 3 and -2.5 into -3, the two long
  // getters cut to 2 and -2, and the UInt and Byte getters give 3 but -2. A flag is true for 0.1
  // although each integer is 0. A byte keeps the low 8 bits, so 300 gives 300 - 256 = 44. Blobs
  // are read with the lowest byte first: 02 01 is 0x102, and of nine bytes an Int takes four and a
  // Long eight. An empty blob still succeeds, as 0.
  const Case cases[] = {
      {"2.5", 3, 3, 2, 2, 3, true, 2.5, "2.500000000"},
      {"-2.5", -3, XN::UInt(-2), -2, XN::ULong(-2), XN::Byte(-2), true, -2.5, "-2.500000000"},
      {"-2.7", -3, XN::UInt(-2), -2, XN::ULong(-2), XN::Byte(-2), true, -2.7, "-2.700000000"},
      {"0.1", 0, 0, 0, 0, 0, true, 0.1, "0.100000000"},
      {"300", 300, 300, 300, 300, 44, true, 300, "300"},
      {"-1", -1, XN::UInt(-1), -1, XN::ULong(-1), 255, true, -1, "-1"},
      {"0", 0, 0, 0, 0, 0, false, 0, "0"},
      {"'42'", 42, 42, 42, 42, 42, true, 42, "42"},
      {"'It''s'", 0, 0, 0, 0, 0, false, 0, "It's"},
      {"x'0201'", 0x102, 0x102, 0x102, 0x102, 2, true, 0, "0x0201"},
      {"x'010203040506070809'", 0x04030201, 0x04030201, 0x0807060504030201, 0x0807060504030201, 1, true, 0, "0x010203040506070809"},
      {"x''", 0, 0, 0, 0, 0, false, 0, "0x"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.expression);
    select(c.expression);
    // No case expects 9, so a getter that reports success without writing its number is caught.
    Int i = 9;
    XN::UInt u = 9;
    XN::Long l = 9;
    XN::ULong ul = 9;
    XN::Byte b = 9;
    XN::Bool flag = false;
    Str text;
    XN::Str8 text8;
    EXPECT_TRUE(sql.getCol(0, i) && sql.getCol(0, u) && sql.getCol(0, l) && sql.getCol(0, ul) && sql.getCol(0, b) &&
                sql.getCol(0, flag) && sql.getCol(0, text) && sql.getCol(0, text8));
    EXPECT_EQ(i, c.i);
    EXPECT_EQ(u, c.u);
    EXPECT_EQ(l, c.l);
    EXPECT_EQ(ul, c.ul);
    EXPECT_EQ(XNTest::Chars(text8), c.text);
    EXPECT_EQ(b, c.b);
    EXPECT_EQ(flag, c.flag);
    EXPECT_EQ(XNTest::Chars(XN::Str8(text)), c.text);
    // Blob cases are left out here, and the 0 in their `d` field is never compared.
    if (std::string(c.expression).front() != 'x') {
      XN::Dbl d = 0;
      XN::Flt f = 0;
      EXPECT_TRUE(sql.getCol(0, d) && sql.getCol(0, f));
      EXPECT_DOUBLE_EQ(d, c.d);
      EXPECT_FLOAT_EQ(f, float(c.d));
    }
  }
}

TEST_F(SQLiteFixture, CharacterBuffersAreCutToTheirSizeAndTerminated) {
  select("'abcdef'");
  // Filled with letters, so the terminator can come from the getter alone. The size of 4 includes
  // it, which leaves room for "abc".
  XN::Char8 narrow[4] = {'z', 'z', 'z', 'z'};
  EXPECT_TRUE(sql.getCol(0, narrow, 4));
  EXPECT_EQ(std::string(narrow), "abc");
  XN::Char wide[3] = {u'z', u'z', u'z'};
  EXPECT_TRUE(sql.getCol(0, wide, 3));
  EXPECT_EQ(std::u16string(wide), u"ab");
  select("NULL");
  EXPECT_FALSE(sql.getCol(0, narrow, 4));
  // A NULL cell fails but still leaves an empty string behind, not the "abc" from before.
  EXPECT_EQ(narrow[0], 0);
}

TEST_F(SQLiteFixture, BytesIntoABufferOrAFile) {
  struct Case {
    const char *expression;
    // The room in the buffer on the way in; getCol replaces it with the number of bytes it wrote.
    Int size;
    std::vector<XN::Byte> want;
  };
  // Numbers are copied as their 8 bytes in memory, so 258 = 0x102 starts with 2, 1, and the 2.0
  // has its 0x40 last. Text is copied as 16-bit characters with a terminator: 'ab' takes 4 + 2 = 6
  // bytes and an empty text takes 2. A buffer of 3 bytes cuts 'abc' in the middle of its second
  // character, with no terminator.
  const Case cases[] = {
      {"x'0102030405'", 3, {1, 2, 3}},
      {"x'0102'", 8, {1, 2}},
      {"258", 8, {2, 1, 0, 0, 0, 0, 0, 0}},
      {"2.0", 8, {0, 0, 0, 0, 0, 0, 0, 0x40}},
      {"'ab'", 8, {'a', 0, 'b', 0, 0, 0}},
      {"''", 4, {0, 0}},
      {"'abc'", 3, {'a', 0, 'b'}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.expression);
    select(c.expression);
    // Larger than any size passed in, and filled with a value that no case expects, so a byte
    // counted but not written makes the comparison fail.
    std::vector<XN::Byte> got(16, 0xEE);
    Int size = c.size;
    EXPECT_TRUE(sql.getCol(0, got.data(), size));
    ASSERT_EQ(size, Int(c.want.size()));
    got.resize(size_t(size));
    EXPECT_EQ(got, c.want);
  }
  select("NULL");
  XN::Byte buffer[4];
  Int size = 4;
  EXPECT_FALSE(sql.getCol(0, buffer, size));
  EXPECT_EQ(size, 0);

  XN::File file;
  file.writeMem();
  // Moves the position past one byte, which shows that the blob is written at the current position
  // and keeps what is there.
  file.putByte(9);
  select("x'0A0B'");
  EXPECT_TRUE(sql.getCol(0, file));
  select("5");
  EXPECT_FALSE(sql.getCol(0, file)) << "only a blob goes into a file";
  file.pos(0);
  XN::Byte read[4] = {};
  // Asks for 4 bytes and gets 3, so the refused integer added nothing to the file.
  EXPECT_EQ(file.getBytes(read, 4), 3);
  EXPECT_TRUE(read[0] == 9 && read[1] == 0x0A && read[2] == 0x0B);
}

TEST_F(SQLiteFixture, DateTimeAndUIDCells) {
  select("'2015-03-07 09:05:02'");
  XN::DateTime t;
  ASSERT_TRUE(sql.getCol(0, t));
  EXPECT_TRUE(t.year == 2015 && t.month == 3 && t.day == 7 && t.hour == 9 && t.minute == 5 && t.second == 2);
  // A seven-byte blob holds second, minute, hour, day and month in one byte each, then the year
  // with its low byte first: DF 07 is 0x07DF = 2015.
  select("x'0203040506DF07'");
  ASSERT_TRUE(sql.getCol(0, t));
  EXPECT_TRUE(t.year == 2015 && t.month == 6 && t.day == 5 && t.hour == 4 && t.minute == 3 && t.second == 2);
  select("5");
  EXPECT_FALSE(sql.getCol(0, t)) << "an integer is no date";

  XN::UID id;
  // The text lists the bytes from the last to the first: the leading "00" lands in b[15] and the
  // closing "0F" in b[0].
  select("'000102030405060708090A0B0C0D0E0F'");
  ASSERT_TRUE(sql.getCol(0, id));
  EXPECT_EQ(id.b[15], 0x00);
  EXPECT_EQ(id.b[0], 0x0F);
  // An integer fills the first 64-bit half, and the second half is set to zero.
  select("258");
  ASSERT_TRUE(sql.getCol(0, id));
  EXPECT_TRUE(id.l[0] == 258 && id.l[1] == 0);
}

TEST_F(SQLiteFixture, FailedStatementsGiveSQLitesMessageAndCode) {
  EXPECT_FALSE(sql.command(Str("SELECT * FROM missing"), &messages, &error));
  EXPECT_EQ(XNTest::Chars(XN::Str8(messages)), "no such table: missing");
  EXPECT_EQ(error, 1);
  // A failed command also discards the previous result, so no old columns can be read by mistake.
  EXPECT_EQ(sql.getCols(), 0);
  run("SELECT 1");
  EXPECT_EQ(messages.length(), 0) << "cleared by the next command";
}

TEST_F(SQLiteFixture, PreparedStatementsAreRefusedAndTheDatabaseStaysOpen) {
  EXPECT_FALSE(sql.commandPrepare(Str("SELECT 1"), &messages, &error));
  EXPECT_EQ(XNTest::Chars(XN::Str8(messages)), "'commandPrepare' is currently not supported on SQLite");
  EXPECT_FALSE(sql.commandExecute(&messages, &error));
  EXPECT_EQ(XNTest::Chars(XN::Str8(messages)), "'commandExecute' is currently not supported on SQLite");
  EXPECT_EQ(sql.dialect(), XN::DialectSqlite);
  // The refusals above must leave the connection usable, so an ordinary command still has to
  // succeed.
  run("SELECT 1");
}

TEST(SQL, NotConnected) {
  XN::SQL sql;
  Str messages;
  Int error = 5;
  EXPECT_FALSE(sql.command(Str("SELECT 1"), &messages, &error));
  EXPECT_EQ(XNTest::Chars(XN::Str8(messages)), "SQL not connected");
  // There is no database to supply a code, so the error is reset to 0 and the message alone tells
  // what happened.
  EXPECT_EQ(error, 0);
  EXPECT_FALSE(sql.commandPrepare(Str("SELECT 1"), &messages, &error));
  EXPECT_EQ(XNTest::Chars(XN::Str8(messages)), "SQL not connected");
  EXPECT_FALSE(sql.commandExecute(&messages, &error));
  EXPECT_EQ(XNTest::Chars(XN::Str8(messages)), "SQL not connected");
  EXPECT_EQ(sql.getCols(), 0);
  EXPECT_FALSE(sql.getNextRow());
}

TEST(SQL, ACorruptDatabaseFailsWithSQLitesMessage) {
  XNTest::TempFolder folder;
  const Str name = folder.file("bad.db", XNTest::Pattern(4096, 7));
  XN::SQL sql;
  Str messages;
  Int error = 0;
  // SQLite may open a file without reading its header, so the damage can first appear with a
  // statement. If connecting already fails, there is nothing further to check.
  if (sql.connectSQLite(name)) {
    EXPECT_FALSE(sql.command(Str("SELECT * FROM sqlite_master"), &messages, &error));
    EXPECT_EQ(XNTest::Chars(XN::Str8(messages)), "file is not a database");
    // 26 is SQLITE_NOTADB.
    EXPECT_EQ(error, 26);
  }
}
}  // namespace
