/*
 * Finds patterns and single characters in 0-terminated texts by scanning from the left, and builds
 * cutting helpers on top. The pattern searches go through FindPattern and the character searches
 * through FindChar; both count skip down on accepted matches and give an index or -1. The public
 * functions turn that result into a Bool, an index or a pointer. A pointer result points into the
 * caller's own text, so it lasts only as long as that text does.
 */
#include "string/TextSearch.h"

#include "memory/Memt.h"
#include "string/CharCompare.h"
#include "string/CharType.h"
#include "string/TextCompare.h"
#include "string/TextCopy.h"

namespace XN {
namespace {
// The index of the accepted match of pattern after skip earlier ones, or -1 (also for an empty
// pattern). Candidates are the positions whose character has the rank of the pattern's first.
template <typename T, typename P> Int FindPattern(const T *text, const P *pattern, Int skip, Bool cs, Bool whole_words) {
  if (!text || !pattern || !*pattern) return -1;
  Int length = Length(pattern);
  // Each end is tested only if the pattern has a word character there. 'cat+' is refused in
  // 'xcat+' because of the x, but accepted in 'cat+s', since its own last character is no word
  // character.
  Bool before = whole_words && CharType(pattern[0]) == CT_WORD;
  Bool after = whole_words && CharType(pattern[length - 1]) == CT_WORD;
  UShort first = CharOrder(pattern[0]);
  for (Int i = 0; text[i]; i++) {
    // A cheap filter by rank; Equal then decides with cs, so a case-sensitive search still rejects
    // a candidate that differs only in case.
    if (CharOrder(text[i]) != first) continue;
    Int k = 0;
    while (k < length && Equal(text[i + k], pattern[k], cs)) k++;  // stops at the text's end
    if (k < length) continue;
    // The test for i > 0 keeps the read inside the text; a match at its start has nothing before
    // it.
    if (before && i > 0 && CharType(text[i - 1]) == CT_WORD) continue;
    // All length characters matched non-zero ones, so this index is at most that of the
    // terminator.
    if (after && CharType(text[i + length]) == CT_WORD) continue;
    // Only matches that passed the word tests use up skip. With skip 1 the first match sees 1 and
    // leaves 0, and the second is returned; a negative skip acts like 0.
    if (skip-- <= 0) return i;
  }
  return -1;
}

template <typename C> Int FindChar(const C *text, C c, Int skip) {
  if (!text || !c) return -1;
  // The order of the && matters: skip goes down only on an equal character. The comparison is
  // exact, so case always counts here.
  for (Int i = 0; text[i]; i++)
    if (text[i] == c && skip-- <= 0) return i;
  return -1;
}

template <typename T, typename P> Bool ContainsT(const T *text, const P *pattern, Bool cs, Bool whole_words) {
  if (!text || !pattern) return false;
  // The empty pattern is answered here because FindPattern gives -1 for it.
  return !*pattern || FindPattern(text, pattern, 0, cs, whole_words) >= 0;
}

// Tests the space-separated words of words one by one: All stops at the first missing one,
// Any at the first found one.
template <Bool All> Bool ContainsWords(CChar *text, CChar *words, Bool cs, Bool whole_words) {
  if (!text || !words) return false;
  Memt<Char> word;
  for (CChar *w = words;;) {
    while (*w == ' ') w++;
    // Reaching the end means no word decided the result earlier: all were found for All, none for
    // Any.
    if (!*w) return All;
    CChar *end = w;
    while (*end && *end != ' ') end++;
    Int n = Int(end - w);
    // One buffer serves each word in turn; the extra element holds the terminator that ContainsT
    // needs.
    word.setNum(n + 1);
    CopyN(word.data(), w, n);
    word[n] = 0;
    // One test serves both forms: for All a missing word gives false != true and returns false,
    // for Any a found word gives true != false and returns true.
    if (ContainsT(text, word.data(), cs, whole_words) != All) return !All;
    w = end;
  }
}

template <typename C> const C *SkipWhite(const C *text) {
  // Going through the unsigned type keeps a signed 8-bit character from being sign-extended: byte
  // 0xA0 is tested as 0x00A0, not 0xFFA0.
  if (text)
    while (WhiteChar(Char(std::make_unsigned_t<C>(*text)))) text++;
  return text;
}
}  // namespace

Bool Contains(CChar8 *text, CChar8 *pattern, Bool cs, Bool ww) { return ContainsT(text, pattern, cs, ww); }
Bool Contains(CChar *text, CChar *pattern, Bool cs, Bool ww) { return ContainsT(text, pattern, cs, ww); }
Bool Contains(CChar *text, CChar8 *pattern, Bool cs, Bool ww) { return ContainsT(text, pattern, cs, ww); }
Bool ContainsAll(CChar *text, CChar *words, Bool cs, Bool ww) { return ContainsWords<true>(text, words, cs, ww); }
Bool ContainsAny(CChar *text, CChar *words, Bool cs, Bool ww) { return ContainsWords<false>(text, words, cs, ww); }
Bool Has(CChar8 *text, Char8 c) { return FindChar(text, c, 0) >= 0; }
Bool Has(CChar *text, Char c) { return FindChar(text, c, 0) >= 0; }

Int TextPosI(CChar8 *text, CChar8 *pattern, Int skip, Bool cs, Bool ww) { return FindPattern(text, pattern, skip, cs, ww); }
Int TextPosI(CChar *text, CChar *pattern, Int skip, Bool cs, Bool ww) { return FindPattern(text, pattern, skip, cs, ww); }
CChar8 *TextPos(CChar8 *text, CChar8 *pattern, Int skip, Bool cs, Bool ww) {
  Int i = FindPattern(text, pattern, skip, cs, ww);
  return i < 0 ? nullptr : text + i;
}
CChar *TextPos(CChar *text, CChar *pattern, Int skip, Bool cs, Bool ww) {
  Int i = FindPattern(text, pattern, skip, cs, ww);
  return i < 0 ? nullptr : text + i;
}
Int TextPosI(CChar8 *text, Char8 c, Int skip) { return FindChar(text, c, skip); }
Int TextPosI(CChar *text, Char c, Int skip) { return FindChar(text, c, skip); }
CChar8 *TextPos(CChar8 *text, Char8 c, Int skip) {
  Int i = FindChar(text, c, skip);
  return i < 0 ? nullptr : text + i;
}
CChar *TextPos(CChar *text, Char c, Int skip) {
  Int i = FindChar(text, c, skip);
  return i < 0 ? nullptr : text + i;
}

Str TextBetween(const Str &text, const Str &start, const Str &end, Int skip, Bool cs, Bool ww) {
  Int s = TextPosI(text, start, skip, cs, ww);
  if (s < 0) return Str();
  // The search for end begins behind start, so the two cannot overlap. In 'a[b]c' with '[' and
  // ']', s is 1, from points at 'b]c', e is 1 and the result is 'b'.
  CChar *from = static_cast<CChar *>(text) + s + start.length();
  Int e = TextPosI(from, end, 0, cs, ww);
  Str between;
  // Covers both a missing end (-1) and an end directly after start (0).
  if (e <= 0) return between;
  between.reserve(e);
  for (Int i = 0; i < e; i++) between += from[i];  // the zero character appends nothing
  return between;
}

CChar8 *SkipStart(CChar8 *text, CChar8 *start) { return Starts(text, start) ? text + Length(start) : text; }
CChar *SkipStart(CChar *text, CChar *start) { return Starts(text, start) ? text + Length(start) : text; }
Str SkipStart(const Str &text, const Str &start) {
  // The casts select the pointer form; with the Str arguments themselves this call would choose
  // this same overload and recurse without end.
  return Str(SkipStart(static_cast<CChar *>(text), static_cast<CChar *>(start)));
}
Str SkipEnd(const Str &text, const Str &end) {
  Str out(text);
  if (Ends(text, end)) out.removeLast(end.length());
  return out;
}
CChar8 *SkipWhiteChars(CChar8 *text) { return SkipWhite(text); }
CChar *SkipWhiteChars(CChar *text) { return SkipWhite(text); }
Str SkipWhiteChars(const Str &text) { return Str(SkipWhite(static_cast<CChar *>(text))); }
}  // namespace XN
