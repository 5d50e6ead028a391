#pragma once
// Character classes, derived from the character flags: what a word, a space and a sign are
// for tokenising, whole-word search and cursor movement.
#include "base/Types.h"

namespace XN {
enum CHAR_TYPE : Byte {
  CT_OTHER = 0,  // control characters and whatever else is none of the below
  CT_WORD = 1,   // letters, digits and '_' (in the tutorial also every character from 128 up)
  CT_SPACE = 2,  // ' '
  CT_SIGN = 3,   // punctuation
};

Int CharType(Char c);
Int CharType(Char8 c);  // the class of the byte's 16-bit character

// Tab, LF, CR and space (no table involved).
constexpr Bool WhiteChar(Char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }
}  // namespace XN
