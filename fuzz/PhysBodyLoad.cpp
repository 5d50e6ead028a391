// Physical body files over arbitrary bytes, behind a magic and a body version chosen by the first
// byte: a refused file leaves the body cleared; a loaded one has parts of known types, and saves
// to bytes that load and save again unchanged. (No physics object: nothing is cooked, and
// material names find no material.)
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "file/File.h"
#include "physics/PhysBody.h"

namespace {
std::vector<uint8_t> PhysBodyFuzzSaved(const XN::PhysBody &body) {
  XN::File f;
  f.writeMem();
  if (!body.save(f) || !f.ok()) std::abort();
  return std::vector<uint8_t>(f.memData(), f.memData() + f.size());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (!size) return 0;
  static const char magics[][4] = {{'P', 'H', 'Y', 'S'}, {'P', 'H', 'S', 'P'}, {'P', 'H', 'S', 'B'}};
  std::vector<uint8_t> bytes(magics[data[0] % 3], magics[data[0] % 3] + 4);
  bytes.push_back(uint8_t(data[0] / 3 % 6));  // the body or part version
  bytes.insert(bytes.end(), data + 1, data + size);
  File f(bytes.data(), Int(bytes.size()));
  PhysBody body;
  if (!body.load(f)) {
    if (body.parts.elms() || body.density_value != 1 || body.material) std::abort();
    return 0;
  }
  for (const PhysPart &part : body.parts)
    if (part.type > PHYS_MESH || (part.mesh && part.mesh->refs != 1)) std::abort();
  std::vector<uint8_t> saved = PhysBodyFuzzSaved(body);
  File again_file(saved.data(), Int(saved.size()));
  PhysBody again;
  if (!again.load(again_file) || !again_file.end() || PhysBodyFuzzSaved(again) != saved) std::abort();
  return 0;
}
