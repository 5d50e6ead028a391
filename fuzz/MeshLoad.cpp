// Mesh files of every magic over arbitrary bytes (the first byte picks "MESH", "MSHB", "MSHR",
// "MSHL", "MSHG" or "MSHP"), without a display: GPU bodies fail cleanly. A mesh that does not
// load is empty; one that loads saves. Material, skeleton and enumeration names resolve to dummy
// elements, so any name loads.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "animation/SkeletonCache.h"
#include "cache/CacheMode.h"
#include "cache/Enum.h"
#include "file/File.h"
#include "mesh/MaterialPtr.h"
#include "mesh/Mesh.h"
#include "mesh/MeshFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (!size) return 0;
  static const Bool dummies = (Materials.mode(CACHE_DUMMY_ALWAYS), Skeletons.mode(CACHE_DUMMY_ALWAYS), Enums.mode(CACHE_DUMMY_ALWAYS), true);
  (void)dummies;
  const UInt magics[] = {MeshMagicMESH, MeshMagicMSHB, MeshMagicMSHR, MeshMagicMSHL, MeshMagicMSHG, MeshMagicMSHP};
  UInt magic = magics[data[0] % 6];
  std::vector<uint8_t> stream(reinterpret_cast<const uint8_t *>(&magic), reinterpret_cast<const uint8_t *>(&magic) + 4);
  stream.insert(stream.end(), data + 1, data + size);
  File f(stream.data(), Int(stream.size()));
  Mesh m;
  if (!m.load(f, nullptr)) {
    if (m.partCount() || m.lodCount() != 1) std::abort();
    return 0;
  }
  File saved;
  saved.writeMem();
  m.saveData(saved, nullptr);
  return 0;
}
