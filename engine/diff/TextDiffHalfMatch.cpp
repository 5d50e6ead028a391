// The half match: a common substring at least half as long as the longer text, around which a
// diff can be split (quickly, though not always into the shortest diff).
#include "diff/DiffSearch.h"
#include "diff/DiffText.h"
#include "diff/TextDiff.h"

namespace XN {
namespace {
struct HalfMatchFound {
  Bool found = false;
  Str long_start, long_end, short_start, short_end, middle;
};

// The longest text around an occurrence of the seed long[i, i + long/4) in short: for each
// occurrence j the common prefix of long and short from i and j plus the common suffix before
// them; the first best one wins. Nothing unless it is at least half as long as long.
//
// Every occurrence is a start j whose common prefix with long from i reaches the seed's
// length, so the prefix lengths for all j (one linear pass) find the occurrences too, and the
// suffix lengths for all j come from the same pass over both texts reversed: linear time even
// for texts with overlapping occurrences everywhere.
HalfMatchFound HalfMatchAt(const Str &longer, const Str &shorter, Int i) {
  HalfMatchFound result;
  Int L = longer.length(), S = shorter.length(), seed = L / 4;
  if (seed > L - i) seed = L - i;
  CChar *l = longer, *s = shorter;
  if (FindForward(s, S, l + i, seed, 0) < 0) return result;  // the usual case: the seed is not there
  Memc<Int> prefix, suffix;
  PrefixLengths(l + i, L - i, s, S, prefix);
  Memc<Char> long_back, short_back;  // long before i, and short, both reversed
  long_back.setNum(i);
  for (Int k = 0; k < i; k++) long_back[k] = l[i - 1 - k];
  short_back.setNum(S);
  for (Int k = 0; k < S; k++) short_back[k] = s[S - 1 - k];
  PrefixLengths(long_back.data(), i, short_back.data(), S, suffix);  // suffix[S - j]: before j

  Int best = 0, best_j = 0, best_prefix = 0, best_suffix = 0;
  for (Int j = 0; j + seed <= S; j++) {
    if (prefix[j] < seed) continue;
    Int p = prefix[j], q = suffix[S - j];
    if (best < p + q) {
      best = p + q;
      best_j = j;
      best_prefix = p;
      best_suffix = q;
    }
  }
  if (Long(best) * 2 < L) return result;
  result.found = true;
  result.middle = StrMid(shorter, best_j - best_suffix, best);
  result.long_start = StrLeft(longer, i - best_suffix);
  result.long_end = StrMid(longer, i + best_prefix);
  result.short_start = StrLeft(shorter, best_j - best_suffix);
  result.short_end = StrMid(shorter, best_j + best_prefix);
  return result;
}
}  // namespace

Bool TextDiff::diffHalfMatch(const Str &text1, const Str &text2, HalfMatch &match) const {
  if (!(timeout > 0)) return false;  // without a time limit only the shortest diff will do
  Bool first_longer = text1.length() > text2.length();
  const Str &longer = first_longer ? text1 : text2, &shorter = first_longer ? text2 : text1;
  Int L = longer.length();
  if (L < 4 || Long(shorter.length()) * 2 < L) return false;
  HalfMatchFound hm1 = HalfMatchAt(longer, shorter, (L + 3) / 4);  // seed in the second quarter
  HalfMatchFound hm2 = HalfMatchAt(longer, shorter, (L + 1) / 2);  // seed in the third quarter
  if (!hm1.found && !hm2.found) return false;
  HalfMatchFound &hm = !hm2.found || (hm1.found && hm1.middle.length() > hm2.middle.length()) ? hm1 : hm2;
  if (first_longer) {
    Swap(match.source_start, hm.long_start);
    Swap(match.source_end, hm.long_end);
    Swap(match.target_start, hm.short_start);
    Swap(match.target_end, hm.short_end);
  } else {
    Swap(match.source_start, hm.short_start);
    Swap(match.source_end, hm.short_end);
    Swap(match.target_start, hm.long_start);
    Swap(match.target_end, hm.long_end);
  }
  Swap(match.middle, hm.middle);
  return true;
}
}  // namespace XN
