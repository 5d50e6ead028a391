#pragma once
// SQLColumn: one column of a table definition for the statement builders (SQL::createTable,
// SQL::appendColumns), written in the connected dialect's words by SQL::colDesc.
#include "sql/SQLTypes.h"
#include "string/Str.h"

namespace XN {
enum SQLColumnMode : Int {
  PLAIN = 0,
  UNIQUE = 1,
  PRIMARY = 2,
  PRIMARY_AUTO = 3,  // primary key the database fills itself
};

struct SQLColumn {
  Str name;
  Int type = ColNone;  // SQLColType, ColBool .. ColBinary
  Str default_value;   // as SQL text (a text column's is quoted); empty: none
  Bool allow_null = true;
  Int mode = PLAIN;  // SQLColumnMode
  Int size = 0;      // longest text or byte value; 0 or less: no limit
};
}  // namespace XN
