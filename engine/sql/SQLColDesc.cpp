// Column definitions in each dialect's words.
#include "sql/SQL.h"
#include "sql/SQLReport.h"

namespace XN {
namespace {
// A type's words per dialect (SQL Server, MySQL, PostgreSQL, SQLite), each ending with a blank;
// `sized` are the words of a column with a size, '#' standing for it (null: the type has none).
struct TypeWords {
  Int type;
  CChar8 *words[4];
  CChar8 *sized[4];
};
// Looked up as type - 1, so the rows must follow the order of the type values.
constexpr TypeWords Types[] = {
    {ColBool, {"BIT ", "BIT ", "boolean ", "BIT "}, {}},
    {ColByte, {"TINYINT ", "TINYINT ", "smallint ", "TINYINT "}, {}},
    {ColShort, {"SMALLINT ", "SMALLINT ", "smallint ", "SMALLINT "}, {}},
    {ColInt, {"INT ", "INT ", "integer ", "INT "}, {}},
    {ColLong, {"BIGINT ", "BIGINT ", "bigint ", "BIGINT "}, {}},
    {ColFloat, {"REAL ", "FLOAT ", "real ", "FLOAT "}, {}},
    {ColDouble, {"FLOAT ", "DOUBLE ", "double precision ", "DOUBLE "}, {}},
    {ColText,
     {"NVARCHAR(MAX) ", "LONGTEXT CHARACTER SET utf8 ", "text ", "TEXT "},
     {"NVARCHAR(#) ", "VARCHAR(#) CHARACTER SET utf8 ", "varchar(#) ", "NVARCHAR(#) "}},
    {ColText8, {"VARCHAR(MAX) ", "LONGTEXT ", "text ", "TEXT "}, {"VARCHAR(#) ", "VARCHAR(#) ", "varchar(#) ", "VARCHAR(#) "}},
    {ColId, {"UNIQUEIDENTIFIER ", "BINARY(16) ", "uuid ", "BINARY(16) "}, {}},
    {ColDateTime, {"DATETIME ", "DATETIME ", "timestamp ", "DATETIME "}, {}},
    {ColBinary, {"VARBINARY(MAX) ", "LONGBLOB ", "bytea ", "BLOB "}, {"BINARY(#) ", "BINARY(#) ", "bytea ", "BINARY(#) "}},
};
// This checks the number of rows, not their order, which must be kept by hand.
static_assert(sizeof(Types) / sizeof(Types[0]) == ColBinary, "one row per column type, in order");

// The type's words for the dialect, with the size written in.
Str TypeText(const TypeWords &row, Int dialect, Int size) {
  // Dialects count from 1, the arrays from 0. On SQL Server a ColText of size 50 gives
  // "NVARCHAR(50) ", and size 0 gives "NVARCHAR(MAX) ".
  CChar8 *words = size > 0 && row.sized[dialect - 1] ? row.sized[dialect - 1] : row.words[dialect - 1];
  Str out;
  for (CChar8 *c = words; *c; c++)
    if (*c == '#') out += size;
    else out += *c;
  return out;
}

// PostgreSQL numbers a PRIMARY_AUTO column with a serial type of its size; null for other types.
CChar8 *PostgresSerial(Int type) {
  // PostgreSQL has no one-byte integer, so ColByte shares the two-byte serial, as it shares
  // smallint in Types.
  switch (type) {
    case ColByte:
    case ColShort: return "smallserial PRIMARY KEY ";
    case ColInt: return "serial PRIMARY KEY ";
    case ColLong: return "bigserial PRIMARY KEY ";
    default: return nullptr;
  }
}

// The key words following the type words (SQL Server, PostgreSQL, SQLite).
CChar8 *KeyWords(Int mode, CChar8 *primary_auto) {
  // The caller supplies the PRIMARY_AUTO words because they differ by dialect; those that handle
  // this mode themselves pass an empty text.
  switch (mode) {
    case UNIQUE: return "UNIQUE ";
    case PRIMARY: return "PRIMARY KEY ";
    case PRIMARY_AUTO: return primary_auto;
    default: return "";
  }
}

}  // namespace

// Needs a dialect but no open connection. desc is cleared first and filled only after the checks
// have passed, so a failure leaves it empty.
Bool SQL::colDesc(const SQLColumn &column, Str &desc, Str *messages) const {
  desc.clear();
  SQLReportClear(messages, nullptr);
  if (dialect_ < DialectSqlServer || dialect_ > DialectSqlite) return SQLReportFail(messages, nullptr, "SQL not connected");
  // Keeps the index into Types within the table.
  if (column.type < ColBool || column.type > ColBinary)
    return SQLReportFail(messages, nullptr, Str("Can't create table with column \"") + column.name + "\" of UNKNOWN type");
  if (SQLHoldsNul(column.name) || SQLHoldsNul(column.default_value)) return SQLReportFail(messages, nullptr, SQLNulMessage);
  Str type = TypeText(Types[column.type - 1], dialect_, column.size);
  switch (dialect_) {
    case DialectSqlServer: type += KeyWords(column.mode, "PRIMARY KEY IDENTITY(0,1) "); break;
    case DialectMySql:
      // UNIQUE and PRIMARY add nothing here, since MySQL's keys are written as separate clauses at
      // the end.
      if (column.mode == PRIMARY_AUTO) type += "AUTO_INCREMENT ";
      break;
    case DialectPostgres:
      // A serial type already implies the integer type, so for PRIMARY_AUTO it replaces the type
      // words instead of following them.
      if (column.mode != PRIMARY_AUTO) type += KeyWords(column.mode, "");
      else if (CChar8 *serial = PostgresSerial(column.type)) type = serial;
      else
        return SQLReportFail(messages, nullptr,
                    Str("Can't create table with column \"") + column.name + "\" of invalid type for PRIMARY_AUTO");
      break;
    case DialectSqlite:
      // SQLite numbers rows by itself only for a column declared exactly INTEGER PRIMARY KEY, so
      // these words replace the column's own type, whatever it was.
      if (column.mode != PRIMARY_AUTO) type += KeyWords(column.mode, "");
      else type = "INTEGER PRIMARY KEY ";
      break;
  }
  desc = nameText(column.name) + " " + type + (column.allow_null ? "NULL " : "NOT NULL ");
  if (column.default_value.length()) {
    desc += "DEFAULT ";
    // Defaults of other types go in unquoted, so they must already be valid SQL, such as 0 or
    // CURRENT_TIMESTAMP.
    desc += column.type == ColText || column.type == ColText8 ? valueText(column.default_value) : column.default_value;
  }
  // These clauses follow the finished column, so they come after the default. A PRIMARY_AUTO
  // column id adds, with its names quoted, PRIMARY KEY (id) and UNIQUE INDEX id_UNIQUE (id ASC); a
  // UNIQUE column adds just the index.
  if (dialect_ == DialectMySql) {
    if (column.mode == PRIMARY || column.mode == PRIMARY_AUTO) desc += Str(", PRIMARY KEY (") + nameText(column.name) + ")";
    if (column.mode != PLAIN)
      desc += Str(", UNIQUE INDEX ") + nameText(column.name + "_UNIQUE") + " (" + nameText(column.name) + " ASC)";
  }
  return true;
}
}  // namespace XN
