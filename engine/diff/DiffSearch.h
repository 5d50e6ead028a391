#pragma once
// Exact comparisons and searches over ranges of 16-bit characters, the building blocks of the
// text diff engine (TextDiff.h). Each runs in time linear in the lengths it is given, so texts
// made to be hard (long runs of one character, many near-matches) cannot make a diff step
// quadratic where the algorithm is not. A range is a pointer and a length; a length of 0 (or
// below) is the empty range, whatever the pointer. Searches that need a table take one Int per
// pattern character for the call. No shared state: any thread may call them.
#include "base/Types.h"
#include "memory/Memc.h"

namespace XN {
// A position or length computed in 64 bits, clamped to the Int range.
constexpr Int ClampToInt(Long v) { return v < -0x7FFFFFFF - 1 ? -0x7FFFFFFF - 1 : v > 0x7FFFFFFF ? 0x7FFFFFFF : Int(v); }

// The number of leading (PrefixLength) or trailing (SuffixLength) positions, up to the shorter
// length, at which both ranges hold the same character.
Int PrefixLength(CChar *a, Int a_length, CChar *b, Int b_length);
Int SuffixLength(CChar *a, Int a_length, CChar *b, Int b_length);

// The lowest start at or after from (a negative from counts as 0) at which pattern occurs in
// text, or -1. An empty pattern occurs at from itself when from is at most the length.
Int FindForward(CChar *text, Int length, CChar *pattern, Int pattern_length, Int from);
// The highest start at or before last at which pattern occurs in text, or -1; a last beyond
// length - pattern_length counts as that. An empty pattern occurs at min(last, length) when
// that is not negative.
Int FindBackward(CChar *text, Int length, CChar *pattern, Int pattern_length, Int last);

// The length of the longest end of a that is also a start of b (0 when either is empty).
Int OverlapLength(CChar *a, Int a_length, CChar *b, Int b_length);

// lengths gets text_length + 1 elements: element j is PrefixLength(pattern, text from j), and
// the last one is 0.
void PrefixLengths(CChar *pattern, Int pattern_length, CChar *text, Int text_length, Memc<Int> &lengths);
}  // namespace XN
