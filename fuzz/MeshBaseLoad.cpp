// MeshBase bodies over arbitrary bytes: a record that loads has every index inside its group and
// saves to a body that loads back to the same bytes; one that does not load is empty.
#include <cstdint>
#include <cstdlib>

#include "SavesAgain.h"
#include "file/File.h"
#include "mesh/MeshBase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  File f(data, Int(size));
  MeshBase m;
  if (!m.load(f)) {
    if (m.vertexCount || m.edgeCount || m.triCount || m.quadCount || m.flag()) std::abort();
    return 0;
  }
  for (Int i = 0; i < m.triCount * 3; i++)
    if (UInt((&m.triVertices[0].x)[i]) >= UInt(m.vertexCount)) std::abort();
  SavesAgainUnchanged(m);
  return 0;
}
