/*
 * Orders UIDs by their four words, the highest index deciding first.
 */
#include "platform/UID.h"

namespace XN {
const UID UIDZero{};

Int Compare(const UID &a, const UID &b) {
  for (Int w = 3; w >= 0; w--)
    if (a.i[w] != b.i[w]) return a.i[w] < b.i[w] ? -1 : 1;
  return 0;
}
}  // namespace XN
