// The ODBC client against a PostgreSQL server of the tests' own (scripts/postgres-test-server.sh,
// started by ctest's fixture, whose folder XN_TEST_POSTGRES names; the suites skip without it):
// identifiers as uuid, byte literals, the statement builders over a column of every type,
// serial keys, line breaks, the catalogue queries, and logins that fail or need quoting.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>

#include "memory/Memc.h"
#include "sql/SQL.h"
#include "support/StrText.h"

namespace {
using XN::Byte;
using XN::Int;
using XN::SQLColumn;
using XN::Str;
using XN::Str8;

std::string PgText(const Str &s) { return XNTest::Narrow(static_cast<XN::CChar *>(s)); }

std::string PgFile(const std::string &folder, const char *name) {
  std::ifstream in(folder + "/" + name);
  std::string line;
  std::getline(in, line);
  return line;
}

SQLColumn PgColumn(const char16_t *name, Int type, Int mode = XN::PLAIN) {
  SQLColumn c;
  c.name = name;
  c.type = type;
  c.mode = mode;
  return c;
}

// Connected as the server's "postgres" user to its "postgres" database; the driver is Debian's
// psqlODBC ("PostgreSQL Unicode").
struct PostgresOdbc : testing::Test {
  XN::SQL sql;
  Str messages;
  Int error = -1;
  Int port = 0;
  std::string password;

