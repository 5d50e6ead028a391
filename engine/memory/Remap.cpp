/*
 * Builds old-to-new index tables, applies them to index arrays, and writes triangles and split
 * quads as one index list.
 */
#include "memory/Remap.h"

namespace XN {
void SetRemap(Memp<Int> remap, const Memp<Bool> &is, Int elms) {
  remap.setNum(elms);
  Int n = remap.elms(), flags = is.elms(), selected = 0;
  // Flags 1, 0, 1 give 0, -1, 1.
  for (Int i = 0; i < n; i++) *remap[i] = i < flags && *is[i] ? selected++ : -1;
}

void RemapIndexes(const Memp<Int> &remap, Int *index, Int count) {
  // The unsigned compare also rejects negative indexes, so an entry already -1 stays -1.
  for (Int i = 0; i < count; i++) index[i] = UInt(index[i]) < UInt(remap.elms()) ? *remap[index[i]] : -1;
}

void CopyTrisQuads(Ptr dest, const Int *tris, Int tri_count, const Int *quads, Int quad_count, Bool as16) {
  UShort *d16 = static_cast<UShort *>(dest);
  Int *d32 = static_cast<Int *>(dest);
  Long pos = 0;
  auto put = [&](Int index) {
    if (as16)
      d16[pos++] = UShort(index);
    else
      d32[pos++] = index;
  };
  for (Long i = 0; i < Long(tri_count) * 3; i++) put(tris[i]);
  for (Int q = 0; q < quad_count; q++) {
    const Int *quad = quads + Long(q) * 4;
    put(quad[0]), put(quad[1]), put(quad[3]);
    put(quad[3]), put(quad[1]), put(quad[2]);
  }
}
}  // namespace XN
