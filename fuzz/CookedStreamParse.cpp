// The cooked-geometry parser over arbitrary bytes, behind a header of one of its forms chosen by
// the first byte (or none): a refused stream leaves the record empty; an accepted one holds only
// finite positions, indices below the vertex count and polygons inside the index bytes, and
// gives a mesh whose corners all lie below its vertex count.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "mesh/MeshBase.h"
#include "physics/CookedStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  static const UInt heads[][9] = {
      {3, 0x0153584E, 0x4853454D, 1},  // "MESH" 1
      {3, 0x0153584E, 0x4853454D, 9},
      {3, 0x0153584E, 0x4853454D, 12},
      {8, 0x0153584E, 0x4D585643, 3, 0, 0x01454349, 0x4C484C43, 0, 0x01454349},  // "CVXM" 3, then "CVHL"
      {8, 0x0153584E, 0x4D585643, 13, 0, 0x01454349, 0x4C484C43, 6, 0x01454349},
      {8, 0x0153584E, 0x4D585643, 13, 0, 0x01454349, 0x4C484C43, 7, 0x01454349},
  };
  std::vector<Byte> bytes;
  if (size && data[0] < 6 * 40) {
    const UInt *h = heads[data[0] % 6];
    bytes.resize(size_t(h[0]) * 4);
    std::memcpy(bytes.data(), h + 1, bytes.size());
    data++, size--;
  }
  bytes.insert(bytes.end(), data, data + size);
  CookedData cooked;
  if (!ParseCooked(bytes.data(), Long(bytes.size()), cooked)) {
    if (cooked.type || cooked.positions.elms() || cooked.indices.elms() || cooked.polygons.elms()) std::abort();
    return 0;
  }
  Int vertices = cooked.positions.elms();
  if (vertices <= 0 || (cooked.type != 2 && cooked.type != 3)) std::abort();
  for (const Vec &p : cooked.positions)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) std::abort();
  if (cooked.type == 3)
    for (Int k = 0; k < cooked.triangles * 3; k++)
      if (cooked.index(k) >= UInt(vertices)) std::abort();
  for (const CookedPolygon &p : cooked.polygons)
    if (p.first + p.count > cooked.corners.elms()) std::abort();
  MeshBase mesh;
  cooked.toMesh(mesh);
  for (Int t = 0; t < mesh.triCount; t++) {
    const VecI &v = mesh.triVertices[t];
    if (UInt(v.x) >= UInt(vertices) || UInt(v.y) >= UInt(vertices) || UInt(v.z) >= UInt(vertices)) std::abort();
  }
  return 0;
}
