// The database client's ODBC connections: connecting, the statements, prepared statements, the
// rows and the column descriptions, over unixODBC.
#include <sql.h>
#include <sqlext.h>

#include "sql/SQL.h"
#include "sql/SQLReport.h"

namespace XN {
namespace {
// Wide and the buffers below reinterpret one character type as the other without converting, which
// works only while both units have the same size.
static_assert(sizeof(SQLWCHAR) == sizeof(Char), "ODBC's wide characters are the engine's");

// The cast drops const because the ODBC functions declare their input texts as non-const pointers.
SQLWCHAR *Wide(const Str &text) { return reinterpret_cast<SQLWCHAR *>(const_cast<Char *>(static_cast<CChar *>(text))); }

// A connection string value; one holding ';', '{' or '}' goes in braces with "}" doubled, so it
// stays one value (drivers such as psqlODBC take the braces of other values as part of them).
Str Braced(const Str &value) {
  // A value without any of the three characters, an empty one included, is returned unchanged.
  Bool plain = true;
  for (Int i = 0; i < value.length(); i++)
    if (value[i] == ';' || value[i] == '{' || value[i] == '}') plain = false;
  if (plain) return value;
  Str out = "{";
  for (Int i = 0; i < value.length(); i++) {
    out += value[i];
    // Inside braces a lone "}" would end the value, so it is written twice: a;b} becomes {a;b}}},
    // where the last brace is the closing one.
    if (value[i] == '}') out += Char('}');
  }
  out += Char('}');
  return out;
}

constexpr Int NameChars = 1024;
}  // namespace

// Handles are released child before parent: statement, connection, environment. The connection has
// to be disconnected before its handle can be freed. The parameter buffers go last, since the
// statement holds pointers into them for as long as it exists. Each handle is tested first and all
// are nulled afterwards, so this also cleans up a half-made connection and can be called twice.
void SQL::odbcDel() {
  if (statement_) SQLFreeHandle(SQL_HANDLE_STMT, statement_);
  if (connection_) {
    SQLDisconnect(connection_);
    SQLFreeHandle(SQL_HANDLE_DBC, connection_);
  }
  if (environment_) SQLFreeHandle(SQL_HANDLE_ENV, environment_);
  statement_ = connection_ = environment_ = nullptr;
  parameters_.del();
}

// Reads only the first diagnostic record of the statement or the connection. Without a handle or a
// record, both outputs keep what they held, so callers clear them beforehand. A message longer
// than the buffer arrives cut, which still counts as a successful read.
void SQL::diagnostics(Bool of_statement, Str *messages, Int *error) const {
  const SQLSMALLINT type = of_statement ? SQL_HANDLE_STMT : SQL_HANDLE_DBC;
  SQLHANDLE handle = of_statement ? statement_ : connection_;
  if (!handle) return;
  SQLWCHAR state[6], text[NameChars];
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  const SQLRETURN r = SQLGetDiagRecW(type, handle, 1, state, &native, text, NameChars, &length);
  if (!SQL_SUCCEEDED(r)) return;
  if (messages) *messages = reinterpret_cast<CChar *>(text);
  if (error) *error = native;
}

// SQL_NO_DATA counts as success because ODBC 3 returns it for an UPDATE or DELETE that matched no
// row. With SQL_SUCCESS_WITH_INFO the driver's message is kept for the caller, but the code is put
// back to 0.
Bool SQL::odbcResult(Short result, Str *messages, Int *error) const {
  if (result == SQL_SUCCESS || result == SQL_NO_DATA) return true;
  diagnostics(true, messages, error);
  if (result == SQL_SUCCESS_WITH_INFO) {
    if (error) *error = 0;  // information, not a failure
    return true;
  }
  return false;
}

// Drops any earlier connection, then builds up environment, connection and statement; the && chain
// stops at the first step that fails. The ODBC version must be set before the connection handle is
// allocated, as the driver manager refuses the allocation otherwise.
Bool SQL::connectODBC(const Str &text, Str *messages, Int *error, Byte dialect) {
  SQLReportClear(messages, error);
  del();
  Bool ok = SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment_) == SQL_SUCCESS &&
            SQLSetEnvAttr(environment_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0) ==
                SQL_SUCCESS &&
            SQLAllocHandle(SQL_HANDLE_DBC, environment_, &connection_) == SQL_SUCCESS;
  if (ok && text.capacity()) {
    SQLWCHAR out[NameChars];
    SQLSMALLINT out_length = 0;
    const SQLRETURN r = SQLDriverConnectW(connection_, nullptr, Wide(text), SQL_NTS, out, NameChars, &out_length,
                                          SQL_DRIVER_NOPROMPT);
    if (r != SQL_SUCCESS) {
      // Read here, before del() frees the connection handle that holds the record.
      // SQL_SUCCESS_WITH_INFO also comes this way: the connection stands and its message is passed
      // on.
      diagnostics(false, messages, error);
      ok = r == SQL_SUCCESS_WITH_INFO;
    }
  }
  // This one statement handle serves every command, prepared statement and result of the
  // connection, which is why each new command first closes the open cursor.
  ok = ok && SQLAllocHandle(SQL_HANDLE_STMT, connection_, &statement_) == SQL_SUCCESS;
  if (!ok) {
    del();
    return false;
  }
  // Set only once all handles exist; the builders and getters choose their wording and conversions
  // by it.
  dialect_ = dialect;
  return true;
}

