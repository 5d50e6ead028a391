#include "diff/DiffSearch.h"

#include "memory/Memt.h"

namespace XN {
namespace {
// Element q: the length of the longest proper start of pattern[0..q] that also ends it. With
// Reverse the pattern is read from its end backwards.
template <Bool Reverse> void BuildFailures(CChar *pattern, Int length, MemtBase<Int> &fail) {
  auto at = [&](Int i) { return Reverse ? pattern[length - 1 - i] : pattern[i]; };
  fail.setNum(length);
  fail[0] = 0;
  for (Int q = 1, k = 0; q < length; q++) {
    while (k > 0 && at(q) != at(k)) k = fail[k - 1];
    if (at(q) == at(k)) k++;
    fail[q] = k;
  }
}
}  // namespace

Int PrefixLength(CChar *a, Int a_length, CChar *b, Int b_length) {
  Int n = a_length < b_length ? a_length : b_length, i = 0;
  while (i < n && a[i] == b[i]) i++;
  return i > 0 ? i : 0;
}

Int SuffixLength(CChar *a, Int a_length, CChar *b, Int b_length) {
  Int n = a_length < b_length ? a_length : b_length, i = 0;
  while (i < n && a[a_length - 1 - i] == b[b_length - 1 - i]) i++;
  return i > 0 ? i : 0;
}

Int FindForward(CChar *text, Int length, CChar *pattern, Int pattern_length, Int from) {
  if (length < 0) length = 0;
  if (from < 0) from = 0;
  if (pattern_length <= 0) return from <= length ? from : -1;
  if (Long(from) + pattern_length > length) return -1;
  Memt<Int, 1024> fail;
  BuildFailures<false>(pattern, pattern_length, fail);
  for (Int i = from, q = 0; i < length; i++) {
    while (q > 0 && text[i] != pattern[q]) q = fail[q - 1];
    if (text[i] == pattern[q] && ++q == pattern_length) return i - pattern_length + 1;
  }
  return -1;
}

Int FindBackward(CChar *text, Int length, CChar *pattern, Int pattern_length, Int last) {
  if (length < 0) length = 0;
  if (pattern_length <= 0) return last < 0 ? -1 : last < length ? last : length;
  if (pattern_length > length) return -1;
  if (last > length - pattern_length) last = length - pattern_length;
  if (last < 0) return -1;
  // The pattern read backwards, matched against the text read backwards from the end of the
  // highest allowed occurrence: the first full match is the highest start.
  Memt<Int, 1024> fail;
  BuildFailures<true>(pattern, pattern_length, fail);
  for (Int i = last + pattern_length - 1, q = 0; i >= 0; i--) {
    while (q > 0 && text[i] != pattern[pattern_length - 1 - q]) q = fail[q - 1];
    if (text[i] == pattern[pattern_length - 1 - q] && ++q == pattern_length) return i;
  }
  return -1;
}

Int OverlapLength(CChar *a, Int a_length, CChar *b, Int b_length) {
  if (a_length <= 0 || b_length <= 0) return 0;
  // Only the last characters of a and the first of b that both have can overlap.
  if (a_length > b_length) {
    a += a_length - b_length;
    a_length = b_length;
  } else {
    b_length = a_length;
  }
  // b matched along a: the matched length after a's last character is the overlap.
  Memt<Int, 1024> fail;
  BuildFailures<false>(b, b_length, fail);
  Int q = 0;
  for (Int i = 0; i < a_length; i++) {
    while (q > 0 && (q == b_length || a[i] != b[q])) q = fail[q - 1];
    if (a[i] == b[q]) q++;
  }
  return q;
}

void PrefixLengths(CChar *pattern, Int pattern_length, CChar *text, Int text_length, Memc<Int> &lengths) {
  if (pattern_length < 0) pattern_length = 0;
  if (text_length < 0) text_length = 0;
  // z[i]: the common prefix of the pattern and the pattern from i.
  Memc<Int> z;
  z.setNum(pattern_length);
  if (pattern_length) z[0] = pattern_length;
  for (Int i = 1, l = 0, r = 0; i < pattern_length; i++) {
    Int k = i < r ? (z[i - l] < r - i ? z[i - l] : r - i) : 0;
    while (i + k < pattern_length && pattern[k] == pattern[i + k]) k++;
    z[i] = k;
    if (i + k > r) l = i, r = i + k;
  }
  // The same along the text, reusing the window [l, r) of text that matches the pattern's start.
  lengths.setNum(text_length + 1);
  lengths[text_length] = 0;
  for (Int j = 0, l = 0, r = 0; j < text_length; j++) {
    Int k = j < r ? (z[j - l] < r - j ? z[j - l] : r - j) : 0;
    while (j + k < text_length && k < pattern_length && text[j + k] == pattern[k]) k++;
    lengths[j] = k;
    if (j + k > r) l = j, r = j + k;
  }
}
}  // namespace XN
