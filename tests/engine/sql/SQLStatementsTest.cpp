// The statement builders: column definitions and every builder's text in the four dialects
// (recorded without a connection), and the builders run for real on SQLite.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../file/FileTestSupport.h"
#include "file/File.h"
#include "sql/SQL.h"
#include "string/DataText.h"

namespace {
using XN::Int;
using XN::SQLColumn;
using XN::Str;
using XNTest::Chars;

// Both Quoted and the type word table index with `dialect - 1`, so these values have to run from 1
// to 4 in this order. Every per-dialect array in the tests lists its entries the same way.
const XN::Byte Dialects[] = {XN::DialectSqlServer, XN::DialectMySql, XN::DialectPostgres, XN::DialectSqlite};

// `text` with '<' and '>' turned into the dialect's opening and closing name quotes.
std::u16string Quoted(XN::Byte dialect, std::u16string text) {
  // Indexed by `dialect - 1`: SQL Server, MySQL, PostgreSQL, SQLite. SQL Server alone has
  // different opening and closing characters.
  const char16_t open[] = {u'[', u'`', u'"', u'`'}, close[] = {u']', u'`', u'"', u'`'};
  for (char16_t &c : text) {
    // Every '<' and '>' is replaced, so a text passed in may use them only as name marks; a
    // condition such as a<1 would be altered. For SQL Server "<t>" becomes "[t]", for PostgreSQL
    // "\"t\"".
    if (c == u'<') c = open[dialect - 1];
    else if (c == u'>') c = close[dialect - 1];
  }
  return text;
}

// The default arguments describe a nullable plain column with no size and no default value, so a
// case spells out just what differs. An empty `default_value` means that no DEFAULT words are
// expected.
SQLColumn Column(const char16_t *name, Int type, Int size = 0, Int mode = XN::PLAIN, bool allow_null = true,
                 const char16_t *default_value = u"") {
  SQLColumn c;
  c.name = name;
  c.type = type;
  c.size = size;
  c.mode = mode;
  c.allow_null = allow_null;
  c.default_value = default_value;
  return c;
}

// Folds the result and the message into one string, so a single comparison covers both: the
// description on success, or "failed: " and the message. No connection is needed, since the
// dialect is set directly on the object.
std::u16string Desc(XN::Byte dialect, const SQLColumn &column, std::u16string *message = nullptr) {
  XN::SQL sql;
  sql.dialectForTexts(dialect);
  // Both strings start with a text that no case expects, so a call that leaves either of them
  // untouched shows up in the comparison.
  Str desc = "kept", messages = "kept";
  const bool ok = sql.colDesc(column, desc, &messages);
  // Handed out on success too, which lets a caller check that an old message was cleared.
  if (message) *message = Chars(messages);
  return ok ? Chars(desc) : u"failed: " + Chars(messages);
}

// The type words of every type and size in each dialect (a nullable plain column).
TEST(SQLStatements, TypeWordsOfEveryDialect) {
  struct Case {
    Int type, size;
    // One entry per dialect, in the order of `Dialects`. Each ends in a blank because the next
    // word, NULL, is joined on directly.
    const char16_t *words[4];
  };
  // A size matters for text and binary types alone: ColInt with 12 and ColId with 32 give the same
  // words as with 0. For text, 0 and -1 both mean unlimited, so SQL Server gets (MAX) and SQLite
  // plain TEXT. A sized binary column has a fixed length, except in PostgreSQL, where it stays
  // bytea.
  const Case cases[] = {
      {XN::ColBool, 0, {u"BIT ", u"BIT ", u"boolean ", u"BIT "}},
      {XN::ColByte, 0, {u"TINYINT ", u"TINYINT ", u"smallint ", u"TINYINT "}},
      {XN::ColShort, 0, {u"SMALLINT ", u"SMALLINT ", u"smallint ", u"SMALLINT "}},
      {XN::ColInt, 0, {u"INT ", u"INT ", u"integer ", u"INT "}},
      {XN::ColInt, 12, {u"INT ", u"INT ", u"integer ", u"INT "}},
      {XN::ColLong, 0, {u"BIGINT ", u"BIGINT ", u"bigint ", u"BIGINT "}},
      {XN::ColFloat, 0, {u"REAL ", u"FLOAT ", u"real ", u"FLOAT "}},
      {XN::ColDouble, 0, {u"FLOAT ", u"DOUBLE ", u"double precision ", u"DOUBLE "}},
      {XN::ColText, 0, {u"NVARCHAR(MAX) ", u"LONGTEXT CHARACTER SET utf8 ", u"text ", u"TEXT "}},
      {XN::ColText, 40, {u"NVARCHAR(40) ", u"VARCHAR(40) CHARACTER SET utf8 ", u"varchar(40) ", u"NVARCHAR(40) "}},
      {XN::ColText8, -1, {u"VARCHAR(MAX) ", u"LONGTEXT ", u"text ", u"TEXT "}},
      {XN::ColText8, 255, {u"VARCHAR(255) ", u"VARCHAR(255) ", u"varchar(255) ", u"VARCHAR(255) "}},
      {XN::ColId, 0, {u"UNIQUEIDENTIFIER ", u"BINARY(16) ", u"uuid ", u"BINARY(16) "}},
      {XN::ColId, 32, {u"UNIQUEIDENTIFIER ", u"BINARY(16) ", u"uuid ", u"BINARY(16) "}},
      {XN::ColDateTime, 0, {u"DATETIME ", u"DATETIME ", u"timestamp ", u"DATETIME "}},
      {XN::ColBinary, 0, {u"VARBINARY(MAX) ", u"LONGBLOB ", u"bytea ", u"BLOB "}},
      {XN::ColBinary, 8, {u"BINARY(8) ", u"BINARY(8) ", u"bytea ", u"BINARY(8) "}},
  };
  for (const Case &c : cases)
    for (XN::Byte d : Dialects) {
      SCOPED_TRACE(std::to_string(c.type) + " size " + std::to_string(c.size) + " dialect " + std::to_string(d));
      // For ColText with size 40 on SQL Server the expected text is "[c] NVARCHAR(40) NULL ", with
      // the closing blank kept.
      EXPECT_EQ(Desc(d, Column(u"c", c.type, c.size)), Quoted(d, u"<c> " + std::u16string(c.words[d - 1]) + u"NULL "));
    }
}

// The key words of each mode, NULL or NOT NULL, defaults, and the failures.
TEST(SQLStatements, ModesDefaultsAndFailures) {
  // Expected for types on both sides of the known range: ColNone and the value after ColBinary.
  const std::u16string unknown = u"failed: Can't create table with column \"c\" of UNKNOWN type";
  struct Case {
    XN::Byte dialect;
    SQLColumn column;
    std::u16string desc;
  };
  // MySQL puts its keys in clauses after the column, while the others write them inline. An
  // automatic key in PostgreSQL replaces the type word by its width: smallserial for byte and
  // short, serial for int, bigserial for long, and a failure for text. SQLite writes INTEGER
  // whatever the type, even for ColText, because just that exact word makes the key an alias of
  // the row number, which SQLite fills in by itself.
  const Case cases[] = {
      {XN::DialectSqlServer, Column(u"id", XN::ColInt, 0, XN::PLAIN, false), u"[id] INT NOT NULL "},
      {XN::DialectSqlServer, Column(u"id", XN::ColInt, 0, XN::UNIQUE, false), u"[id] INT UNIQUE NOT NULL "},
      {XN::DialectSqlServer, Column(u"id", XN::ColInt, 0, XN::PRIMARY, false), u"[id] INT PRIMARY KEY NOT NULL "},
      {XN::DialectSqlServer, Column(u"id", XN::ColInt, 0, XN::PRIMARY_AUTO, false),
       u"[id] INT PRIMARY KEY IDENTITY(0,1) NOT NULL "},
      {XN::DialectMySql, Column(u"id", XN::ColInt, 0, XN::PLAIN, false), u"`id` INT NOT NULL "},
      {XN::DialectMySql, Column(u"id", XN::ColInt, 0, XN::UNIQUE, false),
       u"`id` INT NOT NULL , UNIQUE INDEX `id_UNIQUE` (`id` ASC)"},
      {XN::DialectMySql, Column(u"id", XN::ColInt, 0, XN::PRIMARY, false),
       u"`id` INT NOT NULL , PRIMARY KEY (`id`), UNIQUE INDEX `id_UNIQUE` (`id` ASC)"},
      {XN::DialectMySql, Column(u"id", XN::ColInt, 0, XN::PRIMARY_AUTO, false),
       u"`id` INT AUTO_INCREMENT NOT NULL , PRIMARY KEY (`id`), UNIQUE INDEX `id_UNIQUE` (`id` ASC)"},
      {XN::DialectPostgres, Column(u"id", XN::ColInt, 0, XN::PLAIN, false), u"\"id\" integer NOT NULL "},
      {XN::DialectPostgres, Column(u"id", XN::ColInt, 0, XN::UNIQUE, false), u"\"id\" integer UNIQUE NOT NULL "},
      {XN::DialectPostgres, Column(u"id", XN::ColInt, 0, XN::PRIMARY, false), u"\"id\" integer PRIMARY KEY NOT NULL "},
      {XN::DialectPostgres, Column(u"id", XN::ColInt, 0, XN::PRIMARY_AUTO, false), u"\"id\" serial PRIMARY KEY NOT NULL "},
      {XN::DialectPostgres, Column(u"id", XN::ColByte, 0, XN::PRIMARY_AUTO), u"\"id\" smallserial PRIMARY KEY NULL "},
      {XN::DialectPostgres, Column(u"id", XN::ColShort, 0, XN::PRIMARY_AUTO), u"\"id\" smallserial PRIMARY KEY NULL "},
      {XN::DialectPostgres, Column(u"id", XN::ColLong, 0, XN::PRIMARY_AUTO), u"\"id\" bigserial PRIMARY KEY NULL "},
      {XN::DialectPostgres, Column(u"id", XN::ColText, 0, XN::PRIMARY_AUTO),
       u"failed: Can't create table with column \"id\" of invalid type for PRIMARY_AUTO"},
      {XN::DialectSqlite, Column(u"id", XN::ColInt, 0, XN::PLAIN, false), u"`id` INT NOT NULL "},
      {XN::DialectSqlite, Column(u"id", XN::ColInt, 0, XN::UNIQUE, false), u"`id` INT UNIQUE NOT NULL "},
      {XN::DialectSqlite, Column(u"id", XN::ColInt, 0, XN::PRIMARY, false), u"`id` INT PRIMARY KEY NOT NULL "},
      {XN::DialectSqlite, Column(u"id", XN::ColText, 0, XN::PRIMARY_AUTO, false), u"`id` INTEGER PRIMARY KEY NOT NULL "},
      // Defaults: text types' quoted, others as they stand, with no blank after.
      {XN::DialectSqlServer, Column(u"c", XN::ColText, 0, XN::PLAIN, true, u"It's"), u"[c] NVARCHAR(MAX) NULL DEFAULT N'It''s'"},
      {XN::DialectMySql, Column(u"c", XN::ColText8, 9, XN::PLAIN, true, u"a\\b"), u"`c` VARCHAR(9) NULL DEFAULT 'a\\\\b'"},
      {XN::DialectSqlite, Column(u"c", XN::ColInt, 0, XN::PLAIN, false, u"5"), u"`c` INT NOT NULL DEFAULT 5"},
      {XN::DialectPostgres, Column(u"c", XN::ColDateTime, 0, XN::PLAIN, true, u"now()"), u"\"c\" timestamp NULL DEFAULT now()"},
      {XN::DialectSqlServer, Column(u"c", XN::ColNone), unknown},
      {XN::DialectSqlite, Column(u"c", XN::ColBinary + 1), unknown},
      {XN::DialectNone, Column(u"c", XN::ColInt), u"failed: SQL not connected"},
  };
  // The default value cases show the escaping: a quote is doubled, so It's becomes N'It''s' on SQL
  // Server, and MySQL also doubles a backslash, since it would otherwise start an escape there.
  // The int and date defaults go in unquoted, which is what lets now() work as a call.
  for (size_t i = 0; i < std::size(cases); i++) {
    const Case &c = cases[i];
    SCOPED_TRACE(i);
    std::u16string message = u"kept";
    EXPECT_EQ(Desc(c.dialect, c.column, &message), c.desc);
    // Searching backwards from position 0 can match at the very start only, so this is a prefix
    // test. Failing cases already carry their message inside `desc`, and for the rest the message
    // must have been emptied.
    if (c.desc.rfind(u"failed", 0) != 0) {
      EXPECT_EQ(message, u"") << "cleared";
    }
  }
}

// Every builder's text in each dialect, recorded from an object that has the dialect and no
// connection (so each command fails as not connected).
TEST(SQLStatements, BuilderTextsOfEveryDialect) {
  XN::Memc<SQLColumn> columns;
  // One column without a size and one with, so the joined descriptions differ and a swapped order
  // would be noticed.
  columns.add(Column(u"a", XN::ColInt)).add(Column(u"b", XN::ColText, 8));
  XN::Memc<Str> names;
  names.add(Str("a")).add(Str("b"));
  XN::SQLValues values;
  // Numbers become text when they are added: 1 stays "1", and 2.5 is written with nine decimals as
  // "2.500000000", which is the form the expected statements below contain.
  values.add(Str("a"), 1).add(Str("b"), 2.5);
  // The condition goes into the statement as it stands, with no quoting of the names in it, so it
  // reads a=1 in all four dialects.
  const Str t = "t", condition = "a=1";
  struct Dialect {
    XN::Byte dialect;
    // These two queries differ by more than their name quotes, so they are written out per
    // dialect; the other statements come from one pattern through Quoted.
    const char16_t *exists, *names;
  };
  const Dialect dialects[] = {
      {XN::DialectSqlServer, u"SELECT * FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_NAME=N't'",
       u"SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES"},
      {XN::DialectMySql, u"SELECT 1 FROM `t` LIMIT 1", u"SHOW TABLES"},
      {XN::DialectPostgres, u"SELECT * FROM INFORMATION_SCHEMA.TABLES WHERE table_name='t'",
       u"SELECT table_name FROM information_schema.tables WHERE table_schema='public'"},
      {XN::DialectSqlite, u"SELECT name FROM sqlite_master WHERE type='table' AND name='t'",
       u"SELECT name FROM sqlite_master WHERE type='table'"},
  };
  for (const Dialect &dialect : dialects) {
    const XN::Byte d = dialect.dialect;
    SCOPED_TRACE(int(d));
    XN::SQL sql;
    sql.dialectForTexts(d);
    XN::Memc<Str> texts, listed;
    // From here on the object appends the text of each command to this list, even when the command
    // cannot be sent for lack of a connection.
    sql.recordCommands(&texts);
    Str messages;
    // Built with colDesc through Desc, so this test covers how the builders join columns and not
    // the type words again. For SQL Server it is "[a] INT NULL , [b] NVARCHAR(8) NULL ", where the
    // blank before the comma comes from the first description.
    const std::u16string descs = Desc(d, columns[0]) + u", " + Desc(d, columns[1]);
    // Each `run` returns false on failure. The counting builders return a number, so their result
    // is compared with -1 to fit.
    struct Step {
      std::function<bool()> run;
      std::u16string text;
    };
    // An empty condition is treated in two ways. getAllRows leaves the WHERE out and selects the
    // whole table, while updateRows keeps "WHERE " with nothing after it, so the statement is
    // incomplete and does not turn into an update of every row.
    const Step steps[] = {
        {[&] { return sql.createTable(t, columns, &messages); }, Quoted(d, u"CREATE TABLE <t> (") + descs + u")"},
        {[&] { return sql.appendColumns(t, columns, &messages); }, Quoted(d, u"ALTER TABLE <t> ADD ") + descs},
        {[&] { return sql.deleteTable(t, &messages); }, Quoted(d, u"DROP TABLE <t>")},
        {[&] { return sql.deleteRows(t, condition, &messages); }, Quoted(d, u"DELETE FROM <t> WHERE a=1")},
        {[&] { return sql.getAllRows(t, &messages); }, Quoted(d, u"SELECT * FROM <t>")},
        {[&] { return sql.getAllRows(t, condition, &messages); }, Quoted(d, u"SELECT * FROM <t> WHERE a=1")},
        {[&] { return sql.getAllRows(t, Str(), &messages); }, Quoted(d, u"SELECT * FROM <t>")},
        {[&] { return sql.getRows(t, names, &messages); }, Quoted(d, u"SELECT <a>, <b> FROM <t>")},
        {[&] { return sql.getRows(t, names, condition, &messages); }, Quoted(d, u"SELECT <a>, <b> FROM <t> WHERE a=1")},
        {[&] { return sql.getRowsNum(t, &messages) != -1; }, Quoted(d, u"SELECT COUNT(*) FROM <t>")},
        {[&] { return sql.getRowsNum(t, condition, &messages) != -1; }, Quoted(d, u"SELECT COUNT(*) FROM <t> WHERE a=1")},
        {[&] { return sql.getUniqueValuesNum(t, Str("a"), &messages) != -1; },
         Quoted(d, u"SELECT COUNT(DISTINCT <a>) FROM <t>")},
        {[&] { return sql.insertRow(t, values, &messages); }, Quoted(d, u"INSERT INTO <t> (<a>, <b>) VALUES (1, 2.500000000)")},
        {[&] { return sql.updateRows(t, condition, values, &messages); },
         Quoted(d, u"UPDATE <t> SET <a>=1, <b>=2.500000000 WHERE a=1")},
        {[&] { return sql.updateRows(t, Str(), values, &messages); }, Quoted(d, u"UPDATE <t> SET <a>=1, <b>=2.500000000 WHERE ")},
        {[&] { return sql.tableExists(t, &messages); }, dialect.exists},
        {[&] { return sql.tableNames(listed, &messages); }, dialect.names},
    };
    for (size_t i = 0; i < std::size(steps); i++) {
      SCOPED_TRACE(i);
      // Emptied before each step, so the count below proves that the step sent exactly one command
      // and that entry 0 belongs to it.
      texts.clear();
      EXPECT_FALSE(steps[i].run());
      EXPECT_EQ(Chars(messages), u"SQL not connected");
      // Has to stop the test on a mismatch, because the next line reads entry 0.
      ASSERT_EQ(texts.elms(), 1);
      EXPECT_EQ(Chars(texts[0]), steps[i].text);
    }
  }
}

// Builders that run nothing: no columns, or a name or text value holding a NUL character (SQL
// text cannot carry one).
TEST(SQLStatements, BuildersThatRunNothing) {
  // The size is in bytes: 6 for three 16-bit characters, which keeps the NUL in the middle and the
  // letter after it.
  const Str nul_text = XN::DataToStr(u"x\0y", 6);
  XN::Memc<SQLColumn> none, nul_column;
  // A valid column comes first, so the test shows that one bad name further on stops the whole
  // table.
  nul_column.add(Column(u"ok", XN::ColInt));
  // New() appends an element and returns it, and last() in the next line reaches that same element
  // to set its type. The type is valid, so the name is the sole reason to refuse this column.
  nul_column.New().name = XN::DataToStr(u"a\0b", 6);
  nul_column.last().type = XN::ColInt;
  XN::SQLValues nul_value;
  nul_value.add(Str("a"), nul_text);
  // Four bytes, the letter and one NUL: a NUL at the very end of a name counts as well.
  const Str nul_table = XN::DataToStr(u"t\0", 4);
  const char16_t *const nul = u"A name or value holds a NUL character, which SQL text can't carry";
  struct Case {
    std::function<bool(XN::SQL &, Str &, Int &)> run;
    bool result;
    const char16_t *message;
  };
  // Creating a table without columns is an error with its own message, but appending no columns
  // succeeds, as there is nothing to do. The two getRowsNum cases compare with 0 and expect false,
  // so a refused count cannot be mistaken for an empty table.
  const Case cases[] = {
      {[&](XN::SQL &s, Str &m, Int &e) { return s.createTable(Str("t"), none, &m, &e); }, false, u"Can't create an empty table"},
      {[&](XN::SQL &s, Str &m, Int &e) { return s.appendColumns(Str("t"), none, &m, &e); }, true, u""},
      {[&](XN::SQL &s, Str &m, Int &e) { return s.createTable(Str("t"), nul_column, &m, &e); }, false, nul},
      {[&](XN::SQL &s, Str &m, Int &e) { return s.deleteTable(nul_table, &m, &e); }, false, nul},
      {[&](XN::SQL &s, Str &m, Int &e) { return s.insertRow(Str("t"), nul_value, &m, &e); }, false, nul},
      {[&](XN::SQL &s, Str &m, Int &e) { return s.updateRows(Str("t"), Str("1=1"), nul_value, &m, &e); }, false, nul},
      {[&](XN::SQL &s, Str &m, Int &e) { return s.getRowsNum(nul_table, &m, &e) == 0; }, false, nul},
      {[&](XN::SQL &s, Str &m, Int &e) { return s.getRowsNum(Str("t"), nul_text, &m, &e) == 0; }, false, nul},
      {[&](XN::SQL &s, Str &m, Int &e) { return s.command(nul_text, &m, &e); }, false, nul},
  };
  for (XN::Byte d : Dialects)
    for (size_t i = 0; i < std::size(cases); i++) {
      SCOPED_TRACE(std::to_string(d) + " case " + std::to_string(i));
      // The object has a dialect but no connection, yet the cases expect the NUL message and not
      // "SQL not connected". The check of names and values therefore has to come before the check
      // for a connection.
      XN::SQL sql;
      sql.dialectForTexts(d);
      XN::Memc<Str> texts;
      sql.recordCommands(&texts);
      // The message and the error start with leftovers, because both must be reset even when
      // nothing runs, including in the one case that succeeds.
      Str messages = "kept";
      Int error = 5;
      EXPECT_EQ(cases[i].run(sql, messages, error), cases[i].result);
      EXPECT_EQ(Chars(messages), cases[i].message);
      EXPECT_EQ(error, 0);
      EXPECT_EQ(texts.elms(), 0);
    }
}

// 2015-03-07 09:05:02.
XN::DateTime When() {
  XN::DateTime when;
  // Month, day, hour, minute and second are single digits, so any text made from this date has to
  // pad each of them with a zero.
  when.year = 2015;
  when.month = 3;
  when.day = 7;
  when.hour = 9;
  when.minute = 5;
  when.second = 2;
  return when;
}
// Bytes 00, 11, 22 .. FF.
XN::UID SampleId() {
  XN::UID id;
  // 17 is 0x11, so byte 10 is 170, or 0xAA, and byte 15 is 255, which still fits. All sixteen
  // bytes differ, so a changed byte order cannot go unnoticed.
  for (int i = 0; i < 16; i++) id.b[i] = XN::Byte(i * 17);
  return id;
}

TEST(SQLStatements, ValuesOfEveryType) {
  const XN::DateTime when = When();
  const XN::UID id = SampleId();
  // The fourth byte separates the two binary values below: the array is added with a length of 3
  // and leaves it out, while the file runs up to it.
  const XN::Byte bytes[] = {0x00, 0xAB, 0x7F, 0x10};
  XN::File file(bytes, 4);
  // The file is added from its current position, so its value starts at AB and the leading 00 is
  // missing.
  file.pos(1);
  XN::SQLValues values;
  // The text is stored unescaped, with its single quote as it is; escaping happens when a
  // statement is built, since it depends on the dialect.
  values.add(Str("text"), Str(u"It's"))
      .add(Str("int"), -5)
      .add(Str("long"), XN::Long(1) << 40)
      .add(Str("real"), 2.5)
      .add(Str("when"), when)
      .add(Str("id"), id)
      .add(Str("bytes"), bytes, 3)
      .add(Str("file"), file);
  struct Want {
    XN::SQLValues::KIND kind;
    const char16_t *name, *value;
  };
  // RAW entries are ready to be put into a statement, which is why the date already carries its
  // quotes. TEXT, ID and BYTES entries hold the bare content, the last two as hex digits without a
  // prefix. The long is 1 shifted by 40, which is 1099511627776.
  const Want want[] = {
      {XN::SQLValues::TEXT, u"text", u"It's"},
      {XN::SQLValues::RAW, u"int", u"-5"},
      {XN::SQLValues::RAW, u"long", u"1099511627776"},
      {XN::SQLValues::RAW, u"real", u"2.500000000"},
      {XN::SQLValues::RAW, u"when", u"'2015-03-07 09:05:02'"},
      {XN::SQLValues::ID, u"id", u"00112233445566778899AABBCCDDEEFF"},
      {XN::SQLValues::BYTES, u"bytes", u"00AB7F"},
      {XN::SQLValues::BYTES, u"file", u"AB7F10"},
  };
  ASSERT_EQ(values.entries().elms(), Int(std::size(want)));
  for (size_t i = 0; i < std::size(want); i++) {
    const XN::SQLValues::Entry &e = values.entries()[Int(i)];
    EXPECT_EQ(e.kind, want[i].kind) << i;
    EXPECT_EQ(Chars(e.name), want[i].name);
    EXPECT_EQ(Chars(e.value), want[i].value);
  }
  // Adding a file consumes it: a caller that wants to read the same bytes again has to set the
  // position back first.
  EXPECT_TRUE(file.end()) << "the file is read to its end";
}

// The builders run on an SQLite database, with the texts they sent.
struct SQLiteBuilders : testing::Test {
  // Declared before `sql` on purpose of order: members are destroyed in reverse, so the database
  // object goes before the folder that holds its file.
  XNTest::TempFolder folder;
  XN::SQL sql;
  XN::Memc<Str> texts;
  Str messages;
  Int error = -1;

