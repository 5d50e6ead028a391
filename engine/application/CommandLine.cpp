/*
 * Joins an argument list into one command-line text and cuts the program's name off such a text.
 * The cut leaves the quoting of the remaining arguments as it is.
 */
#include "application/CommandLine.h"

#include "string/Str.h"
#include "string/Utf8.h"

namespace XN {
namespace {
// Backslashes alone need no quotes, since they are literal unless a double quote follows them.
Bool NeedsQuotes(const Str &arg) {
  if (!arg.length()) return true;
  for (Int i = 0; i < arg.length(); i++)
    if (arg[i] == ' ' || arg[i] == '\t' || arg[i] == '\n' || arg[i] == '\v' || arg[i] == '"') return true;
  return false;
}

// Holds back each run of backslashes until the next character shows whether it must be doubled:
// x\"y becomes "x\\\"y".
void AppendQuoted(Str &text, const Str &arg) {
  text += '"';
  Int backslashes = 0;
  for (Int i = 0; i < arg.length(); i++) {
    Char c = arg[i];
    if (c == '\\') {
      backslashes++;
      continue;
    }
    // Backslashes before a quote escape it, so they are doubled and the quote escaped.
    for (Int b = backslashes * (c == '"' ? 2 : 1); b > 0; b--) text += '\\';
    backslashes = 0;
    if (c == '"') text += '\\';
    text += c;
  }
  for (Int b = backslashes * 2; b > 0; b--) text += '\\';  // before the closing quote
  text += '"';
}
}  // namespace

Str CommandLineText(Int argc, CChar8 *const *argv) {
  Str text;
  for (Int i = 0; i < argc; i++) {
    if (i) text += ' ';
    Str arg = FromUTF8(argv[i]);
    if (NeedsQuotes(arg)) AppendQuoted(text, arg);
    else text += arg;
  }
  return text;
}

Str CommandLineArguments(CChar *command) {
  if (!command) return Str();
  CChar *start;
  if (command[0] == '"') {
    CChar *quote = command + 1;
    while (*quote && *quote != '"') quote++;
    if (!*quote) return Str();
    // For "a b" x the arguments start at x; when nothing follows the quote, start is the
    // terminator and the result is empty.
    start = quote + (quote[1] == ' ' ? 2 : 1);
  } else {
    CChar *blank = command;
    while (*blank && *blank != ' ') blank++;
    if (!*blank) return Str();
    start = blank + 1;
  }
  return Str(start);
}
}  // namespace XN
