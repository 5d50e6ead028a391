/*
 * Splits and quotes command-line text as two inverse operations: what AppendQuotedArg writes,
 * SplitCommandArgs reads back unchanged. Both depend on counting the backslashes directly before a
 * double quote, so a change to that rule must be made in both.
 */
#include "platform/CommandArgs.h"

#include "memory/Memc.h"
#include "string/Str.h"

namespace XN {
void SplitCommandArgs(const Str &text, Memc<Str> &args) {
  args.clear();
  Int i = 0, length = text.length();
  for (;;) {
    while (i < length && (text[i] == ' ' || text[i] == '\t')) i++;
    if (i >= length) return;
    Str &arg = args.New();
    Bool quoted = false;
    while (i < length && (quoted || (text[i] != ' ' && text[i] != '\t'))) {
      Char c = text[i];
      if (c == '\\') {
        Int slashes = 0;
        while (i < length && text[i] == '\\') slashes++, i++;
        if (text[i] != '"') {
          for (; slashes; slashes--) arg += '\\';
          continue;
        }
        for (Int k = slashes / 2; k; k--) arg += '\\';
        if (slashes & 1) {
          arg += '"';
          i++;
        }
        continue;  // an even run leaves the quote to be read as a quote
      }
      if (c == '"') {
        if (quoted && text[i + 1] == '"') {
          arg += '"';
          i += 2;
          continue;
        }
        quoted = !quoted;
        i++;
        continue;
      }
      arg += c;
      i++;
    }
  }
}

Bool AppendQuotedArg(Str &out, const Str &value) {
  for (Int i = 0; i < value.length(); i++)
    if (value[i] < 32) return false;
  out += '"';
  Int slashes = 0;
  for (Int i = 0; i < value.length(); i++) {
    Char c = value[i];
    if (c == '"') {
      // The value's own backslashes are already copied, so slashes + 1 more make 2n + 1: one
      // before the quote becomes three, read back as one backslash and a literal quote.
      for (Int k = 0; k <= slashes; k++) out += '\\';
    }
    slashes = c == '\\' ? slashes + 1 : 0;
    out += c;
  }
  for (; slashes; slashes--) out += '\\';
  out += '"';
  return true;
}
}  // namespace XN
