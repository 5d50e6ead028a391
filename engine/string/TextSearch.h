#pragma once
// Searching 0-terminated texts and skipping over parts of them, in 8-bit and 16-bit forms.
// Case-insensitive means comparing sort ranks (CharCompare.h). With whole words asked, a match
// must not have a word character (CT_WORD: letters, digits, '_') right before it when the
// pattern starts with a word character, nor right after it when the pattern ends with one; a
// pattern with word characters at neither end ('+') matches anywhere.
#include "string/Str.h"

namespace XN {
// Whether pattern occurs in text; an empty pattern does, a null text or pattern does not.
Bool Contains(CChar8 *text, CChar8 *pattern, Bool case_sensitive = false, Bool whole_words = false);
Bool Contains(CChar *text, CChar *pattern, Bool case_sensitive = false, Bool whole_words = false);
Bool Contains(CChar *text, CChar8 *pattern, Bool case_sensitive = false, Bool whole_words = false);
// Whether every (All) or at least one (Any) of the space-separated words occurs in text; empty
// words are skipped, so no words at all give true and false. A null text or words give false.
Bool ContainsAll(CChar *text, CChar *words, Bool case_sensitive = false, Bool whole_words = false);
Bool ContainsAny(CChar *text, CChar *words, Bool case_sensitive = false, Bool whole_words = false);
// Whether the character occurs in text; the character 0 never does.
Bool Has(CChar8 *text, Char8 c);
Bool Has(CChar *text, Char c);

// Index of the occurrence of pattern found after skipping skip earlier ones, or -1; occurrences
// may overlap ('aa' in 'aaaa' with skip 1 is at 1). An empty pattern has no position. TextPos
// gives a pointer to it, or null.
Int TextPosI(CChar8 *text, CChar8 *pattern, Int skip = 0, Bool case_sensitive = false, Bool whole_words = false);
Int TextPosI(CChar *text, CChar *pattern, Int skip = 0, Bool case_sensitive = false, Bool whole_words = false);
CChar8 *TextPos(CChar8 *text, CChar8 *pattern, Int skip = 0, Bool case_sensitive = false, Bool whole_words = false);
CChar *TextPos(CChar *text, CChar *pattern, Int skip = 0, Bool case_sensitive = false, Bool whole_words = false);
// Index of the skip-th occurrence (from 0) of the character, or -1; pointer forms as above.
Int TextPosI(CChar8 *text, Char8 c, Int skip = 0);
Int TextPosI(CChar *text, Char c, Int skip = 0);
CChar8 *TextPos(CChar8 *text, Char8 c, Int skip = 0);
CChar *TextPos(CChar *text, Char c, Int skip = 0);

// The characters between the skip-th occurrence of start and the next occurrence of end after
// it; empty when either is missing.
Str TextBetween(const Str &text, const Str &start, const Str &end, Int skip = 0, Bool case_sensitive = false,
                Bool whole_words = false);

// The position after start when text begins with it (case-insensitive), else text; a null
// text or start gives text.
CChar8 *SkipStart(CChar8 *text, CChar8 *start);
CChar *SkipStart(CChar *text, CChar *start);
Str SkipStart(const Str &text, const Str &start);
// A copy of text without end when it ends with it (case-insensitive), else a copy of text.
Str SkipEnd(const Str &text, const Str &end);
// The first position that is not a tab, line feed, carriage return or space (null stays null).
CChar8 *SkipWhiteChars(CChar8 *text);
CChar *SkipWhiteChars(CChar *text);
Str SkipWhiteChars(const Str &text);
}  // namespace XN
