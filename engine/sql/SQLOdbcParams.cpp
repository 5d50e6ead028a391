// The database client's bound parameters: each value copied into the parameter's own buffer,
// followed by its length where the value's length varies, and bound as an input parameter.
#include <sql.h>
#include <sqlext.h>

#include "memory/Memory.h"
#include "sql/SQL.h"

namespace XN {
// SQLBindParameter stores pointers, not values, and the driver reads them when the statement
// executes. The value is therefore copied into a buffer owned by parameters_, and the caller's
// variable may be gone by then. Binding the same index again replaces both the buffer and the
// binding. Nothing happens without a statement or with a negative index.
void SQL::bind(Int i, Short c_type, Short sql_type, CPtr data, Int size, Bool with_length) {
  if (!statement_ || i < 0) return;
  if (parameters_.elms() <= i) parameters_.setNum(i + 1);
  Mems<Byte> &buffer = parameters_[i];
  // The value, then the length indicator, aligned for it.
  const Int at = (size + Int(sizeof(SQLLEN)) - 1) / Int(sizeof(SQLLEN)) * Int(sizeof(SQLLEN));
  // With an 8-byte SQLLEN, a 5-byte value puts the length at (5 + 7) / 8 * 8 = 8 and the buffer
  // takes 16 bytes.
  buffer.setNum(at + Int(sizeof(SQLLEN)));
  // An empty value skips the copy, as `data` may then be null.
  if (size) Copy(buffer.data(), data, size);
  SQLLEN *length = reinterpret_cast<SQLLEN *>(buffer.data() + at);
  *length = size;
  SQLBindParameter(statement_, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, c_type, sql_type, 0, 0, buffer.data(), size,
                   with_length ? length : nullptr);
}

void SQL::setParam(Int i, Bool value) {
  const Byte bit = value;
  bind(i, SQL_C_BIT, SQL_BIT, &bit, 1, false);
}
void SQL::setParam(Int i, Int value) { bind(i, SQL_C_SLONG, SQL_INTEGER, &value, 4, false); }
void SQL::setParam(Int i, UInt value) { bind(i, SQL_C_ULONG, SQL_INTEGER, &value, 4, false); }
void SQL::setParam(Int i, Long value) { bind(i, SQL_C_SBIGINT, SQL_BIGINT, &value, 8, false); }
void SQL::setParam(Int i, ULong value) { bind(i, SQL_C_UBIGINT, SQL_BIGINT, &value, 8, false); }
void SQL::setParam(Int i, Flt value) { bind(i, SQL_C_FLOAT, SQL_REAL, &value, 4, false); }
void SQL::setParam(Int i, Dbl value) { bind(i, SQL_C_DOUBLE, SQL_DOUBLE, &value, 8, false); }
void SQL::setParam(Int i, const Str8 &text) {
  bind(i, SQL_C_CHAR, SQL_VARCHAR, static_cast<CChar8 *>(text), text.length(), true);
}
// A null pointer is bound as an empty text, not as SQL NULL.
void SQL::setParam(Int i, CChar8 *text) { setParam(i, text ? Str8(text) : Str8()); }
void SQL::setParam(Int i, const Str &text) {
  // The length is in bytes, so three characters are bound as 6.
  bind(i, SQL_C_WCHAR, SQL_WVARCHAR, static_cast<CChar *>(text), text.length() * 2, true);
}
void SQL::setParam(Int i, CChar *text) { setParam(i, text ? Str(text) : Str()); }
void SQL::setParam(Int i, CPtr data, Int size) { bind(i, SQL_C_BINARY, SQL_BINARY, data, data ? size : 0, true); }
void SQL::setParam(Int i, const UID &id) {
  // MySQL has no GUID type, so the 16 bytes go as plain binary, matching the getter, which reads
  // them back as binary for this dialect.
  if (dialect_ == DialectMySql) bind(i, SQL_C_BINARY, SQL_BINARY, id.b, 16, true);
  else bind(i, SQL_C_GUID, SQL_GUID, id.b, 16, false);
}
void SQL::setParam(Int i, const DateTime &date) {
  // Zeroing the structure leaves its fraction field 0, so whole seconds are sent.
  SQL_TIMESTAMP_STRUCT t{};
  t.year = SQLSMALLINT(date.year);
  t.month = date.month;
  t.day = date.day;
  t.hour = date.hour;
  t.minute = date.minute;
  t.second = date.second;
  bind(i, SQL_C_TIMESTAMP, SQL_TIMESTAMP, &t, Int(sizeof(t)), false);
}
}  // namespace XN
