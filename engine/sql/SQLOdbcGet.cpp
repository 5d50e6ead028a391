// The database client's ODBC getters: a column of the current row read with SQLGetData, the
// driver converting it to the type asked for; texts and bytes of any length read whole, in
// pieces, also when the driver cannot tell their length beforehand.
#include <sql.h>
#include <sqlext.h>

#include <cstring>

#include "file/File.h"
#include "memory/Memory.h"
#include "sql/SQL.h"

namespace XN {
namespace {
constexpr Int FirstPiece = 1024;  // characters, or bytes of a byte value

// MySQL's driver gives a BIT column's text as the bit's own byte: "0" or "1" instead.
template <typename S> void MySqlBit(SQLHSTMT statement, Int col, S &text) {
  if (text.length() != 1 || (text[0] != 0 && text[0] != 1)) return;
  SQLWCHAR name[2];
  SQLSMALLINT length = 0, type = 0, digits = 0, nullable = 0;
  SQLULEN size = 0;
  const SQLRETURN r = SQLDescribeColW(statement, SQLUSMALLINT(col + 1), name, 2, &length, &type, &size, &digits, &nullable);
  if (SQL_SUCCEEDED(r) && type == SQL_BIT) text = text[0] ? "1" : "0";
}

// The text without carriage returns (PostgreSQL's texts come back with line feeds alone).
template <typename S, typename C> void AppendWithoutReturns(S &text, const C *chars, Int count, Bool drop) {
  text.reserve(count);
  for (Int i = 0; i < count; i++)
    if (chars[i] != 13 || !drop) text += chars[i];
}
}  // namespace

Bool SQL::odbcFixed(Int col, Short c_type, Ptr out, Int size) const {
  SQLLEN indicator = 0;
  const SQLRETURN r = col < 0 ? SQL_ERROR : SQLGetData(statement_, SQLUSMALLINT(col + 1), c_type, out, size, &indicator);
  if (SQL_SUCCEEDED(r) && r != SQL_NO_DATA && indicator != SQL_NULL_DATA) return true;
  std::memset(out, 0, size_t(size));
  return false;
}

Bool SQL::odbcLong(Int col, Short c_type, Memc<Byte> &data) const {
  const Int terminator = c_type == SQL_C_WCHAR ? 2 : c_type == SQL_C_CHAR ? 1 : 0;
  Int have = 0;
  data.setNum(FirstPiece * (c_type == SQL_C_WCHAR ? 2 : 1) + terminator);
  for (Bool first = true;; first = false) {
    const Int room = data.elms() - have;
    SQLLEN indicator = 0;
    const SQLRETURN r = col < 0 ? SQL_ERROR
                                : SQLGetData(statement_, SQLUSMALLINT(col + 1), c_type, data.data() + have, room, &indicator);
    if (r == SQL_NO_DATA && !first) break;  // the last piece ended exactly at the buffer's end
    if (!SQL_SUCCEEDED(r) || r == SQL_NO_DATA || indicator == SQL_NULL_DATA) {
      data.clear();
      return false;
    }
    const Int piece = room - terminator;  // what a cut read holds
    if (indicator != SQL_NO_TOTAL && indicator <= piece) {
      have += Int(indicator);
      break;
    }
    have += piece;
    // The rest: its length when the driver tells it, else twice the room so far.
    const Long need = indicator == SQL_NO_TOTAL ? Long(data.elms()) * 2 : Long(have) + (indicator - piece) + terminator;
    if (need > 0x7FFFFFFF) {
      data.clear();
      return false;
    }
    data.setNum(Int(need));
  }
  data.setNum(have);
  return true;
}

Bool SQL::odbcText(Int col, Str &out) const {
  Memc<Byte> data;
  out.clear();
  if (!odbcLong(col, SQL_C_WCHAR, data)) return false;
  AppendWithoutReturns(out, reinterpret_cast<const Char *>(data.data()), data.elms() / 2, dialect_ == DialectPostgres);
  if (dialect_ == DialectMySql) MySqlBit(statement_, col, out);
  return true;
}

Bool SQL::odbcText(Int col, Str8 &out) const {
  Memc<Byte> data;
  out.clear();
  if (!odbcLong(col, SQL_C_CHAR, data)) return false;
  AppendWithoutReturns(out, reinterpret_cast<const Char8 *>(data.data()), data.elms(), dialect_ == DialectPostgres);
  if (dialect_ == DialectMySql) MySqlBit(statement_, col, out);
  return true;
}

Bool SQL::odbcCol(Int col, Bool &out) const {
  Byte bit = 0;
  const Bool ok = odbcFixed(col, SQL_C_BIT, &bit, 1);
  out = bit != 0;
  return ok;
}
Bool SQL::odbcCol(Int col, Byte &out) const { return odbcFixed(col, SQL_C_UTINYINT, &out, 1); }
Bool SQL::odbcCol(Int col, Int &out) const { return odbcFixed(col, SQL_C_SLONG, &out, 4); }
Bool SQL::odbcCol(Int col, UInt &out) const { return odbcFixed(col, SQL_C_ULONG, &out, 4); }
Bool SQL::odbcCol(Int col, Long &out) const { return odbcFixed(col, SQL_C_SBIGINT, &out, 8); }
Bool SQL::odbcCol(Int col, ULong &out) const { return odbcFixed(col, SQL_C_UBIGINT, &out, 8); }
Bool SQL::odbcCol(Int col, Flt &out) const { return odbcFixed(col, SQL_C_FLOAT, &out, 4); }
Bool SQL::odbcCol(Int col, Dbl &out) const { return odbcFixed(col, SQL_C_DOUBLE, &out, 8); }

Bool SQL::odbcCol(Int col, DateTime &out) const {
  SQL_TIMESTAMP_STRUCT t{};
  out.zero();
  if (!odbcFixed(col, SQL_C_TIMESTAMP, &t, Int(sizeof(t)))) return false;
  out.year = t.year;
  out.month = Byte(t.month);
  out.day = Byte(t.day);
  out.hour = Byte(t.hour);
  out.minute = Byte(t.minute);
  out.second = Byte(t.second);
  return true;
}

Bool SQL::odbcCol(Int col, UID &out) const {
  if (dialect_ != DialectMySql) return odbcFixed(col, SQL_C_GUID, out.b, 16);
  Memc<Byte> data;
  out.zero();
  if (!odbcLong(col, SQL_C_BINARY, data)) return false;
  Copy(out.b, data.data(), data.elms() < 16 ? data.elms() : 16);
  return true;
}

Bool SQL::odbcCol(Int col, Mems<Byte> &out) const {
  Memc<Byte> data;
  out.del();
  if (!odbcLong(col, SQL_C_BINARY, data)) return false;
  out.setNum(data.elms());
  if (data.elms()) Copy(out.data(), data.data(), data.elms());
  return true;
}

Bool SQL::odbcCol(Int col, File &out) const {
  Memc<Byte> data;
  return odbcLong(col, SQL_C_BINARY, data) && out.put(data.data(), data.elms());
}
}  // namespace XN
