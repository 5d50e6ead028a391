// Fuzzy matching: where a pattern fits a text best near an expected place, scored by errors and
// distance (the bit-parallel approximate search, with errors).
#include <algorithm>

#include "diff/DiffText.h"
#include "diff/TextDiff.h"

namespace XN {
namespace {
constexpr Int MaskBits = 32;  // the width of the search's bit masks, the longest pattern it takes

Int CompareChars(const Char &a, const Char &b) { return a < b ? -1 : a > b; }

// The alphabet's masks in key order, for lookups in the search's inner loop without the map's
// lock.
struct MaskTable {
  Char keys[MaskBits];
  UInt masks[MaskBits];
  Int count = 0;

  explicit MaskTable(TextDiff::Alphabet &alphabet) {
    alphabet.lock();
    for (Int i = 0; i < alphabet.elms() && count < MaskBits; i++, count++) {
      keys[count] = *alphabet.key(i);
      masks[count] = *alphabet[i];
    }
    alphabet.unlock();
  }
  UInt operator()(Char c) const {
    for (Int lo = 0, hi = count; lo < hi;) {
      Int mid = (lo + hi) / 2;
      if (keys[mid] == c) return masks[mid];
      if (keys[mid] < c) lo = mid + 1;
      else hi = mid;
    }
    return 0;
  }
};
}  // namespace

TextDiff::Alphabet::Alphabet() : Map<Char, UInt>(32, CompareChars) {}

void TextDiff::matchAlphabet(const Str &pattern, Alphabet &alphabet) const {
  alphabet.clear();
  Int n = pattern.length();
  for (Int i = 0; i < n; i++) {
    UInt *mask = alphabet.get(pattern[i]);
    if (n - i - 1 < MaskBits) *mask |= 1u << (n - i - 1);
  }
}

Dbl TextDiff::matchScore(Int errors, Int x, Int loc, const Str &pattern) const {
  Flt accuracy = Flt(errors) / Flt(pattern.length());
  Long proximity = Long(loc) - x;
  if (proximity < 0) proximity = -proximity;
  if (!match_distance) return proximity ? 1.0 : accuracy;
  return accuracy + Flt(proximity) / Flt(match_distance);
}

Int TextDiff::matchFind(const Str &text, const Str &pattern, Int loc) const {
  if (StrEqual(text, pattern)) return 0;
  if (!text.length()) return -1;
  if (loc < 0) loc = 0;
  if (loc > text.length()) loc = text.length();
  if (StrHasAt(text, loc, pattern)) return loc;
  return matchFuzzy(text, pattern, loc);
}

Int TextDiff::matchFuzzy(const Str &text, const Str &pattern, Int loc) const {
  Int plen = pattern.length(), tlen = text.length();
  if (!plen || plen > MaskBits) return -1;
  Alphabet alphabet;
  matchAlphabet(pattern, alphabet);
  MaskTable mask_of(alphabet);
  Dbl threshold = match_threshold;

  // An exact match near loc bounds the score any other match must beat.
  Int best = StrFind(text, pattern, loc);
  if (best != -1) {
    threshold = std::min(threshold, matchScore(0, best, loc, pattern));
    best = StrFindLast(text, pattern, Int(std::min(Long(loc) + plen, Long(0x7FFFFFFF))));
    if (best != -1) threshold = std::min(threshold, matchScore(0, best, loc, pattern));
  }

  UInt matchmask = 1u << (plen - 1);
  best = -1;
  Long bin_max = Long(plen) + tlen;
  Memc<UInt> row, last_row;  // bit j - 1 of entry j: the pattern's last characters match up to text j - 1
  for (Int d = 0; d < plen; d++) {
    // How far from loc a match with d errors can still score within the threshold.
    Long bin_min = 0, bin_mid = bin_max;
    while (bin_min < bin_mid) {
      if (matchScore(d, Int(std::min(Long(loc) + bin_mid, Long(0x7FFFFFFF))), loc, pattern) <= threshold) bin_min = bin_mid;
      else bin_max = bin_mid;
      bin_mid = (bin_max - bin_min) / 2 + bin_min;
    }
    bin_max = bin_mid;  // the next level reaches no further
    Long start = std::max(Long(1), loc - bin_mid + 1);
    Long finish = std::min(loc + bin_mid, Long(tlen)) + plen;
    row.clear();
    row.setNumZero(Int(finish + 2));
    row[Int(finish + 1)] = (1u << d) - 1;
    for (Long j = finish; j >= start; j--) {
      UInt char_match = j - 1 < tlen ? mask_of(text[Int(j - 1)]) : 0;
      UInt r = ((row[Int(j + 1)] << 1) | 1) & char_match;
      if (d) r |= (((last_row[Int(j + 1)] | last_row[Int(j)]) << 1) | 1) | last_row[Int(j + 1)];
      row[Int(j)] = r;
      if (!(r & matchmask)) continue;
      Dbl score = matchScore(d, Int(j - 1), loc, pattern);
      if (score > threshold) continue;
      threshold = score;
      best = Int(j - 1);
      if (best <= loc) break;  // nothing closer is left on this level
      start = std::max(Long(1), 2 * Long(loc) - best);
    }
    if (matchScore(d + 1, loc, loc, pattern) > threshold) break;  // more errors cannot score better
    Swap(row, last_row);
  }
  return best;
}
}  // namespace XN
