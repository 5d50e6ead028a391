#pragma once
// Texts made from texts: replacing, splitting, tokenising, line breaks and escapes.
#include "memory/Memc.h"
#include "memory/Memp.h"
#include "string/Str.h"

namespace XN {
// A copy of text with every occurrence of from replaced by to, walking from the start; replaced
// text is not searched again. An empty text or from gives a copy of text. With whole words, an
// occurrence must not have a word character before it (none counts at the start and right after
// a replacement) when from starts with one, nor after it when from ends with one.
Str Replace(const Str &text, const Str &from, const Str &to, Bool case_sensitive = false, Bool whole_words = false);
// A copy with every from replaced by to, or removed when to is 0.
Str Replace(const Str &text, Char from, Char to);
// The same in place; returns text (null stays null).
Char8 *Replace(Char8 *text, Char8 from, Char8 to);
Char *Replace(Char *text, Char from, Char to);

// Clears output and fills it with the pieces between separators: n separators always give
// n + 1 pieces ('' gives one empty piece, 'a,,b' gives 'a', '', 'b').
void Split(const Memp<Str> &output, const Str &text, Char separator);
Memc<Str> Split(const Str &text, Char separator);
// Clears output and fills it with the words (runs of word characters) and single punctuation
// characters of text; spaces, control characters and line breaks only separate.
// 'x=a_b+12' gives 'x', '=', 'a_b', '+', '12'.
void Tokenize(const Memp<Str> &output, const Str &text);

// A copy with CR LF line breaks: every LF becomes CR LF, and every CR and 0 is dropped.
Str FixNewLine(const Str &text);
// A copy in which 0, tab, LF and CR are written as \0, \t, \n and \r, and a backslash is put
// in front of every '"' and '\'.
Str EscapeText(const Str &text);
}  // namespace XN
