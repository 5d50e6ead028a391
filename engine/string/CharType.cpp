/*
 * Sorts characters into word, space, sign or other from their table flags.
 */
#include "string/CharType.h"

#include "string/CharTables.h"

namespace XN {
Int CharType(Char c) {
  CharTablesCheck();
  Byte flag = CharFlagTable[c];
  // Tested before the sign flag because '_' carries both and must count as a word character.
  if (flag & (CHAR_DIGIT10 | CHAR_LETTER)) return CT_WORD;
  if (flag & CHAR_SPACE) return CT_SPACE;
  if (flag & CHAR_SIGN) return CT_SIGN;
  return CT_OTHER;
}

Int CharType(Char8 c) {
  CharTablesCheck();
  return CharType(Char8ToChar[Byte(c)]);
}
}  // namespace XN
