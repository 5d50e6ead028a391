#pragma once
// The text helpers of the diff engine (TextDiff.h) on Str: cutting, exact comparison, exact
// search and splitting. All comparisons are exact (by 16-bit code, case-sensitive). Lengths
// are Str lengths; results are new texts that the caller owns. Every search runs in linear
// time (DiffSearch.h). No shared state.
#include "memory/Memx.h"
#include "string/Str.h"

namespace XN {
// The first n characters; the whole text when n is negative or above the length.
Str StrLeft(const Str &s, Int n);
// The last n characters; the whole text when n is negative or above the length.
Str StrRight(const Str &s, Int n);
// Empty when start equals the length; else the characters from start, start clamped to
// [0, length].
Str StrMid(const Str &s, Int start);
// Empty when start equals the length; else from start clamped to [0, length], count
// characters, or the rest of the text when count is negative or too large.
Str StrMid(const Str &s, Int start, Int count);

// The same length and the same characters.
Bool StrEqual(const Str &a, const Str &b);
// Whether s holds t at position pos (false when t would reach outside s).
Bool StrHasAt(const Str &s, Int pos, const Str &t);

// A negative from counts back from the end (from + length). Then: -1 when the length is below
// from + t's length; from itself when t is empty; -1 when s is empty; else the first position
// at or after from (clamped to [0, length]) where t occurs, -1 when none.
Int StrFind(const Str &s, const Str &t, Int from);
// A negative from counts back from the end. Then: from when it equals the length and t is
// empty; -1 when from is outside [0, length - 1] or t is longer than s; else the highest start
// at or before min(length - t's length, from) where t occurs (for an empty t that start
// itself), -1 when none.
Int StrFindLast(const Str &s, const Str &t, Int from);

// The text cut at every separator character, the pieces in order in a new list (blocks of 32);
// with skip_empty, pieces of length 0 are left out.
Memx<Str> SplitList(const Str &text, Char separator, Bool skip_empty);

// Appends s to text, growing text's storage at least twofold when it must grow, so that a text
// built from many short pieces costs time linear in its length.
void AppendGrowing(Str &text, const Str &s);
}  // namespace XN
