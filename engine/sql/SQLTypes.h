#pragma once
// The database client's dialects (which kind of server a connection talks to) and the value and
// column types shared by results and table definitions.
#include "base/Types.h"

namespace XN {
enum SQLDialect : Byte {
  DialectNone = 0,  // not connected
  DialectSqlServer = 1,
  DialectMySql = 2,
  DialectPostgres = 3,
  DialectSqlite = 4,
};

enum SQLColType : Int {
  ColNone = 0,  // no value, or no type seen yet
  ColBool = 1,
  ColByte = 2,
  ColShort = 3,
  ColInt = 4,
  ColLong = 5,
  ColFloat = 6,
  ColDouble = 7,
  ColText = 8,   // 16-bit characters
  ColText8 = 9,  // 8-bit characters
  ColId = 10,    // UID
  ColDateTime = 11,
  ColBinary = 12,
};
}  // namespace XN
