/*
 * Connects to a database, runs SQL text and hands out the result. Calls go to the ODBC methods
 * when statement_ is set, otherwise to SQLite through database_. An SQLite command fills columns_
 * and cells_ in one go and row_ then walks over them, so a caller runs command, moves with
 * getNextRow and reads with getCol.
 */
#include "sql/SQL.h"

#include <sqlite3.h>

#include "file/FileInfo.h"
#include "sql/SQLReport.h"
#include "sql/SQLiteVFS.h"
#include "memory/Memory.h"
#include "string/Utf8.h"

namespace XN {
// The destructor and connectSQLite call this too, so it must work with or without an open
// connection. sqliteCommand finalizes its statement before returning, so none keeps sqlite3_close
// from closing.
void SQL::del() {
  odbcDel();
  if (database_) sqlite3_close(database_);
  database_ = nullptr;
  dialect_ = DialectNone;
  row_ = -1;
  rows_ = 0;
  cells_.del();
  columns_.del();
}

Bool SQL::connectSQLite(const Str &file) {
  del();
  Str8 name = UTF8(file);
  int result;
  // A file found only inside an archive is read through the engine's file system, read-only.
  if (FileExists(file) && !FileExistsOnDisk(file))
    result = sqlite3_open_v2(static_cast<CChar8 *>(name), &database_, SQLITE_OPEN_READONLY, SQLiteVFSName);
  else
    result = sqlite3_open16(static_cast<CChar *>(file), &database_);
  // SQLite usually gives a handle even when opening fails, so del must still close it.
  if (result != SQLITE_OK) {
    del();
    return false;
  }
  dialect_ = DialectSqlite;
  return true;
}

Bool SQL::command(const Str &sql, Str *messages, Int *error) {
  if (SQLHoldsNul(sql)) return SQLReportFail(messages, error, SQLNulMessage);
  if (recorded_) recorded_->add(sql);
  if (!statement_ && !database_) return SQLReportFail(messages, error, "SQL not connected");
  SQLReportClear(messages, error);
  return statement_ ? odbcCommand(sql, messages, error) : sqliteCommand(sql, messages, error);
}

Bool SQL::sqliteCommand(const Str &sql, Str *messages, Int *error) {
  // The cells' block is kept for the next result: a query run again fills the same memory.
  row_ = -1;
  rows_ = 0;
  cells_.clear();
  columns_.clear();
  // Held until the error text is read, so that another call on this connection cannot replace the
  // message first.
  sqlite3_mutex *mutex = sqlite3_db_mutex(database_);
  sqlite3_mutex_enter(mutex);
  sqlite3_stmt *statement = nullptr;
  // With -1 SQLite reads up to the terminator, so a NUL inside would cut the text; command refuses
  // such texts. A blank text prepares with SQLITE_OK and a null statement, and succeeds without
  // columns.
  const int prepared = sqlite3_prepare16_v2(database_, static_cast<CChar *>(sql), -1, &statement, nullptr);
  if (prepared == SQLITE_OK && statement) {
    const Int cols = sqlite3_column_count(statement);
    for (Int i = 0; i < cols; i++) {
      Column &column = columns_.New();
      column.name = static_cast<CChar *>(sqlite3_column_name16(statement, i));
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
      const Int first = cells_.elms();
      cells_.addNum(cols);
      rows_++;
      for (Int i = 0; i < cols; i++) {
        SQLCell &c = cells_[first + i];
        switch (sqlite3_column_type(statement, i)) {
          case SQLITE_INTEGER: c.type = ColLong; c.l = sqlite3_column_int64(statement, i); break;
          case SQLITE_FLOAT: c.type = ColDouble; c.d = sqlite3_column_double(statement, i); break;
          case SQLITE_TEXT:
            c.type = ColText;
            c.s = static_cast<CChar *>(sqlite3_column_text16(statement, i));
            break;
          case SQLITE_BLOB: {
            c.type = ColBinary;
            const Int n = sqlite3_column_bytes(statement, i);
            c.b.setNum(n);
            // SQLite's blob pointer lasts only until the next step, so the bytes are copied. An
            // empty blob gives a null pointer.
            if (n) Copy(c.b.data(), sqlite3_column_blob(statement, i), n);
            break;
          }
          default: c.type = ColNone; break;
        }
        Column &column = columns_[i];
        // SQLite types each value, so the first non-null one decides: NULL, 5, 'a' gives ColLong.
        if (column.type == ColNone) column.type = c.type;
      }
    }
  }
  // The loop also ends when a step fails, and finalize returns that error. After a failed prepare
  // it gets a null statement and returns SQLITE_OK, so prepared is tested too.
  const int finalized = sqlite3_finalize(statement);
  const Bool ok = prepared == SQLITE_OK && finalized == SQLITE_OK;
  if (!ok) {
    if (messages) *messages = static_cast<CChar *>(sqlite3_errmsg16(database_));
    if (error) *error = sqlite3_errcode(database_);
  }
  sqlite3_mutex_leave(mutex);
  return ok;
}

Bool SQL::commandPrepare(const Str &sql, Str *messages, Int *error) {
  if (!statement_)
    return SQLReportFail(messages, error,
                         database_ ? "'commandPrepare' is currently not supported on SQLite" : "SQL not connected");
  if (SQLHoldsNul(sql)) return SQLReportFail(messages, error, SQLNulMessage);
  SQLReportClear(messages, error);
  return odbcPrepare(sql, messages, error);
}

Bool SQL::commandExecute(Str *messages, Int *error) {
  if (!statement_)
    return SQLReportFail(messages, error,
                         database_ ? "'commandExecute' is currently not supported on SQLite" : "SQL not connected");
  SQLReportClear(messages, error);
  return odbcExecute(messages, error);
}

Int SQL::getCols() const {
  if (statement_) return odbcCols();
  return database_ ? columns_.elms() : 0;
}

Bool SQL::getColDesc(Int col, Str &name, Int &type, Int &size) const {
  if (statement_) return odbcColDesc(col, name, type, size);
  if (!database_ || col < 0 || col >= columns_.elms()) {
    name.clear();
    type = size = 0;
    return false;
  }
  const Column &column = columns_[col];
  name = column.name;
  type = column.type;
  size = type >= ColInt && type <= ColDouble ? 8 : -1;
  return true;
}

Bool SQL::getNextRow() {
  if (statement_) return odbcNextRow();
  // row_ starts at -1, so the first call lands on row 0. Past the end it stays on the last row.
  if (!database_ || row_ + 1 >= rows_) return false;
  row_++;
  return true;
}

// With 3 columns, row 2 and column 1 is cell 2 * 3 + 1 = 7. A null value gives nullptr, just like
// a position outside the result.
const SQLCell *SQL::cell(Int col) const {
  if (!database_ || row_ < 0 || row_ >= rows_ || col < 0 || col >= columns_.elms()) return nullptr;
  const SQLCell &c = cells_[row_ * columns_.elms() + col];
  return c.type == ColNone ? nullptr : &c;
}

namespace {
// A text into a character buffer of size characters: cut to fit, always zero-terminated.
template <typename C, typename S> Bool TextInto(Bool ok, const S &text, C *out, Int size) {
  if (size <= 0) return ok;
  // One place is kept for the zero: size 4 turns "hello" into "hel".
  const Int n = ok ? (text.length() < size - 1 ? text.length() : size - 1) : 0;
  for (Int i = 0; i < n; i++) out[i] = text[i];
  out[n] = 0;
  return ok;
}
}  // namespace

Bool SQL::getCol(Int col, Char8 *out, Int size) const {
  if (statement_) {
    Str8 text;
    return TextInto(odbcText(col, text), text, out, size);
  }
  const SQLCell *c = cell(col);
  if (c) return CellTo(*c, out, size);
  if (size > 0) out[0] = 0;
  return false;
}
Bool SQL::getCol(Int col, Char *out, Int size) const {
  if (statement_) {
    Str text;
    return TextInto(odbcText(col, text), text, out, size);
  }
  const SQLCell *c = cell(col);
  if (c) return CellTo(*c, out, size);
  if (size > 0) out[0] = 0;
  return false;
}
Bool SQL::getCol(Int col, Ptr data, Int &size) const {
  if (statement_) {
    Mems<Byte> bytes;
    const Bool ok = odbcCol(col, bytes);
    // size comes in as the room at data and leaves as the count copied: 10 bytes into room for 4
    // give 4. Without room nothing is copied, but ok still reports the read.
    size = ok && size > 0 ? (bytes.elms() < size ? bytes.elms() : size) : 0;
    if (size > 0) Copy(data, bytes.data(), size);
    return ok;
  }
  const SQLCell *c = cell(col);
  if (c) return CellTo(*c, data, size);
  size = 0;
  return false;
}
}  // namespace XN
