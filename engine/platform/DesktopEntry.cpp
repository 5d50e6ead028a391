/*
 * Builds desktop entry lines in two layers of escaping. DesktopExecArgument quotes one argument,
 * and DesktopLine then runs the whole value through DesktopString, so callers must not apply that
 * second escape themselves.
 */
#include "platform/DesktopEntry.h"

namespace XN {
Str8 DesktopString(const Str8 &text) {
  Str8 out;
  out.reserve(2 * text.length());
  for (Int i = 0; i < text.length(); i++) {
    switch (Char8 c = text[i]) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case ' ': out += i ? " " : "\\s"; break;
      default: out += c;
    }
  }
  return out;
}

Str8 DesktopExecArgument(const Str8 &text) {
  Str8 out;
  out.reserve(2 * text.length() + 2);
  out += '"';
  for (Int i = 0; i < text.length(); i++) {
    Char8 c = text[i];
    // For a$b this gives a\$b in quotes, which DesktopLine later turns into a\\$b.
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    if (c == '%') out += '%';
    out += c;
  }
  out += '"';
  return out;
}

Str8 DesktopLine(CChar8 *key, const Str8 &value) {
  Str8 line;
  if (!value.length()) return line;
  line = key;
  line += '=';
  line += DesktopString(value);
  line += '\n';
  return line;
}
}  // namespace XN