Bool SQL::connect(const Str &server, const Str &database, const Str &user, const Str &password, Str *messages,
                  Int *error, Int port, const Str &driver, Byte dialect) {
  // Each value goes through Braced, so a ";" in a password can't start a new keyword. For
  // PostgreSQL with plain values the text reads
  // DRIVER=d;SERVER=s;DATABASE=b;Port=5432;UID=u;PWD=p; while the other dialects leave `port`
  // unused, which is why their wrappers pass 0.
  Str text = Str("DRIVER=") + Braced(driver) + ";SERVER=" + Braced(server) + ";DATABASE=" + Braced(database) + ";";
  switch (dialect) {
    case DialectSqlServer: text += Str("Trusted_Connection=Yes;UID=") + Braced(user) + ";PWD=" + Braced(password) + ";"; break;
    case DialectMySql: text += Str("User=") + Braced(user) + ";Password=" + Braced(password) + ";"; break;
    case DialectPostgres:
      text += Str("Port=");
      text += port;
      text += Str(";UID=") + Braced(user) + ";PWD=" + Braced(password) + ";";
      break;
  }
  return connectODBC(text, messages, error, dialect);
}

Bool SQL::connectSqlServer(const Str &server, const Str &database, const Str &user, const Str &password, Str *messages,
                           Int *error) {
  return connect(server, database, user, password, messages, error, 0, "SQL Server", DialectSqlServer);
}
Bool SQL::connectMySql(const Str &server, const Str &database, const Str &user, const Str &password, Str *messages,
                       Int *error, const Str &driver) {
  return connect(server, database, user, password, messages, error, 0, driver, DialectMySql);
}
Bool SQL::connectPostgres(const Str &server, const Str &database, const Str &user, const Str &password,
                          Str *messages, Int *error, Int port, const Str &driver) {
  return connect(server, database, user, password, messages, error, port, driver, DialectPostgres);
}
// The data source's own settings choose the driver and server, so the caller states the dialect by
// picking one of the three DSN functions.
Bool SQL::connectSqlServerDSN(const Str &name, Str *messages, Int *error) {
  return connectODBC(Str("DSN=") + name + ";", messages, error, DialectSqlServer);
}
Bool SQL::connectMySqlDSN(const Str &name, Str *messages, Int *error) {
  return connectODBC(Str("DSN=") + name + ";", messages, error, DialectMySql);
}
Bool SQL::connectPostgresDSN(const Str &name, Str *messages, Int *error) {
  return connectODBC(Str("DSN=") + name + ";", messages, error, DialectPostgres);
}

