#include "math/Random.h"

#include <sys/random.h>

namespace XN {
void Random::fix() {
  if (!state[0] && !state[1]) state[0] = 1;
}

void Random::randomize() {
  Byte *p = reinterpret_cast<Byte *>(state);
  for (size_t got = 0; got < sizeof(state);) {
    ssize_t n = getrandom(p + got, sizeof(state) - got, 0);
    if (n <= 0) break;
    got += size_t(n);
  }
  fix();
}

ULong Random::next64() {
  ULong x = state[0], y = state[1];
  state[0] = y;
  x ^= x << 23;
  state[1] = x ^ y ^ (x >> 17) ^ (y >> 26);
  return state[1] + y;
}

static Random MakeGlobalRandom() {
  Random r;
  r.randomize();
  return r;
}
Random GlobalRandom = MakeGlobalRandom();
}  // namespace XN
