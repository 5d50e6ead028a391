// RandomizeOrder (Memory.h): the elements shuffled with draws from GlobalRandom.
#include "math/Random.h"
#include "memory/Memory.h"

namespace XN {
void RandomizeOrder(Ptr data, Int elms, Int elm_size) {
  Bool swap = data && elm_size > 0;
  Byte *d = static_cast<Byte *>(data);
  for (Int i = 0; i < elms - 1; i++) {
    Int j = GlobalRandom.range(i, elms - 1);
    if (swap && i != j) Swap(d + Long(i) * elm_size, d + Long(j) * elm_size, elm_size);
  }
}
}  // namespace XN
