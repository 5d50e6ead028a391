#include "string/TextCompare.h"

#include "string/CharCompare.h"
#include "string/CharType.h"
#include "string/PathFolders.h"
#include "string/TextCopy.h"

namespace XN {
namespace {
constexpr Bool Digit(Char c) { return c >= '0' && c <= '9'; }
constexpr Int Sign(Int x) { return x < 0 ? -1 : x > 0 ? 1 : 0; }

// The one walk behind the four orderings. At the first position where the codes differ:
// Number compares the digit runs from there (longer runs sort after), Path lets separators
// match and a last trailing separator end the text; then the characters' order decides, and
// characters of equal rank (case-insensitive 'a' and 'A') let the walk go on.
template <Bool Number, Bool IsPath, typename A, typename B> Int Walk(const A *a, const B *b, Bool case_sensitive) {
  const A no_a = 0;
  const B no_b = 0;
  if (!a) a = &no_a;  // a null text is the empty text, under the path rules too ("/" equals it)
  if (!b) b = &no_b;
  for (Int i = 0;; i++) {
    A ca = a[i];
    B cb = b[i];
    if (EqualCS(ca, cb)) {
      if (!ca) return 0;
      continue;
    }
    if constexpr (Number) {
      if ((Digit(ca) && Digit(cb)) || (i > 0 && Digit(a[i - 1]) && Digit(b[i - 1]))) {
        for (Int j = i;; j++) {
          if (!Digit(a[j])) {
            if (Digit(b[j])) return -1;
            break;  // runs of the same length: the characters decide
          }
          if (!Digit(b[j])) return 1;
        }
      }
    }
    if constexpr (IsPath) {
      if (PathSeparator(ca) && PathSeparator(cb)) continue;
      if ((PathSeparator(ca) && !a[i + 1] && !cb) || (PathSeparator(cb) && !b[i + 1] && !ca)) return 0;
    }
    if (Int d = Compare(ca, cb, case_sensitive)) return Sign(d);
  }
}

template <typename T, typename S> Bool StartsWith(const T *text, const S *start, Bool case_sensitive, Bool whole_word) {
  if (!text || !start) return false;
  if (!*start) return true;
  Int i = 0;
  for (; start[i]; i++)
    if (!Equal(text[i], start[i], case_sensitive)) return false;  // also where text ends
  return !whole_word || CharType(start[i - 1]) != CT_WORD || CharType(text[i]) != CT_WORD;
}

template <typename T, typename E> Bool EndsWith(const T *text, const E *end, Bool case_sensitive) {
  Int lt = Length(text), le = Length(end);
  return lt >= le && Walk<false, false>(text ? text + (lt - le) : text, end, case_sensitive) == 0;
}
}  // namespace

Int Compare(CChar8 *a, CChar8 *b, Bool cs) { return Walk<false, false>(a, b, cs); }
Int Compare(CChar8 *a, CChar *b, Bool cs) { return Walk<false, false>(a, b, cs); }
Int Compare(CChar *a, CChar *b, Bool cs) { return Walk<false, false>(a, b, cs); }
Int Compare(CChar *a, CChar8 *b, Bool cs) { return Walk<false, false>(a, b, cs); }
Int CompareNumber(CChar8 *a, CChar8 *b, Bool cs) { return Walk<true, false>(a, b, cs); }
Int CompareNumber(CChar *a, CChar *b, Bool cs) { return Walk<true, false>(a, b, cs); }
Int ComparePath(CChar8 *a, CChar8 *b, Bool cs) { return Walk<false, true>(a, b, cs); }
Int ComparePath(CChar8 *a, CChar *b, Bool cs) { return Walk<false, true>(a, b, cs); }
Int ComparePath(CChar *a, CChar *b, Bool cs) { return Walk<false, true>(a, b, cs); }
Int ComparePath(CChar *a, CChar8 *b, Bool cs) { return Walk<false, true>(a, b, cs); }
Int ComparePathNumber(CChar8 *a, CChar8 *b, Bool cs) { return Walk<true, true>(a, b, cs); }
Int ComparePathNumber(CChar *a, CChar *b, Bool cs) { return Walk<true, true>(a, b, cs); }

Int ComparePtrCI(CChar *const &a, CChar *const &b) { return Compare(a, b, false); }
Int ComparePtrCS(CChar *const &a, CChar *const &b) { return Compare(a, b, true); }
Int ComparePathPtrCI(CChar *const &a, CChar *const &b) { return ComparePath(a, b, false); }
Int ComparePathPtrCS(CChar *const &a, CChar *const &b) { return ComparePath(a, b, true); }

Bool Starts(CChar8 *text, CChar8 *start, Bool cs, Bool ww) { return StartsWith(text, start, cs, ww); }
Bool Starts(CChar *text, CChar *start, Bool cs, Bool ww) { return StartsWith(text, start, cs, ww); }
Bool Starts(CChar *text, CChar8 *start, Bool cs, Bool ww) { return StartsWith(text, start, cs, ww); }

Bool Ends(CChar8 *text, CChar8 *end, Bool cs) { return EndsWith(text, end, cs); }
Bool Ends(CChar *text, CChar *end, Bool cs) { return EndsWith(text, end, cs); }
Bool Ends(CChar *text, CChar8 *end, Bool cs) { return EndsWith(text, end, cs); }
}  // namespace XN
