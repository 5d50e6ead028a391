#pragma once
// SQL: the engine's database client. One object holds one connection: through ODBC (unixODBC
// and the drivers installed on the machine) to a SQL Server, MySQL or PostgreSQL server, or to
// an SQLite database file (read-only through the engine's file system when the file lies inside
// an archive, else read-write on disk). It runs SQL text and, on ODBC, prepared statements with
// bound parameters. ODBC results are read from the driver as they are fetched; an SQLite command
// reads its whole result into memory, where the getters read it row by row. Operations taking
// `messages` and `error` clear them first and on failure receive the driver's or the database's
// message text and native error code; on ODBC a statement that succeeds with information, or
// changes no rows, succeeds, its information going to `messages`. Connection strings and
// passwords are never put into messages nor logged.
// The statement builders write table definitions, row values and names as the SQL text of the
// connected dialect and run it with `command`; only names (nameText) and text values
// (valueText) are quoted, conditions and raw values are the caller's SQL. SQL text cannot carry
// a NUL character: a command, name or value holding one fails with a message and runs nothing.
// Used from one thread at a time.
#include "memory/Memc.h"
#include "memory/Mems.h"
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

  // Connects through ODBC with a complete connection string, taking the given dialect for the
  // statement texts; false (not connected, the driver's first diagnostic in messages) when it fails.
  Bool connectODBC(const Str &text, Str *messages = nullptr, Int *error = nullptr, Byte dialect = DialectNone);
  // Builds the driver connection string of the dialect and connects with it: DRIVER, SERVER,
  // DATABASE, then SQL Server's Trusted_Connection=Yes, UID and PWD, MySQL's User and Password,
  // or PostgreSQL's Port, UID and PWD. Every value is brace-quoted ("}" doubled), so a value
  // holding ';', '{' or '}' stays one value.
  Bool connect(const Str &server, const Str &database, const Str &user, const Str &password, Str *messages,
               Int *error, Int port, const Str &driver, Byte dialect);
  // Driver "SQL Server" (not registered on Linux: such a connect fails with unixODBC's message).
  Bool connectSqlServer(const Str &server, const Str &database, const Str &user, const Str &password,
                        Str *messages = nullptr, Int *error = nullptr);
  // The driver names of MySQL and PostgreSQL are the machine's (`odbcinst -q -d` lists them).
  Bool connectMySql(const Str &server, const Str &database, const Str &user, const Str &password, Str *messages,
                    Int *error, const Str &driver);
  Bool connectPostgres(const Str &server, const Str &database, const Str &user, const Str &password, Str *messages,
                       Int *error, Int port, const Str &driver);
  // A data source the machine's ODBC set-up names ("DSN=name;").
  Bool connectSqlServerDSN(const Str &name, Str *messages = nullptr, Int *error = nullptr);
  Bool connectMySqlDSN(const Str &name, Str *messages = nullptr, Int *error = nullptr);
  Bool connectPostgresDSN(const Str &name, Str *messages = nullptr, Int *error = nullptr);
  // Opens an SQLite database (dialect DialectSqlite); false (not connected) when it fails.
  Bool connectSQLite(const Str &file);

  // Runs one SQL text; on SQLite the whole result is read before it returns (into the memory of
  // the last result, which the object keeps until del). A text holding a NUL character fails
  // with a message and runs nothing; on ODBC a text that never held characters succeeds and runs
  // nothing.
  Bool command(const Str &sql, Str *messages = nullptr, Int *error = nullptr);
  // Prepared statements are for ODBC connections only: on SQLite and when not connected they
  // fail with a message and change nothing.
  Bool commandPrepare(const Str &sql, Str *messages = nullptr, Int *error = nullptr);
  Bool commandExecute(Str *messages = nullptr, Int *error = nullptr);
  // Binds parameter i (from 0) of a prepared statement as an input value, copied into a buffer the
  // object keeps until del or the next binding of i: ignored on SQLite and when not connected.
  // An identifier goes as a GUID to SQL Server and PostgreSQL and as 16 bytes to MySQL; a date
  // as a timestamp.
  void setParam(Int i, Bool value);
  void setParam(Int i, Int value);
  void setParam(Int i, UInt value);
  void setParam(Int i, Long value);
  void setParam(Int i, ULong value);
  void setParam(Int i, Flt value);
  void setParam(Int i, Dbl value);
  void setParam(Int i, const Str8 &text);
  void setParam(Int i, CChar8 *text);
  void setParam(Int i, const Str &text);
  void setParam(Int i, CChar *text);
  void setParam(Int i, CPtr data, Int size);
  void setParam(Int i, const Mems<Byte> &data) { setParam(i, data.data(), data.elms()); }
  void setParam(Int i, const UID &id);
  void setParam(Int i, const DateTime &date);

  Int getCols() const;  // number of result columns; 0 when not connected
  // Name, type (SQLColType) and size in bytes of a result column (8 for numbers, -1 for texts
  // and bytes); on failure the name is cleared and type and size are 0.
  Bool getColDesc(Int col, Str &name, Int &type, Int &size) const;
  Bool getNextRow();  // moves to the next row of the result; false past the last

  // Column `col` (from 0) of the current row converted to the output's type (SQLCell.h); false
  // for a null value, a column or row outside the result, or no connection.
  // On ODBC the driver converts the column to the output's type; a text or byte value of any
  // length is read whole, in pieces.
  template <typename T> Bool getCol(Int col, T &out) const {
    if (statement_) return odbcCol(col, out);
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

  // ODBC (SQLOdbc*.cpp), on a connection with a statement handle.
  Bool odbcCommand(const Str &sql, Str *messages, Int *error);
  Bool odbcPrepare(const Str &sql, Str *messages, Int *error);
  Bool odbcExecute(Str *messages, Int *error);
  Int odbcCols() const;
  Bool odbcNextRow();
  Bool odbcColDesc(Int col, Str &name, Int &type, Int &size) const;  // name, type and size set to empty first
  void odbcDel();
  // The first diagnostic record of the statement (or, while connecting, the connection) into
  // messages and error; nothing changes when there is none.
  void diagnostics(Bool of_statement, Str *messages, Int *error) const;
  // Reads what an ODBC call gave: true for success, success with information and no data (the
  // information then goes to messages), else the diagnostics and false.
  Bool odbcResult(Short result, Str *messages, Int *error) const;
  void bind(Int i, Short c_type, Short sql_type, CPtr data, Int size, Bool with_length);
  // One fixed-size value of a column through SQLGetData; false for a null value or a failure.
  Bool odbcFixed(Int col, Short c_type, Ptr out, Int size) const;
  // A whole text (c_type SQL_C_CHAR or SQL_C_WCHAR, without its terminator) or byte value, read
  // in pieces; false for a null value or a failure.
  Bool odbcLong(Int col, Short c_type, Memc<Byte> &data) const;
  Bool odbcText(Int col, Str &out) const;
  Bool odbcText(Int col, Str8 &out) const;
  Bool odbcCol(Int col, Bool &out) const;
  Bool odbcCol(Int col, Byte &out) const;
  Bool odbcCol(Int col, Int &out) const;
  Bool odbcCol(Int col, UInt &out) const;
  Bool odbcCol(Int col, Long &out) const;
  Bool odbcCol(Int col, ULong &out) const;
  Bool odbcCol(Int col, Flt &out) const;
  Bool odbcCol(Int col, Dbl &out) const;
  Bool odbcCol(Int col, DateTime &out) const;
  Bool odbcCol(Int col, UID &out) const;
  Bool odbcCol(Int col, Str &out) const { return odbcText(col, out); }
  Bool odbcCol(Int col, Str8 &out) const { return odbcText(col, out); }
  Bool odbcCol(Int col, Mems<Byte> &out) const;
  Bool odbcCol(Int col, File &out) const;
  // Runs a query and reads its first row's first column; -1 when it fails or gives no row, or
  // (running nothing) when a name it was made of is refused.
  Int count(Bool refused, const Str &sql, Str *messages, Int *error);
  // Runs a query and tells whether it gave a row.
  Bool anyRow(const Str &sql, Str *messages, Int *error);

  Byte dialect_ = DialectNone;
  Ptr environment_ = nullptr, connection_ = nullptr, statement_ = nullptr;  // ODBC handles
  Memc<Mems<Byte>> parameters_;  // one buffer per bound parameter, value then length
  sqlite3 *database_ = nullptr;
  Int row_ = -1;
  Int rows_ = 0;
  Memc<SQLCell> cells_;  // the cached rows one after another, a cell per column each
  Memc<Column> columns_;
  Memc<Str> *recorded_ = nullptr;
};
}  // namespace XN
