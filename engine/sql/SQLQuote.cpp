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
      Str out = "'";
      for (Int i = 0; i < text.length(); i++) {
        const Char c = text[i];
        if (c == u'\\') out += "\\\\";
        else if (c == u'\'') out += "\\'";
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