  void SetUp() override {
    const char *folder = std::getenv("XN_TEST_POSTGRES");
    if (!folder) GTEST_SKIP() << "no PostgreSQL test server (ctest's tests_postgres starts one)";
    const std::string reason = PgFile(folder, "unavailable");
    if (!reason.empty()) GTEST_SKIP() << reason;
    port = std::atoi(PgFile(folder, "port").c_str());
    password = PgFile(folder, "password");
    ASSERT_GT(port, 0);
    ASSERT_TRUE(login("postgres", password.c_str())) << PgText(messages);
    ASSERT_EQ(sql.dialect(), XN::DialectPostgres);
    run("DROP SCHEMA public CASCADE");  // every test starts from an empty database
    run("CREATE SCHEMA public");
  }
  bool login(const char *user, const char *pass) {
    return sql.connectPostgres("127.0.0.1", "postgres", user, pass, &messages, &error, port, "PostgreSQL Unicode");
  }
  void run(const char *text) { ASSERT_TRUE(sql.command(Str(text), &messages, &error)) << text << ": " << PgText(messages); }
};

TEST_F(PostgresOdbc, IdentifiersAndBytesRoundTrip) {
  run("CREATE TABLE ids(u uuid, b bytea)");
  XN::UID id;
  for (Int i = 0; i < 16; i++) id.b[i] = Byte(0x10 * (i % 16) + i);
  // Bound as a GUID, read back as one and as the uuid's text the identifier literal writes.
  ASSERT_TRUE(sql.commandPrepare("INSERT INTO ids(u) VALUES (?)", &messages, &error)) << PgText(messages);
  sql.setParam(0, id);
  ASSERT_TRUE(sql.commandExecute(&messages, &error)) << PgText(messages);
  const Byte bytes[] = {0, 0x5C, 0x27, 0xFF, 0x80};
  XN::SQLValues values;
  values.add("u", id).add("b", bytes, 5);
  ASSERT_TRUE(sql.insertRow("ids", values, &messages, &error)) << PgText(messages);
  run("SELECT u, u::text, b FROM ids");
  for (Int row = 0; row < 2; row++) {
    SCOPED_TRACE(row);
    ASSERT_TRUE(sql.getNextRow());
    XN::UID got;
    Str text;
    EXPECT_TRUE(sql.getCol(0, got));
    EXPECT_TRUE(got == id);
    EXPECT_TRUE(sql.getCol(1, text));
    XN::SQLValues::Entry entry;
    entry.kind = XN::SQLValues::ID;
    entry.value = values.entries()[0].value;
    std::string literal = PgText(sql.entryText(entry));
    for (char &c : literal) c = char(std::tolower(c));
    EXPECT_EQ("'" + PgText(text) + "'", literal);
    if (row == 1) {
      XN::Mems<Byte> got_bytes;
      ASSERT_TRUE(sql.getCol(2, got_bytes));
      ASSERT_EQ(got_bytes.elms(), 5);
      for (Int i = 0; i < 5; i++) EXPECT_EQ(got_bytes[i], bytes[i]) << i;
    }
  }
}

TEST_F(PostgresOdbc, StatementBuildersOverEveryColumnType) {
  XN::Memc<SQLColumn> columns;
  columns.add(PgColumn(u"id", XN::ColInt, XN::PRIMARY_AUTO)).last().allow_null = false;
  const Int types[] = {XN::ColBool, XN::ColByte, XN::ColShort, XN::ColInt, XN::ColLong, XN::ColFloat,
                       XN::ColDouble, XN::ColText, XN::ColText8, XN::ColId, XN::ColDateTime, XN::ColBinary};
  for (Int t : types) {
    Str name = "c";
    name += t;
    columns.add(PgColumn(u"", t)).last().name = name;
  }
  ASSERT_TRUE(sql.createTable("every", columns, &messages, &error)) << PgText(messages);
  XN::DateTime when;
  when.zero();
  when.year = 2026, when.month = 12, when.day = 17, when.hour = 8, when.minute = 9, when.second = 10;
  XN::UID id;
  for (Int i = 0; i < 16; i++) id.b[i] = Byte(i * 3);
  const Byte bytes[] = {1, 2, 3};
  for (Int row = 0; row < 3; row++) {
    XN::SQLValues values;
    values.add("c1", Str(row ? "true" : "false")).add("c2", row + 7).add("c3", row - 300).add("c4", row * 100000).add("c5", XN::Long(row) << 40);
    values.add("c6", 0.5 + row).add("c7", -1.25 * row).add("c8", Str(u"line one\r\nline two \u00e9"));
    values.add("c9", Str("plain")).add("c10", id).add("c11", when).add("c12", bytes, 3);
    ASSERT_TRUE(sql.insertRow("every", values, &messages, &error)) << PgText(messages);
  }
  EXPECT_EQ(sql.getRowsNum("every", &messages, &error), 3);
  EXPECT_EQ(sql.getRowsNum("every", "c2 > 7", &messages, &error), 2);
  EXPECT_EQ(sql.getUniqueValuesNum("every", "c9", &messages, &error), 1);
  XN::SQLValues change;
  change.add("c9", Str("changed"));
  EXPECT_TRUE(sql.updateRows("every", "id = 2", change, &messages, &error)) << PgText(messages);
  ASSERT_TRUE(sql.getAllRows("every", "", &messages, &error)) << PgText(messages);
  // The serial key numbers the rows 1, 2, 3 (in any order here); the update reached row 2 alone;
  // the stored CR/LF comes back as LF; every other value as it went in.
  Int keys_seen = 0;
  for (Int fetched = 0; fetched < 3; fetched++) {
    ASSERT_TRUE(sql.getNextRow());
    Int key = 0, c2 = 0, c3 = 0, c4 = 0;
    XN::Long c5 = 0;
    XN::Flt c6 = 0;
    XN::Dbl c7 = 0;
    Str c8, c9;
    XN::UID c10;
    XN::DateTime c11;
    XN::Mems<Byte> c12;
    ASSERT_TRUE(sql.getCol(0, key));
    ASSERT_TRUE(key >= 1 && key <= 3) << key;
    keys_seen |= 1 << key;
    const Int row = key - 1;
    SCOPED_TRACE(row);
    EXPECT_TRUE(sql.getCol(2, c2) && sql.getCol(3, c3) && sql.getCol(4, c4) && sql.getCol(5, c5));
    EXPECT_EQ(c2, row + 7);
    EXPECT_EQ(c3, row - 300);
    EXPECT_EQ(c4, row * 100000);
    EXPECT_EQ(c5, XN::Long(row) << 40);
    EXPECT_TRUE(sql.getCol(6, c6) && sql.getCol(7, c7));
    EXPECT_EQ(c6, 0.5f + row);
    EXPECT_EQ(c7, -1.25 * row);
    EXPECT_TRUE(sql.getCol(8, c8) && sql.getCol(9, c9));
    EXPECT_EQ(std::u16string(c8), u"line one\nline two \u00e9");
    EXPECT_EQ(PgText(c9), row == 1 ? "changed" : "plain");
    EXPECT_TRUE(sql.getCol(10, c10) && c10 == id);
    EXPECT_TRUE(sql.getCol(11, c11));
    EXPECT_TRUE(c11.year == 2026 && c11.month == 12 && c11.day == 17 && c11.hour == 8 && c11.minute == 9 &&
                c11.second == 10);
    EXPECT_TRUE(sql.getCol(12, c12));
    EXPECT_EQ(c12.elms(), 3);
  }
  EXPECT_EQ(keys_seen, 2 | 4 | 8);
  // The columns as psqlODBC describes them (a boolean as text of 5 characters, as its default
  // settings give it; byte and short columns are both smallint; text and bytea without a size).
  const struct {
    Int type, size;
  } described[13] = {{XN::ColInt, 4},    {XN::ColText8, 5},      {XN::ColShort, 2},  {XN::ColShort, 2}, {XN::ColInt, 4},
                     {XN::ColLong, 8},   {XN::ColFloat, 4},      {XN::ColDouble, 8}, {XN::ColText, -1}, {XN::ColText, -1},
                     {XN::ColId, 16},    {XN::ColDateTime, 12}, {XN::ColBinary, -1}};
  for (Int c = 0; c < 13; c++) {
    SCOPED_TRACE(c);
    Str name;
    Int type = -1, size = -1;
    EXPECT_TRUE(sql.getColDesc(c, name, type, size));
    EXPECT_EQ(PgText(name), c ? "c" + std::to_string(c) : "id");
    EXPECT_EQ(type, described[c].type);
    EXPECT_EQ(size, described[c].size);
  }
  EXPECT_FALSE(sql.getNextRow());
  // The catalogue: the table is listed and exists, a missing one does not.
  EXPECT_TRUE(sql.tableExists("every", &messages, &error)) << PgText(messages);
  EXPECT_FALSE(sql.tableExists("missing", &messages, &error));
  XN::Memc<Str> names;
  ASSERT_TRUE(sql.tableNames(names, &messages, &error)) << PgText(messages);
  ASSERT_EQ(names.elms(), 1);
  EXPECT_EQ(PgText(names[0]), "every");
}

TEST_F(PostgresOdbc, LoginsThatFailOrNeedQuoting) {
  // A password holding ';', '{' and '}' connects, quoted in the connection string.
  run("CREATE ROLE odd LOGIN PASSWORD 'p;{w}}d'");
  sql.del();
  EXPECT_TRUE(login("odd", "p;{w}}d")) << PgText(messages);
  EXPECT_TRUE(sql.command("SELECT 1", &messages, &error)) << PgText(messages);
  // A wrong password: false with the driver's message, which holds no password, and the object
  // unconnected and reusable.
  EXPECT_FALSE(login("postgres", "wrong;secret"));
  EXPECT_EQ(sql.dialect(), XN::DialectNone);
  EXPECT_NE(PgText(messages).find("password"), std::string::npos) << PgText(messages);
  EXPECT_EQ(PgText(messages).find("wrong;secret"), std::string::npos) << PgText(messages);
  sql.del();
  EXPECT_TRUE(login("postgres", password.c_str())) << PgText(messages);
  // A port nothing listens on.
  EXPECT_FALSE(sql.connectPostgres("127.0.0.1", "postgres", "postgres", password.c_str(), &messages, &error, 1,
                                   "PostgreSQL Unicode"));
  EXPECT_GT(messages.length(), 0);
}
}  // namespace
