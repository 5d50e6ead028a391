/*
 * Cuts, compares, searches and splits Str values. The cutters bring their ranges inside the text
 * before TextRange, which does not check them; the searches settle negative starts and empty
 * texts, then pass plain character ranges to DiffSearch.
 */
#include "diff/DiffText.h"

#include "diff/DiffSearch.h"
#include "memory/Memp.h"
#include "string/TextEdit.h"
#include "string/TextRef.h"

namespace XN {
namespace {
// count characters from start; the caller keeps both inside the text.
Str TextRange(const Str &s, Int start, Int count) {
  if (count <= 0) return Str();
  return Str(TextRef(static_cast<CChar *>(s) + start, count));
}
}  // namespace

Str StrLeft(const Str &s, Int n) { return n < 0 || n >= s.length() ? s : TextRange(s, 0, n); }

Str StrRight(const Str &s, Int n) { return n < 0 || n >= s.length() ? s : TextRange(s, s.length() - n, n); }

Str StrMid(const Str &s, Int start) { return StrMid(s, start, -1); }

Str StrMid(const Str &s, Int start, Int count) {
  Int length = s.length();
  if (start == length) return Str();
  if (start < 0) start = 0;
  if (start > length) start = length;
  Int rest = length - start;
  // Comparing count with rest avoids start + count, which could overflow: length 5, start 3 and
  // count 2147483647 give 2 characters.
  return TextRange(s, start, count < 0 || count > rest ? rest : count);
}

Bool StrEqual(const Str &a, const Str &b) {
  // Without the length test 'ab' would equal 'abc', whose common prefix is 2.
  return a.length() == b.length() && PrefixLength(a, a.length(), b, b.length()) == a.length();
}

Bool StrHasAt(const Str &s, Int pos, const Str &t) {
  if (pos < 0 || Long(pos) + t.length() > s.length()) return false;
  return PrefixLength(static_cast<CChar *>(s) + pos, t.length(), t, t.length()) == t.length();
}

Int StrFind(const Str &s, const Str &t, Int from) {
  Int length = s.length();
  if (from < 0) from += length;
  // The sum is taken as a Long because it can exceed an Int.
  if (length < Long(from) + t.length()) return -1;
  if (!t.length()) return from;
  if (!length) return -1;
  return FindForward(s, length, t, t.length(), from);
}

Int StrFindLast(const Str &s, const Str &t, Int from) {
  Int length = s.length();
  if (from < 0) from += length;
  if (from == length && !t.length()) return from;
  if (from < 0 || from >= length || t.length() > length) return -1;
  return FindBackward(s, length, t, t.length(), from);
}

Memx<Str> SplitList(const Str &text, Char separator, Bool skip_empty) {
  Memx<Str> list(32);
  Split(list, text, separator);
  // Runs from the end, so a removal moves only pieces already checked.
  if (skip_empty)
    for (Int i = list.elms() - 1; i >= 0; i--)
      if (!list[i].length()) list.removeValid(i, true);
  return list;
}

void AppendGrowing(Str &text, const Str &s) {
  Long needed = Long(text.length()) + s.length();
  if (needed >= text.capacity()) {
    // With capacity 100, length 90 and 20 more characters, needed is 110 and 200 is reserved. If
    // doubling would near the Int limit, only needed is requested.
    Long doubled = 2 * Long(text.capacity());
    Long reserve = needed > doubled ? needed : doubled;
    text.reserve(Int(reserve < 0x7FFFFFFE ? reserve : needed));
  }
  text += s;
}
}  // namespace XN
