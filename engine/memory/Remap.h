#pragma once
// Remaps and index-buffer rewriting, for removing elements from meshes: a remap holds one Int
// per old element, its new index or -1 when the element is dropped.
#include "memory/Memp.h"

namespace XN {
// remap gets elms entries: each selected element's index among the selected ones, -1 for the
// others and for entries beyond the flags.
void SetRemap(Memp<Int> remap, const Memp<Bool> &is, Int elms);
// Each index becomes remap[index], or -1 when it is outside the remap.
void RemapIndexes(const Memp<Int> &remap, Int *index, Int count);
// Writes the triangles' indexes (3 per triangle), then each quad (a, b, c, d) as the triangles
// (a, b, d) and (d, b, c); as16 writes every index as its low 16 bits, otherwise 32 bits.
void CopyTrisQuads(Ptr dest, const Int *tris, Int tri_count, const Int *quads, Int quad_count, Bool as16);
}  // namespace XN
