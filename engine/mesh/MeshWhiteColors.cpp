/*
 * Drops the colour array of each LOD part's base when all its vertices have red, green and blue of
 * at least 253; alpha does not count.
 */
#include "mesh/Mesh.h"

namespace XN {
namespace {
Bool AllWhite(const MeshBase &m) {
  for (Int i = m.vertexCount; --i >= 0;) {
    const Color &c = m.color[i];
    if (c.r < 253 || c.g < 253 || c.b < 253) return false;
  }
  return true;
}
}  // namespace

Mesh &Mesh::excludeWhiteVtxColor() {
  for (Int l = lodCount(); --l >= 0;)
    for (Int p = lod(l).partCount(); --p >= 0;) {
      MeshBase &base = lod(l).parts[size_t(p)].base;
      if (base.color && AllWhite(base)) base.exclude(VERTEX_COLOR);
    }
  return *this;
}
}  // namespace XN
