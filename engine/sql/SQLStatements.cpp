// The statement builders: tables, rows, counts and the table list in the connected dialect.
#include "sql/SQL.h"
#include "sql/SQLReport.h"

namespace XN {
namespace {
// " WHERE " + condition, or nothing for an empty condition.
Str Where(const Str &condition) { return condition.length() ? Str(" WHERE ") + condition : Str(); }


// The column definitions joined by ", " after `out`; false with colDesc's message.
Bool ColumnsText(const SQL &sql, Memp<SQLColumn> columns, Str &out, Str *messages) {
  // Appends to `out` as it goes, so after a failure `out` holds a partial list; both callers then
  // return without running it. Only the message is passed on, not an error code, which is why the
  // callers clear their reports first.
  for (Int i = 0; i < columns.elms(); i++) {
    Str desc;
    if (!sql.colDesc(*columns[i], desc, messages)) return false;
    if (i) out += ", ";
    out += desc;
  }
  return true;
}

// The overloads let a builder check a table name, a list of names or a whole row the same way
// before any SQL is sent.
Bool NulIn(const Str &text) { return SQLHoldsNul(text); }
Bool NulIn(Memp<Str> names) {
  for (Int i = 0; i < names.elms(); i++)
    if (SQLHoldsNul(*names[i])) return true;
  return false;
}
Bool NulIn(const SQLValues &values) {
  // Names and values are both checked, since both end up in the statement text.
  for (const SQLValues::Entry &e : values.entries())
    if (SQLHoldsNul(e.name) || SQLHoldsNul(e.value)) return true;
  return false;
}

// `quote` of each name joined by ", ".
template <typename Quote> Str Joined(Int n, Quote quote) {
  // `quote` receives the index, so one helper serves names, values and assignments alike. No items
  // give an empty text.
  Str out;
  for (Int i = 0; i < n; i++) {
    if (i) out += ", ";
    out += quote(i);
  }
  return out;
}
}  // namespace

// Callers pass the NUL check as `refused`; the SQL text is already built by then, but it is not
// sent. The result is -1 on failure, so 0 is a real count.
Int SQL::count(Bool refused, const Str &sql, Str *messages, Int *error) {
  if (refused) {
    SQLReportFail(messages, error, SQLNulMessage);
    return -1;
  }
  Int n = -1;
  // n is set back to -1 when the read fails, because a failed getter may have written to it:
  // odbcFixed zeroes its output.
  if (command(sql, messages, error) && getNextRow() && !getCol(0, n)) n = -1;
  return n;
}

// False means no row or a failed command; the caller tells them apart by the messages and error
// code.
Bool SQL::anyRow(const Str &sql, Str *messages, Int *error) { return command(sql, messages, error) && getNextRow(); }

Bool SQL::createTable(const Str &table, Memp<SQLColumn> columns, Str *messages, Int *error) {
  if (NulIn(table)) return SQLReportFail(messages, error, SQLNulMessage);
  if (!columns.elms()) return SQLReportFail(messages, error, "Can't create an empty table");
  // Needed before ColumnsText, which can fail without setting an error code; a stale one would
  // otherwise remain.
  SQLReportClear(messages, error);
  // Two column definitions d1 and d2 for a table t give CREATE TABLE [t] (d1, d2) on SQL Server.
  Str sql = Str("CREATE TABLE ") + nameText(table) + " (";
  if (!ColumnsText(*this, columns, sql, messages)) return false;
  return command(sql + ")", messages, error);
}

Bool SQL::appendColumns(const Str &table, Memp<SQLColumn> columns, Str *messages, Int *error) {
  if (NulIn(table)) return SQLReportFail(messages, error, SQLNulMessage);
  SQLReportClear(messages, error);
  // Unlike in createTable, an empty list is no failure: there is nothing to add and nothing is
  // sent.
  if (!columns.elms()) return true;
  Str sql = Str("ALTER TABLE ") + nameText(table) + " ADD ";
  if (!ColumnsText(*this, columns, sql, messages)) return false;
  return command(sql, messages, error);
}

Bool SQL::deleteTable(const Str &table, Str *messages, Int *error) {
  if (NulIn(table)) return SQLReportFail(messages, error, SQLNulMessage);
  return command(Str("DROP TABLE ") + nameText(table), messages, error);
}

// WHERE is written even for an empty condition. The server then rejects the incomplete statement,
// so a forgotten condition can't empty the table; deleting all rows takes an explicit one such as
// 1=1.
Bool SQL::deleteRows(const Str &table, const Str &condition, Str *messages, Int *error) {
  if (NulIn(table)) return SQLReportFail(messages, error, SQLNulMessage);
  return command(Str("DELETE FROM ") + nameText(table) + " WHERE " + condition, messages, error);
}

Bool SQL::getAllRows(const Str &table, Str *messages, Int *error) { return getAllRows(table, Str(), messages, error); }
Bool SQL::getAllRows(const Str &table, const Str &condition, Str *messages, Int *error) {
  if (NulIn(table)) return SQLReportFail(messages, error, SQLNulMessage);
  // Success means the query ran, not that it found rows; the caller steps through them with
  // getNextRow and reads them with getCol.
  return command(Str("SELECT * FROM ") + nameText(table) + Where(condition), messages, error);
}

Bool SQL::getRows(const Str &table, Memp<Str> columns, Str *messages, Int *error) {
  return getRows(table, columns, Str(), messages, error);
}
Bool SQL::getRows(const Str &table, Memp<Str> columns, const Str &condition, Str *messages, Int *error) {
  if (NulIn(table) || NulIn(columns)) return SQLReportFail(messages, error, SQLNulMessage);
  // The names keep the order of `columns`, so position i in that list is also the column index to
  // read from the result.
  const Str names = Joined(columns.elms(), [&](Int i) { return nameText(*columns[i]); });
  return command(Str("SELECT ") + names + " FROM " + nameText(table) + Where(condition), messages, error);
}

Int SQL::getRowsNum(const Str &table, Str *messages, Int *error) { return getRowsNum(table, Str(), messages, error); }
Int SQL::getRowsNum(const Str &table, const Str &condition, Str *messages, Int *error) {
  return count(NulIn(table), Str("SELECT COUNT(*) FROM ") + nameText(table) + Where(condition), messages, error);
}
// COUNT(DISTINCT) leaves NULLs out, so a column holding 1, 1, 2 and NULL gives 2.
Int SQL::getUniqueValuesNum(const Str &table, const Str &column, Str *messages, Int *error) {
  return count(NulIn(table) || NulIn(column), Str("SELECT COUNT(DISTINCT ") + nameText(column) + ") FROM " + nameText(table), messages, error);
}

Bool SQL::insertRow(const Str &table, const SQLValues &values, Str *messages, Int *error) {
  if (NulIn(table) || NulIn(values)) return SQLReportFail(messages, error, SQLNulMessage);
  const Memc<SQLValues::Entry> &entries = values.entries();
  // Names and values are joined in two passes over the same entries, which keeps the nth value
  // under the nth name. On SQL Server, a = 5 and b = it's give INSERT INTO [t] ([a], [b]) VALUES
  // (5, N'it''s').
  const Str names = Joined(entries.elms(), [&](Int i) { return nameText(entries[i].name); });
  const Str texts = Joined(entries.elms(), [&](Int i) { return entryText(entries[i]); });
  return command(Str("INSERT INTO ") + nameText(table) + " (" + names + ") VALUES (" + texts + ")", messages, error);
}

// As in deleteRows, WHERE is always written, so an empty condition makes the statement fail
// instead of changing every row.
Bool SQL::updateRows(const Str &table, const Str &condition, const SQLValues &values, Str *messages, Int *error) {
  if (NulIn(table) || NulIn(values)) return SQLReportFail(messages, error, SQLNulMessage);
  const Memc<SQLValues::Entry> &entries = values.entries();
  // Each entry becomes one assignment, such as `a`=5 on MySQL.
  const Str sets = Joined(entries.elms(), [&](Int i) { return nameText(entries[i].name) + "=" + entryText(entries[i]); });
  return command(Str("UPDATE ") + nameText(table) + " SET " + sets + " WHERE " + condition, messages, error);
}

Bool SQL::tableExists(const Str &table, Str *messages, Int *error) {
  if (NulIn(table)) return SQLReportFail(messages, error, SQLNulMessage);
  switch (dialect_) {
    case DialectSqlServer:
      // The name is compared as data here, so it is quoted by valueText as a literal and not by
      // nameText as an identifier.
      return anyRow(Str("SELECT * FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_NAME=") + valueText(table), messages, error);
    // The table is probed directly: a missing one makes the command fail, so false comes with the
    // server's error here. In the other dialects a missing table is an empty result without an
    // error. No row is fetched, so an empty table counts as existing.
    case DialectMySql: return command(Str("SELECT 1 FROM ") + nameText(table) + " LIMIT 1", messages, error);
    case DialectPostgres:
      return anyRow(Str("SELECT * FROM INFORMATION_SCHEMA.TABLES WHERE table_name=") + valueText(table), messages, error);
    case DialectSqlite:
      return anyRow(Str("SELECT name FROM sqlite_master WHERE type='table' AND name=") + valueText(table), messages, error);
    default: return SQLReportFail(messages, error, "SQL not connected");
  }
}

Bool SQL::tableNames(Memp<Str> names, Str *messages, Int *error) {
  // Cleared before the dialect is checked, so a failed call leaves no old names behind.
  names.clear();
  CChar8 *sql;
  switch (dialect_) {
    case DialectSqlServer: sql = "SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES"; break;
    case DialectMySql: sql = "SHOW TABLES"; break;
    // Only the public schema is listed, whereas tableExists looks without a schema filter and can
    // also find tables of other schemas.
    case DialectPostgres: sql = "SELECT table_name FROM information_schema.tables WHERE table_schema='public'"; break;
    case DialectSqlite: sql = "SELECT name FROM sqlite_master WHERE type='table'"; break;
    default: return SQLReportFail(messages, error, "SQL not connected");
  }
  // Each of the four queries returns the name as its first column, so the loop below reads column
  // 0 whatever the dialect.
  if (!command(Str(sql), messages, error)) return false;
  while (getNextRow()) getCol(0, names.New());
  return true;
}
}  // namespace XN
