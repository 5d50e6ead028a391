#pragma once
// One-character lookups in the character tables: conversion between the two widths, case
// mapping, flags, and the values and names of a few characters. Each fills the tables first
// when they are not ready, except CharFlagFast, which is meant for inner loops.
#include "string/CharTables.h"
#include "string/Str.h"

namespace XN {
inline Char Char8To16(Char8 c) {
  CharTablesCheck();
  return Char8ToChar[Byte(c)];
}
inline Char8 Char16To8(Char c) {
  CharTablesCheck();
  return CharToChar8[c];
}

inline Char CaseDown(Char c) {
  CharTablesCheck();
  return CharLowerTable[c];
}
inline Char CaseUp(Char c) {
  CharTablesCheck();
  return CharUpperTable[c];
}
// A byte whose partner has no byte in the code page (ß, whose capital is U+1E9E) stays as it
// is rather than turning into '?'.
inline Char8 CaseOfByte(Char8 c, const Char *table) {
  CharTablesCheck();
  Char8 mapped = CharToChar8[table[Char8ToChar[Byte(c)]]];
  return mapped == '?' ? c : mapped;
}
inline Char8 CaseDown(Char8 c) { return CaseOfByte(c, CharLowerTable); }
inline Char8 CaseUp(Char8 c) { return CaseOfByte(c, CharUpperTable); }
// A new text of s's characters mapped through the case tables; capacity length + 1, no
// storage when s is empty.
Str CaseDown(const Str &s);
Str CaseUp(const Str &s);

inline Byte CharFlag(Char c) {
  CharTablesCheck();
  return CharFlagTable[c];
}
inline Byte CharFlag(Char8 c) {
  CharTablesCheck();
  return CharFlagTable[Char8ToChar[Byte(c)]];
}
// The flags of either character of a pair, without the ready test (for inner loops such as a
// font's pair spacing, which runs long after start-up).
inline Byte CharFlagFast(Char a, Char b) { return CharFlagTable[a] | CharFlagTable[b]; }
inline Byte CharFlagFast(Char8 a, Char8 b) {
  return CharFlagTable[Char8ToChar[Byte(a)]] | CharFlagTable[Char8ToChar[Byte(b)]];
}

// The value of a hexadecimal digit ('0'-'9', 'a'-'f', 'A'-'F'), -1 for any other character.
constexpr Int CharInt(Char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The display name of the two characters that key names spell out: "Space" and "Tilde" (for
// the grave accent key); null for every other character.
constexpr CChar8 *CharName(Char c) { return c == ' ' ? "Space" : c == '`' ? "Tilde" : nullptr; }
}  // namespace XN
