// "PHMT" physics material files over arbitrary bytes: a material that loads holds values in
// their ranges and saves to a file that loads back to the same values; one that does not load
// holds the defaults. The first byte picks the version put behind the magic.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "file/File.h"
#include "physics/PhysicsMaterial.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (!size) return 0;
  std::vector<uint8_t> stream = {'P', 'H', 'M', 'T', uint8_t(data[0] % 3)};
  stream.insert(stream.end(), data + 1, data + size);
  File f(stream.data(), Int(stream.size()));
  PhysicsMaterial m;
  if (!m.load(f)) {
    if (m.bounciness() != 0 || m.frictionStatic() != 0 || m.density() != 1) std::abort();
    return 0;
  }
  if (!(m.bounciness() >= 0 && m.bounciness() <= 1)) std::abort();
  for (Flt v : {m.frictionStatic(), m.frictionDynamic(), m.density(), m.damping(), m.adamping()})
    if (!std::isfinite(v) || v < 0) std::abort();
  File saved;
  saved.writeMem();
  if (!m.save(saved) || !saved.pos(0)) std::abort();
  PhysicsMaterial again;
  if (!again.load(saved) || again.bounciness() != m.bounciness() || again.frictionStatic() != m.frictionStatic() ||
      again.frictionDynamic() != m.frictionDynamic() || again.density() != m.density() || again.damping() != m.damping() ||
      again.adamping() != m.adamping())
    std::abort();
  return 0;
}
