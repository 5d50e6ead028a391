#pragma once
// The process-wide character tables behind every width conversion, case mapping,
// case-insensitive order and character class of the engine. They are filled once by a static
// initialiser before the program's entry point, from the 8-bit code page chosen then (see
// CodePages.h), and only read afterwards; code that may run before that initialiser (other
// static initialisers) calls CharTablesCheck first, which fills them when they are not ready.
//
// The editor's tables differ in four points: its case-insensitive ranks (grave accent, tab and
// a gap-free letter run), its letter rule (the C library's iswalpha in the C.UTF-8 locale plus
// the case pairs, in place of "every code from 128 up"), three more signs (U+2022, U+2026,
// U+2605), and a byte whose conversion gives U+30FB standing for itself as an unconvertible
// byte does (no byte of the two built-in code pages gives U+30FB).
#include "base/Types.h"
#include "string/CodePages.h"

namespace XN {
// Character flags (bits of CharFlagTable).
enum CHAR_FLAG : Byte {
  CHAR_DIGIT2 = 0x01,     // '0' and '1'
  CHAR_DIGIT10 = 0x02,    // '0' to '9'
  CHAR_DIGIT16 = 0x04,    // '0' to '9', 'a' to 'f', 'A' to 'F'
  CHAR_SIGN = 0x08,       // the 32 ASCII punctuation characters
  CHAR_LETTER = 0x10,     // characters with a case partner, '_', and (tutorial) every code from 128
  CHAR_UPPER = 0x20,      // characters whose lower-case partner differs from them
  CHAR_SPACE = 0x40,      // ' ' only
  CHAR_HALF_KERN = 0x80,  // every character that is not a letter, and '_'
};

extern Char Char8ToChar[256];        // 16-bit character of each byte
extern Char8 CharToChar8[65536];     // byte of each 16-bit character; '?' where there is none
extern Char CharLowerTable[65536];   // lower-case partner (the character itself when it has none)
extern Char CharUpperTable[65536];   // upper-case partner (the character itself when it has none)
extern UShort CharOrder16[65536];    // case-insensitive sort rank of each 16-bit character
extern UShort CharOrder8[256];       // sort rank of each byte's character
extern Byte CharFlagTable[65536];    // CHAR_FLAG bits
extern Bool CharTablesReady;         // the tables have been filled

// Fills the tables for the code page chosen at start-up (StartupCodePage) and sets
// CharTablesReady.
void InitCharTables();
// Fills the tables again for the given code page. For a program that learns its interface
// language after start-up (and for tests): call it before any other thread reads the tables.
void InitCharTables(CodePage code_page);
// The code page the tables were last filled from.
CodePage CharTablesCodePage();

inline void CharTablesCheck() {
  if (!CharTablesReady) InitCharTables();
}

// One character converted to the width To through the tables, without the ready test: for
// loops that have called CharTablesCheck once. The same width passes through unchanged.
template <typename To> inline To CharAs(Char8 c) {
  if constexpr (sizeof(To) == 1) return c;
  else return Char8ToChar[Byte(c)];
}
template <typename To> inline To CharAs(Char c) {
  if constexpr (sizeof(To) == 2) return c;
  else return CharToChar8[c];
}
}  // namespace XN
