#pragma once
// Character-level order and equality. Case-insensitive always means comparing the sort ranks
// of the character tables (never upper-casing); case-sensitive means comparing codes. In a
// mixed pair the byte is widened to its 16-bit character for codes and ranked through
// CharOrder8 for ranks; two bytes compare case-sensitively as raw (unsigned) bytes.
// Comparisons give the signed difference of the compared values.
#include <concepts>

#include "string/CharTables.h"

namespace XN {
template <typename T> concept CharUnit = std::same_as<T, Char> || std::same_as<T, Char8>;

inline UShort CharOrder(Char c) {
  CharTablesCheck();
  return CharOrder16[c];
}
inline UShort CharOrder(Char8 c) {
  CharTablesCheck();
  return CharOrder8[Byte(c)];
}

template <CharUnit A, CharUnit B> Int CompareCS(A a, B b) {
  if constexpr (sizeof(A) == 1 && sizeof(B) == 1) {
    return Int(Byte(a)) - Int(Byte(b));
  } else {
    CharTablesCheck();
    return Int(CharAs<Char>(a)) - Int(CharAs<Char>(b));
  }
}
template <CharUnit A, CharUnit B> Int CompareCI(A a, B b) { return Int(CharOrder(a)) - Int(CharOrder(b)); }
template <CharUnit A, CharUnit B> Int Compare(A a, B b, Bool case_sensitive) {
  return case_sensitive ? CompareCS(a, b) : CompareCI(a, b);
}

template <CharUnit A, CharUnit B> Bool EqualCS(A a, B b) { return CompareCS(a, b) == 0; }
template <CharUnit A, CharUnit B> Bool EqualCI(A a, B b) { return CompareCI(a, b) == 0; }
template <CharUnit A, CharUnit B> Bool Equal(A a, B b, Bool case_sensitive) {
  return Compare(a, b, case_sensitive) == 0;
}

// -1, 0 or 1 by code: the comparison callback for sorting arrays of Char.
inline Int CompareChar(const Char &a, const Char &b) { return a < b ? -1 : a > b ? 1 : 0; }
}  // namespace XN
