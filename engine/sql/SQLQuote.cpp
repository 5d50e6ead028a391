#include "sql/SQL.h"

namespace XN {
namespace {
// `open` + text with every `quote` doubled + `close`.
Str Quoted(const Str &text, CChar8 *open, Char quote, CChar8 *close) {
  Str out;
  out += open;
  for (Int i = 0; i < text.length(); i++) {
    if (text[i] == quote) out += quote;
    out += text[i];
  }
  out += close;
  return out;
}
}  // namespace

Str SQL::nameText(const Str &name) const {
  switch (dialect_) {
    case DialectSqlServer: return Quoted(name, "[", u']', "]");
    case DialectMySql:
    case DialectSqlite: return Quoted(name, "`", u'`', "`");
    case DialectPostgres: return Quoted(name, "\"", u'"', "\"");
    default: return name;
  }
}

Str SQL::valueText(const Str &text) const {
  switch (dialect_) {
    case DialectSqlServer: {
      // Line breaks cannot stand inside the literal: they are joined in as CHAR(10) and CHAR(13).
      Str out = "N'";
      for (Int i = 0; i < text.length(); i++) {
        const Char c = text[i];
        if (c == u'\'') out += "''";
        else if (c == 10) out += "'+CHAR(10)+N'";
        else if (c == 13) out += "'+CHAR(13)+N'";
        else out += c;
      }
      out += "'";
      return out;
    }
    case DialectMySql: {
      // Backslashes doubled (an escape in MySQL's default mode), quotes doubled rather than
      // escaped: a server in NO_BACKSLASH_ESCAPES mode reads a backslash as itself, and a
      // backslash-escaped quote would end the literal there.
      Str out = "'";
      for (Int i = 0; i < text.length(); i++) {
        const Char c = text[i];
        if (c == u'\\') out += "\\\\";
        else if (c == u'\'') out += "''";
        else out += c;
      }
      out += "'";
      return out;
    }
    case DialectPostgres:
    case DialectSqlite: return Quoted(text, "'", u'\'', "'");
    default: return text;
  }
}
}  // namespace XN

namespace XN {
namespace {
// Bytes given as hexadecimal digits, as the dialect's byte literal.
Str BytesText(Byte dialect, const Str &hex) {
  switch (dialect) {
    case DialectSqlServer: return Str("0x") + hex;
    case DialectMySql: return hex.length() ? Str("0x") + hex : Str("''");
    case DialectPostgres: return Str("E'\\\\x") + hex + "'";
    case DialectSqlite: return Str("x'") + hex + "'";
    default: return Str();
  }
}

// PostgreSQL's uuid text of a UID's 32 digits: groups 8-4-4-4-12, the bytes of the first three
// groups reversed (the UID's first three fields are little-endian).
Str UuidText(const Str &hex) {
  // Digit pairs of the stored text, counted from 1, in the order they are written; 0 ends a group.
  static constexpr Int Pairs[] = {4, 3, 2, 1, 0, 6, 5, 0, 8, 7, 0, 9, 10, 0, 11, 12, 13, 14, 15, 16};
  Str out = "'";
  for (Int pair : Pairs) {
    if (!pair) {
      out += '-';
      continue;
    }
    out += hex[pair * 2 - 2];
    out += hex[pair * 2 - 1];
  }
  out += "'";
  return out;
}
}  // namespace

Str SQL::entryText(const SQLValues::Entry &entry) const {
  switch (entry.kind) {
    case SQLValues::RAW: return entry.value;
    case SQLValues::TEXT: return valueText(entry.value);
    case SQLValues::ID:
      if (dialect_ == DialectPostgres) return UuidText(entry.value);
      return BytesText(dialect_, entry.value);
    case SQLValues::BYTES: return BytesText(dialect_, entry.value);
  }
  return Str();
}
}  // namespace XN
