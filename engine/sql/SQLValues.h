#pragma once
// SQLValues: the named values of one row for SQL::insertRow and SQL::updateRows, in order. Each
// entry keeps its value as text and a kind saying how the connected dialect writes it
// (SQL::entryText): raw SQL, a text value to quote, bytes or an identifier as hexadecimal digits.
#include "memory/Memc.h"
#include "string/Str.h"

namespace XN {
class File;
struct DateTime;
struct UID;

struct SQLValues {
  enum KIND : Byte {
    RAW = 0,    // SQL text used as it stands
    TEXT = 1,   // a text, quoted by SQL::valueText
    BYTES = 2,  // upper-case hexadecimal digits, written as the dialect's byte literal
    ID = 3,     // a UID's 16 bytes as 32 hexadecimal digits
  };
  struct Entry {
    KIND kind = RAW;
    Str name, value;
  };

  SQLValues &add(const Str &name, const Str &text);  // TEXT
  SQLValues &add(const Str &name, Int value);        // RAW decimal
  SQLValues &add(const Str &name, Long value);       // RAW decimal
  SQLValues &add(const Str &name, Dbl value);        // RAW decimal, 9 decimals
  // RAW: 'year-month-day hours:minutes:seconds'
  SQLValues &add(const Str &name, const DateTime &value);
  SQLValues &add(const Str &name, const UID &value);  // ID
  SQLValues &add(const Str &name, CPtr data, Int size);  // BYTES
  // BYTES: the file's bytes from its position to its end (the position moves to the end).
  SQLValues &add(const Str &name, File &file);

  const Memc<Entry> &entries() const { return entries_; }

 private:
  SQLValues &push(KIND kind, const Str &name, const Str &value);

  Memc<Entry> entries_;
};
}  // namespace XN