// Executes at once, without a prepare. An empty statement only closes the open cursor and
// succeeds.
Bool SQL::odbcCommand(const Str &sql, Str *messages, Int *error) {
  SQLFreeStmt(statement_, SQL_CLOSE);  // the open cursor, if any
  if (!sql.capacity()) return true;
  return odbcResult(SQLExecDirectW(statement_, Wide(sql), SQL_NTS), messages, error);
}

// The statement is only prepared here; odbcExecute runs it, as often as wanted, with the values
// bound by then.
Bool SQL::odbcPrepare(const Str &sql, Str *messages, Int *error) {
  SQLFreeStmt(statement_, SQL_CLOSE);
  return odbcResult(SQLPrepareW(statement_, Wide(sql), SQL_NTS), messages, error);
}

Bool SQL::odbcExecute(Str *messages, Int *error) {
  // A result left open by the previous run would make the next one fail. SQL_CLOSE discards only
  // the cursor: the prepared statement and its bound parameters stay.
  SQLFreeStmt(statement_, SQL_CLOSE);
  return odbcResult(SQLExecute(statement_), messages, error);
}

// Gives 0 for a statement without a result, such as an INSERT, and also when the call fails.
Int SQL::odbcCols() const {
  SQLSMALLINT cols = 0;
  return SQL_SUCCEEDED(SQLNumResultCols(statement_, &cols)) ? cols : 0;
}

// False means either the end of the rows or a failed fetch; the two are not told apart here.
Bool SQL::odbcNextRow() { return SQL_SUCCEEDED(SQLFetch(statement_)); }

// `col` counts from 0 and ODBC from 1, hence the + 1 below. `size` is in bytes, with -1 for the
// long types, which have no fixed limit. On failure the name is empty and type and size are 0.
Bool SQL::odbcColDesc(Int col, Str &name, Int &type, Int &size) const {
  name.clear();
  type = size = 0;
  SQLWCHAR text[NameChars];
  SQLSMALLINT length = 0, sql_type = 0, digits = 0, nullable = 0;
  SQLULEN col_size = 0;
  // A column outside the result is refused here: the driver manager reads the name buffer of a
  // description that failed.
  if (col < 0 || col >= odbcCols() || !SQL_SUCCEEDED(SQLDescribeColW(statement_, SQLUSMALLINT(col + 1), text, NameChars, &length,
                                                &sql_type, &col_size, &digits, &nullable)))
    return false;
  name = reinterpret_cast<CChar *>(text);
  const Int column_size = Int(col_size);
  switch (sql_type) {
    case SQL_GUID: type = ColId, size = 16; break;
    case SQL_WLONGVARCHAR: type = ColText, size = -1; break;
    case SQL_WVARCHAR:
    // The driver counts characters and `size` counts bytes of 16-bit units: a column of 50
    // characters gives 100.
    case SQL_WCHAR: type = ColText, size = 2 * column_size; break;
    case SQL_BIT: type = ColBool, size = 1; break;
    case SQL_TINYINT: type = ColByte, size = 1; break;
    case SQL_BIGINT: type = ColLong, size = 8; break;
    case SQL_LONGVARBINARY: type = ColBinary, size = -1; break;
    case SQL_VARBINARY:
    case SQL_BINARY: type = ColBinary, size = column_size; break;
    case SQL_LONGVARCHAR: type = ColText8, size = -1; break;
    case SQL_CHAR:
    case SQL_VARCHAR: type = ColText8, size = column_size; break;
    case SQL_INTEGER: type = ColInt, size = 4; break;
    case SQL_SMALLINT: type = ColShort, size = 2; break;
    case SQL_FLOAT:
    case SQL_DOUBLE: type = ColDouble, size = 8; break;
    case SQL_REAL: type = ColFloat, size = 4; break;
    case SQL_TYPE_TIMESTAMP: type = ColDateTime, size = 12; break;
    // A type without a case here, such as SQL_DECIMAL, is still a successful description: ColNone
    // with the driver's own column size.
    default: type = ColNone, size = column_size; break;
  }
  return true;
}
}  // namespace XN
