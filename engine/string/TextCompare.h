#pragma once
// Ordering and prefix/suffix tests of 0-terminated texts, in 8-bit and 16-bit forms. A null
// text is the empty text. Case-insensitive means comparing the sort ranks of the character
// tables (CharCompare.h), never upper-casing; a byte met together with a 16-bit character is
// widened through the code page.
//
// Three-way results are -1, 0 or 1. Null against null or against the empty text is 0; null
// against a non-empty text -1, and the other way 1.
#include "base/Types.h"

namespace XN {
// Character by character to the first difference; a text that is the start of the other sorts
// first.
Int Compare(CChar8 *a, CChar8 *b, Bool case_sensitive = false);
Int Compare(CChar8 *a, CChar *b, Bool case_sensitive = false);
Int Compare(CChar *a, CChar *b, Bool case_sensitive = false);
Int Compare(CChar *a, CChar8 *b, Bool case_sensitive = false);

// As Compare, but runs of digits are ordered by their length first, so 'img2' < 'img10' <
// 'img100' and 'x1' < 'x01' (leading zeros count as digits).
Int CompareNumber(CChar8 *a, CChar8 *b, Bool case_sensitive = false);
Int CompareNumber(CChar *a, CChar *b, Bool case_sensitive = false);

// As Compare, but '/' and '\' are equal and one trailing separator is ignored: 'a/b/' equals
// 'a\b', while 'a//' does not equal 'a'.
Int ComparePath(CChar8 *a, CChar8 *b, Bool case_sensitive = false);
Int ComparePath(CChar8 *a, CChar *b, Bool case_sensitive = false);
Int ComparePath(CChar *a, CChar *b, Bool case_sensitive = false);
Int ComparePath(CChar *a, CChar8 *b, Bool case_sensitive = false);

// Both rules together.
Int ComparePathNumber(CChar8 *a, CChar8 *b, Bool case_sensitive = false);
Int ComparePathNumber(CChar *a, CChar *b, Bool case_sensitive = false);

// Sorting callbacks over arrays of text pointers.
Int ComparePtrCI(CChar *const &a, CChar *const &b);
Int ComparePtrCS(CChar *const &a, CChar *const &b);
Int ComparePathPtrCI(CChar *const &a, CChar *const &b);
Int ComparePathPtrCS(CChar *const &a, CChar *const &b);

// Whether text begins with start (an empty start: yes; a null text or start: no). With
// whole_word, when start ends with a word character the text must not go on with one.
Bool Starts(CChar8 *text, CChar8 *start, Bool case_sensitive = false, Bool whole_word = false);
Bool Starts(CChar *text, CChar *start, Bool case_sensitive = false, Bool whole_word = false);
Bool Starts(CChar *text, CChar8 *start, Bool case_sensitive = false, Bool whole_word = false);

// Whether text ends with end.
Bool Ends(CChar8 *text, CChar8 *end, Bool case_sensitive = false);
Bool Ends(CChar *text, CChar *end, Bool case_sensitive = false);
Bool Ends(CChar *text, CChar8 *end, Bool case_sensitive = false);
}  // namespace XN
