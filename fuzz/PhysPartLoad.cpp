// Physics part files over arbitrary bytes, behind a magic and a body version chosen by the first
// byte: a refused file leaves the part empty; a loaded one has a known type and shape kind, a
// mesh of its type for hulls and meshes, and saves to bytes that load and save again unchanged.
// (No physics object: older cooked data is parsed into a base but nothing is cooked.)
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "file/File.h"
#include "physics/PhysPart.h"

namespace {
std::vector<uint8_t> PhysPartFuzzSaved(const XN::PhysPart &part) {
  XN::File f;
  f.writeMem();
  if (!part.save(f) || !f.ok()) std::abort();
  return std::vector<uint8_t>(f.memData(), f.memData() + f.size());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (!size) return 0;
  static const char magics[][4] = {{'P', 'H', 'S', 'P'}, {'P', 'H', 'S', 'B'}, {'P', 'H', 'Y', 'S'}};
  std::vector<uint8_t> bytes(magics[data[0] % 3], magics[data[0] % 3] + 4);
  bytes.push_back(uint8_t(data[0] / 3 % 6));  // the body version (5: refused)
  bytes.insert(bytes.end(), data + 1, data + size);
  File f(bytes.data(), Int(bytes.size()));
  PhysPart part;
  if (!part.load(f)) {
    if (part.type != PHYS_NONE || part.mesh || part.density != 0) std::abort();
    return 0;
  }
  if (part.type > PHYS_MESH || (part.type == PHYS_SHAPE && part.shape.type >= SHAPE_NUM)) std::abort();
  if ((part.type == PHYS_CONVEX || part.type == PHYS_MESH) != (part.mesh != nullptr)) std::abort();
  if (part.mesh && (part.mesh->type != part.type || part.mesh->refs != 1)) std::abort();
  std::vector<uint8_t> saved = PhysPartFuzzSaved(part);
  File again_file(saved.data(), Int(saved.size()));
  PhysPart again;
  if (!again.load(again_file) || !again_file.end() || PhysPartFuzzSaved(again) != saved) std::abort();
  return 0;
}
