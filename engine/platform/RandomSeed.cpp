// Seeding the generator from identifiers, and the global generator.
#include "base/InitOrder.h"
#include "math/Random.h"
#include "platform/UID.h"

namespace XN {
Random::Random(const UID &seed) : Random(seed.l[0], seed.l[1]) {}

void Random::randomize() { *this = Random(UID().randomize()); }

namespace {
Random SeededRandom() {
  Random random;
  random.randomize();
  return random;
}
}  // namespace

__attribute__((init_priority(InitRandom))) Random GlobalRandom = SeededRandom();
}  // namespace XN
