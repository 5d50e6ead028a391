#pragma once
// The stored form of a material palette, shared by heightmaps and voxel blocks (little-endian
// through File): its version 1 (variable-length unsigned), a count byte, then per entry the
// material's identifier in compact form (a length byte n, then the identifier's first n
// bytes); a material named otherwise than by an identifier is kept as byte 255 and its name
// relative to path, which loads back through the same reader; the null entry is byte 0.
// Version 0, also read: a count byte, then 32-bit-length names.
//
// Any thread; the caller resolves the names (RequireRefs, cache/CacheRefList.h).
#include "memory/Memc.h"
#include "mesh/MaterialPtr.h"

namespace XN {
class File;
class Str;

// Writes the palette's version-1 form; false (nothing written) beyond 255 entries, else the
// File's ok state.
Bool SaveMaterialPalette(File &f, const Memc<MaterialPtr> &list, CChar *path);
// Reads either version into names (each a name the "Material" cache resolves); false for
// another version, a count beyond the bytes left or a short read.
Bool ReadMaterialPaletteNames(File &f, Memc<Str> &names);
}  // namespace XN