  void SetUp() override {
    ASSERT_TRUE(sql.connectSQLite(XNTest::Name(folder / "shop.db")));
    // Recording does not replace running: with a connection the commands are carried out and their
    // texts are kept as well.
    sql.recordCommands(&texts);
  }
  std::vector<std::u16string> tableNames() {
    XN::Memc<Str> names;
    // An old entry that must be gone afterwards, as tableNames replaces the list and does not
    // append to it.
    names.add(Str("stale"));
    EXPECT_TRUE(sql.tableNames(names, &messages, &error));
    std::vector<std::u16string> out;
    for (const Str &n : names) out.push_back(Chars(n));
    return out;
  }
  // Column `col` of every row of the last result, as text.
  std::vector<std::u16string> column(Int col) {
    std::vector<std::u16string> out;
    // Walks the rows of the last result to their end, so a second call needs a new query first.
    while (sql.getNextRow()) {
      Str s;
      sql.getCol(col, s);
      out.push_back(Chars(s));
    }
    return out;
  }
};

TEST_F(SQLiteBuilders, TablesRowsAndCounts) {
  XN::Memc<SQLColumn> columns;
  // The order fixes the indexes used by getCol below: id 0, name 1, price 2, data 3, uid 4 and
  // made 5.
  columns.add(Column(u"id", XN::ColInt, 0, XN::PRIMARY_AUTO, false))
      .add(Column(u"name", XN::ColText, 40, XN::UNIQUE, false))
      .add(Column(u"price", XN::ColDouble, 0, XN::PLAIN, true, u"1.5"))
      .add(Column(u"data", XN::ColBinary))
      .add(Column(u"uid", XN::ColId))
      .add(Column(u"made", XN::ColDateTime));
  // The table name contains SQLite's own name quote, which has to be doubled inside the quoted
  // name, as in `it``ems`. The lookup by name and the list of tables must still give the single
  // one.
  ASSERT_TRUE(sql.createTable(Str("it`ems"), columns, &messages, &error)) << Chars(XN::Str8(messages));
  EXPECT_TRUE(sql.tableExists(Str("it`ems"), &messages, &error));
  EXPECT_FALSE(sql.tableExists(Str("missing"), &messages, &error));
  // An empty message is how a caller tells a table that does not exist from a query that failed,
  // as both return false.
  EXPECT_EQ(messages.length(), 0) << "no row is no failure";
  EXPECT_EQ(tableNames(), std::vector<std::u16string>{u"it`ems"});
  EXPECT_EQ(sql.getRowsNum(Str("it`ems"), &messages, &error), 0);

  const XN::DateTime when = When();
  const XN::UID id = SampleId();
  const XN::Byte bytes[] = {0x00, 0xAB, 0x7F};
  XN::SQLValues first, second;
  // No id is given, so SQLite assigns 1, which the select below relies on. The text holds both a
  // quote and a backslash: in SQLite the first must be doubled and the second must not.
  first.add(Str("name"), Str(u"It's \\ one")).add(Str("price"), 2.5).add(Str("data"), bytes, 3).add(Str("uid"), id).add(Str("made"), when);
  // With the name alone, price falls back to its default of 1.5 and the remaining nullable columns
  // become NULL.
  second.add(Str("name"), Str(u"two"));
  ASSERT_TRUE(sql.insertRow(Str("it`ems"), first, &messages, &error)) << Chars(XN::Str8(messages));
  ASSERT_TRUE(sql.insertRow(Str("it`ems"), second, &messages, &error)) << Chars(XN::Str8(messages));
  // The refused row must not be stored, which the count of 2 further down confirms.
  EXPECT_FALSE(sql.insertRow(Str("it`ems"), second, &messages, &error)) << "the name is unique";
  EXPECT_EQ(Chars(messages), u"UNIQUE constraint failed: it`ems.name");

  ASSERT_TRUE(sql.getAllRows(Str("it`ems"), Str("id=1"), &messages, &error));
  ASSERT_TRUE(sql.getNextRow());
  Str name;
  XN::Dbl price = 0;
  XN::Mems<XN::Byte> data;
  XN::UID uid;
  XN::DateTime made;
  EXPECT_TRUE(sql.getCol(1, name) && sql.getCol(2, price) && sql.getCol(3, data) && sql.getCol(4, uid) && sql.getCol(5, made));
  EXPECT_EQ(Chars(name), u"It's \\ one");
  EXPECT_EQ(price, 2.5);
  EXPECT_EQ(std::vector<XN::Byte>(data.begin(), data.end()), std::vector<XN::Byte>(bytes, bytes + 3));
  EXPECT_TRUE(uid == id);
  EXPECT_EQ(Chars(made.asText(true)), u"2015-03-07 09:05:02");

  EXPECT_EQ(sql.getRowsNum(Str("it`ems"), &messages, &error), 2);
  EXPECT_EQ(sql.getRowsNum(Str("it`ems"), Str("price > 2"), &messages, &error), 1);
  EXPECT_EQ(sql.getUniqueValuesNum(Str("it`ems"), Str("price"), &messages, &error), 2) << "the default 1.5 and 2.5";

  XN::SQLValues cheaper;
  cheaper.add(Str("price"), 0.25);
  EXPECT_TRUE(sql.updateRows(Str("it`ems"), Str("name='two'"), cheaper, &messages, &error));
  XN::Memc<Str> wanted;
  // The result follows the order of this list and not that of the table, so price is column 0 here
  // although the table has it at index 2.
  wanted.add(Str("price")).add(Str("name"));
  ASSERT_TRUE(sql.getRows(Str("it`ems"), wanted, &messages, &error));
  EXPECT_EQ(column(0), (std::vector<std::u16string>{u"2.500000000", u"0.250000000"}));

  // Forgets the earlier statements, so that entry 0 is the update with the empty condition. SQLite
  // refuses that text as incomplete, so no row is changed.
  texts.clear();
  EXPECT_FALSE(sql.updateRows(Str("it`ems"), Str(), cheaper, &messages, &error));
  EXPECT_EQ(Chars(messages), u"incomplete input");
  ASSERT_EQ(texts.elms(), 1);
  EXPECT_EQ(Chars(texts[0]), u"UPDATE `it``ems` SET `price`=0.250000000 WHERE ");

  // Removes the row named "two" and leaves one, which is why the appended column yields a single
  // value below.
  EXPECT_TRUE(sql.deleteRows(Str("it`ems"), Str("id=2"), &messages, &error));
  XN::Memc<SQLColumn> extra;
  extra.add(Column(u"extra", XN::ColInt, 0, XN::PLAIN, true, u"7"));
  EXPECT_TRUE(sql.appendColumns(Str("it`ems"), extra, &messages, &error)) << Chars(XN::Str8(messages));
  ASSERT_TRUE(sql.getAllRows(Str("it`ems"), &messages, &error));
  // Index 6 follows the six original columns. The row existed before the column did, so its 7
  // comes from the column's default.
  EXPECT_EQ(column(6), std::vector<std::u16string>{u"7"});

  EXPECT_TRUE(sql.deleteTable(Str("it`ems"), &messages, &error));
  EXPECT_FALSE(sql.tableExists(Str("it`ems"), &messages, &error));
  EXPECT_EQ(tableNames(), std::vector<std::u16string>{});
}

TEST_F(SQLiteBuilders, CountsOfAFailingQueryAreMinusOne) {
  // A failed count is -1, since 0 is a valid answer for an empty table.
  EXPECT_EQ(sql.getRowsNum(Str("missing"), &messages, &error), -1);
  EXPECT_EQ(Chars(messages), u"no such table: missing");
  EXPECT_EQ(error, 1);
  EXPECT_EQ(sql.getUniqueValuesNum(Str("missing"), Str("a"), &messages, &error), -1);
}

TEST_F(SQLiteBuilders, ATextValueHoldingNulRunsNothing) {
  XN::Memc<SQLColumn> columns;
  columns.add(Column(u"name", XN::ColText));
  ASSERT_TRUE(sql.createTable(Str("t"), columns, &messages, &error));
  XN::SQLValues values;
  values.add(Str("name"), XN::DataToStr(u"a\0b", 6));
  // Drops the recorded CREATE TABLE, so the list stays empty if the insert sends nothing.
  texts.clear();
  EXPECT_FALSE(sql.insertRow(Str("t"), values, &messages, &error));
  EXPECT_EQ(Chars(messages), u"A name or value holds a NUL character, which SQL text can't carry");
  EXPECT_EQ(texts.elms(), 0);
  // Comes after the check of the list, because this count is itself a command and would be
  // recorded.
  EXPECT_EQ(sql.getRowsNum(Str("t"), &messages, &error), 0);
}
}  // namespace
