/*
 * Maps whole texts to lower or upper case, one character to one character, so the length never
 * changes.
 */
#include "string/CharHelpers.h"

namespace XN {
namespace {
void MapChars(Char *dest, const Str &s, const Char *table) {
  CharTablesCheck();
  const Char *src = s;
  // An empty text runs no iteration, so dest is not touched then.
  for (Int i = s.length() - 1; i >= 0; i--) dest[i] = table[src[i]];
}
}  // namespace

Str CaseDown(const Str &s) {
  Str result;
  MapChars(result.setExactLength(s.length()), s, CharLowerTable);
  return result;
}

Str CaseUp(const Str &s) {
  Str result;
  MapChars(result.setExactLength(s.length()), s, CharUpperTable);
  return result;
}
}  // namespace XN
