#pragma once
// SQL: the engine's database client. One object holds one connection; on SQLite it opens a
// database file (read-only through the engine's file system when the file lies inside an
// archive, else read-write on disk), runs SQL text and reads each result whole into memory,
// where the getters read it row by row. Operations taking `messages` and `error` clear them
// first and on failure receive the database's message text and native error code.
// The statement builders write table definitions, row values and names as the SQL text of the
// connected dialect and run it with `command`; only names (nameText) and text values
// (valueText) are quoted, conditions and raw values are the caller's SQL. SQL text cannot carry
// a NUL character: a command, name or value holding one fails with a message and runs nothing.
// Used from one thread at a time.
#include "memory/Memc.h"
#include "memory/Memp.h"
#include "sql/SQLCell.h"
#include "sql/SQLColumn.h"
#include "sql/SQLValues.h"

struct sqlite3;

namespace XN {
class SQL {
 public:
  SQL() = default;
  SQL(const SQL &) = delete;
  SQL &operator=(const SQL &) = delete;
  ~SQL() { del(); }

  // Closes the connection and frees every cached result; the dialect becomes DialectNone.
  void del();

  Byte dialect() const { return dialect_; }

  // Opens an SQLite database (dialect DialectSqlite); false (not connected) when it fails.
  Bool connectSQLite(const Str &file);

  // Runs one SQL text; on SQLite the whole result is read before it returns (into the memory of
  // the last result, which the object keeps until del). A text holding a NUL character fails
  // with a message and runs nothing.
  Bool command(const Str &sql, Str *messages = nullptr, Int *error = nullptr);
  // Prepared statements are for server connections only: on SQLite and when not connected they
  // fail with a message and change nothing.
  Bool commandPrepare(const Str &sql, Str *messages = nullptr, Int *error = nullptr);
  Bool commandExecute(Str *messages = nullptr, Int *error = nullptr);
  // Binds parameter i of a prepared statement: ignored on SQLite and when not connected.
  template <typename T> void setParam(Int, const T &) {}
  void setParam(Int, CPtr, Int) {}

  Int getCols() const;  // number of result columns; 0 when not connected
  // Name, type (SQLColType) and size in bytes of a result column (8 for numbers, -1 for texts
  // and bytes); on failure the name is cleared and type and size are 0.
  Bool getColDesc(Int col, Str &name, Int &type, Int &size) const;
  Bool getNextRow();  // moves to the next row of the result; false past the last

  // Column `col` (from 0) of the current row converted to the output's type (SQLCell.h); false
  // for a null value, a column or row outside the result, or no connection.
  template <typename T> Bool getCol(Int col, T &out) const {
    const SQLCell *c = cell(col);
    if (c) return CellTo(*c, out);
    static const SQLCell none{};
    CellTo(none, out);  // clears the output
    return false;
  }
  Bool getCol(Int col, Char8 *out, Int size) const;
  Bool getCol(Int col, Char *out, Int size) const;
  Bool getCol(Int col, Ptr data, Int &size) const;  // bytes cut to size; size receives the count

  // A name and a text value quoted for the connected dialect (quotes inside doubled; SQL
  // Server's line breaks joined in as CHAR(10) and CHAR(13); MySQL's backslashes doubled as well);
  // unchanged when not connected.
  Str nameText(const Str &name) const;
  Str valueText(const Str &text) const;
  // A row value as the dialect writes it: raw SQL unchanged, a text through valueText, bytes as
  // the byte literal (0x.., E'\\x..', x'..'; MySQL's empty bytes ''), an identifier as
  // PostgreSQL's uuid text or else as bytes. Bytes and identifiers are empty when not connected.
  Str entryText(const SQLValues::Entry &entry) const;

  // One column definition in the dialect's words: the quoted name, type, key words, NULL or
  // NOT NULL and the default. False with a message for an unknown type, a PRIMARY_AUTO column
  // PostgreSQL cannot number, or no connection.
  Bool colDesc(const SQLColumn &column, Str &desc, Str *messages = nullptr) const;

  // Statement builders. createTable fails without columns; appendColumns with none is true
  // and runs nothing. An empty condition selects or counts every row, but updateRows always
  // writes " WHERE " and the condition.
  Bool createTable(const Str &table, Memp<SQLColumn> columns, Str *messages = nullptr, Int *error = nullptr);
  Bool appendColumns(const Str &table, Memp<SQLColumn> columns, Str *messages = nullptr, Int *error = nullptr);
  Bool deleteTable(const Str &table, Str *messages = nullptr, Int *error = nullptr);
  Bool deleteRows(const Str &table, const Str &condition, Str *messages = nullptr, Int *error = nullptr);
  Bool getAllRows(const Str &table, Str *messages = nullptr, Int *error = nullptr);
  Bool getAllRows(const Str &table, const Str &condition, Str *messages = nullptr, Int *error = nullptr);
  Bool getRows(const Str &table, Memp<Str> columns, Str *messages = nullptr, Int *error = nullptr);
  Bool getRows(const Str &table, Memp<Str> columns, const Str &condition, Str *messages = nullptr,
               Int *error = nullptr);
  // Row counts; -1 when the query fails or gives no row.
  Int getRowsNum(const Str &table, Str *messages = nullptr, Int *error = nullptr);
  Int getRowsNum(const Str &table, const Str &condition, Str *messages = nullptr, Int *error = nullptr);
  Int getUniqueValuesNum(const Str &table, const Str &column, Str *messages = nullptr, Int *error = nullptr);
  Bool insertRow(const Str &table, const SQLValues &values, Str *messages = nullptr, Int *error = nullptr);
  Bool updateRows(const Str &table, const Str &condition, const SQLValues &values, Str *messages = nullptr,
                  Int *error = nullptr);
  Bool tableExists(const Str &table, Str *messages = nullptr, Int *error = nullptr);
  // Clears `names`, then the names of the database's tables.
  Bool tableNames(Memp<Str> names, Str *messages = nullptr, Int *error = nullptr);

  // For tests of the statement texts: the dialect taken without a connection (commands still
  // fail as not connected), and a list receiving the text of every command passed on to the
  // connection (or refused as not connected); null stops the recording.
  void dialectForTexts(Byte dialect) { dialect_ = dialect; }
  void recordCommands(Memc<Str> *texts) { recorded_ = texts; }

 private:
  struct Column {
    Str name;
    Int type = ColNone;
  };

  const SQLCell *cell(Int col) const;
  Bool sqliteCommand(const Str &sql, Str *messages, Int *error);
  // Runs a query and reads its first row's first column; -1 when it fails or gives no row, or
  // (running nothing) when a name it was made of is refused.
  Int count(Bool refused, const Str &sql, Str *messages, Int *error);
  // Runs a query and tells whether it gave a row.
  Bool anyRow(const Str &sql, Str *messages, Int *error);

  Byte dialect_ = DialectNone;
  sqlite3 *database_ = nullptr;
  Int row_ = -1;
  Int rows_ = 0;
  Memc<SQLCell> cells_;  // the cached rows one after another, a cell per column each
  Memc<Column> columns_;
  Memc<Str> *recorded_ = nullptr;
};
}  // namespace XN
