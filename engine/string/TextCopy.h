#pragma once
// Lengths of texts and bounded copies into fixed character buffers.
#include <concepts>
#include <string>

#include "base/Types.h"

namespace XN {
// The number of characters before the terminating 0; 0 for null. (A text longer than an Int can
// count gives the largest Int.)
template <typename C>
  requires std::same_as<C, Char8> || std::same_as<C, Char>
Int Length(const C *text) {
  if (!text) return 0;
  size_t length = std::char_traits<C>::length(text);
  return length < 0x7FFFFFFF ? Int(length) : 0x7FFFFFFF;
}

// Copies src (null = empty) into dest, which holds size characters: at most size - 1
// characters and a terminating 0. 16-bit text is narrowed into an 8-bit buffer through the
// code page ('?' for what it lacks), 8-bit text widened into a 16-bit one. Nothing happens for
// a null dest or size <= 0. Returns dest.
Char8 *Set(Char8 *dest, CChar8 *src, Int size);
Char8 *Set(Char8 *dest, CChar *src, Int size);
Char *Set(Char *dest, CChar8 *src, Int size);
Char *Set(Char *dest, CChar *src, Int size);
// The same copy; returns the number of characters copied.
Int SetReturnLength(Char8 *dest, CChar8 *src, Int size);
Int SetReturnLength(Char *dest, CChar *src, Int size);
}  // namespace XN
